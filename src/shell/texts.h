#pragma once

#include "platform/SharedTexts.h"

#include <QString>

// The shell's own texts, shown by the windows and asserted by the tests.
namespace ShellTexts {
inline QString titleWithCompany(const QString& company)
{
    return SharedTexts::appTitle + u'【' + company + u'】';
}


inline const QString modeEmployees = QStringLiteral("員工管理");
inline const QString modeFile = QStringLiteral("檔案管理");
inline const QString modeHistory = QStringLiteral("歷史紀錄");

inline const QString cmdExport = QStringLiteral("匯出資料");
inline const QString cmdImport = QStringLiteral("匯入資料");
inline const QString cmdAddFile = QStringLiteral("開啟檔案");
inline const QString cmdDelFile = QStringLiteral("刪除檔案");
inline const QString label4 = QStringLiteral("查詢範圍：");
inline const QString label2 = QStringLiteral("檔案說明：");
inline const QString label1 = QStringLiteral("轉帳總金額：") + QString(28, u' ') + QStringLiteral("元");

inline const QString chooserCaption = QStringLiteral("請選擇要編輯的公司");
inline const QString chooserFrame = QStringLiteral("請選擇公司");
inline const QString chooserOK = QStringLiteral("確定");

inline const QString unreadableCount = QStringLiteral("無法讀取公司數目（%1 的 [var] comps）");
inline const QString noCompanyList =
    QStringLiteral("伺服器 %1 上還沒有公司清單：請先以 ravarivo-cli init --server %1 設定。");
inline const QString countOnServer = QStringLiteral("伺服器 %1 上的公司數目由公司清單決定：請新增或刪除公司。");
inline const QString otherServer = QStringLiteral("%1 已指定伺服器 %2，未做任何變更。");
inline const QString companiesInFolder =
    QStringLiteral("%1 的公司存放在資料夾中，未做任何變更：請以 ravarivo-cli migrate --to-server %2 搬到伺服器。");
inline const QString noSuchCompanyKey = QStringLiteral("公司資料沒有 %1 這一項");

inline const QString helpCaption = QStringLiteral("說明");
inline const QString noHelpPage = QStringLiteral("找不到說明檔 %1");

// The run log lines of the start-up sequence, in order.
inline const QString logStart = QStringLiteral("start GetPrivateProfileString");
inline const QString logChooser = QStringLiteral("frmGetDB");
inline const QString logSetConnect = QStringLiteral("Set Connect");
inline const QString logOpened = QStringLiteral("Opened Connect");
inline const QString logInitToolbar = QStringLiteral("init toolbar");
inline const QString logInitState = QStringLiteral("initState");
inline const QString logEnd = QStringLiteral("END");
}
