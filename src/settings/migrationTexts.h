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
inline const QString registryNotSwitchedLeft = QStringLiteral(
    "公司已複製到伺服器 %1，但登錄檔無法改寫：%2\n資料夾仍使用原有的資料庫；伺服器上的這些公司也無法移除：%3");
}
