#pragma once

#include <QString>

// What moving a folder's companies between its own files and a server says.
namespace MigrationTexts {
// %1 the server, %2 how many companies it holds.
inline const QString serverHoldsCompanies = QStringLiteral(
    "伺服器 %1 上已有 %2 家公司，未做任何變更：只能搬到還沒有公司的伺服器，不與其他資料合併。");
// %1 the registry.
inline const QString alreadyInFolder = QStringLiteral("%1 的公司已存放在資料夾中，未做任何變更。");
// %1 the template.
inline const QString missingTemplate = QStringLiteral("找不到範本資料庫 %1，無法把公司搬回資料夾；未做任何變更。");
// %1 the company's index, %2 its name, %3 why; nothing moved.
inline const QString companyFailed = QStringLiteral("公司 %1（%2）搬移失敗：%3\n搬移已取消，公司仍在原處。");
// %1 the server, %2 why the registry could not be written.
inline const QString registryNotSwitched = QStringLiteral(
    "公司已複製到伺服器 %1，但登錄檔無法改寫：%2\n已從伺服器移除這次複製的公司，資料夾仍使用原有的資料庫。");
// %1 the server, %2 why it cannot be reached.
inline const QString interruptedUnreachable = QStringLiteral(
    "上次搬到伺服器 %1 的作業中斷，需要連上伺服器才能完成：%2\n在完成之前，資料夾中的公司不可使用。");
// %1 the server, %2 the plan.
inline const QString interruptedOther = QStringLiteral(
    "上次搬到伺服器 %1 的作業中斷，但伺服器上的公司與搬移的公司不同，無法判斷是否已完成；"
    "未做任何變更。請洽系統管理人員（搬移計畫：%2）。");
// What the server's company list keeps of a move to a folder: %1 the folder, %2 the day.
inline const QString movedTo = QStringLiteral("%1（%2）");
// %1 the server, %2 why its companies could not be marked as moved.
inline const QString notRetired = QStringLiteral(
    "警告：公司已搬回資料夾，但伺服器 %1 上的公司無法標示為已搬走：%2\n下次啟動時會再試一次；在那之前請勿再從伺服器使用這些公司。");
// The run log's line of a start that finished a move.
inline const QString logFinished = QStringLiteral("完成上次中斷的搬移：登錄檔改為伺服器");
inline const QString registryNotSwitchedLeft = QStringLiteral(
    "公司已複製到伺服器 %1，但登錄檔無法改寫：%2\n資料夾仍使用原有的資料庫；伺服器上的這些公司也無法移除：%3");
}
