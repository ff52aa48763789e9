/*
 * Keeps the wording for the main window, its company chooser and the help, together with the lines
 * the start-up writes to the run log. The constants are inline, so the sources that include them
 * share one object for each. The folder's texts named in the using-declarations can be reached
 * through ShellTexts as well, with one definition behind both names.
 */
#pragma once

#include "folder/texts.h"
#include "platform/SharedTexts.h"

#include <QString>

// The shell's own texts, shown by the windows and asserted by the tests.
namespace ShellTexts {
using FolderTexts::unreadableCount;
using FolderTexts::noCompanyList;
using FolderTexts::countOnServer;
using FolderTexts::otherServer;
using FolderTexts::companiesInFolder;
using FolderTexts::noSuchCompanyKey;
// The start-up calls this after a choice in the chooser, so with a single company the title gets
// no name from there.
inline QString titleWithCompany(const QString& company)
{
    return SharedTexts::appTitle + u'【' + company + u'】';
}


// A command reached the company before one was opened (the start-up failed).
inline const QString noCompanyOpen = QStringLiteral("尚未開啟公司資料庫");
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


inline const QString helpCaption = QStringLiteral("說明");
inline const QString noHelpPage = QStringLiteral("找不到說明檔 %1");

// The run log lines of the start-up sequence, in order.
inline const QString logStart = QStringLiteral("start GetPrivateProfileString");
// Logged before the number of companies is compared, so it appears even when no chooser opens.
inline const QString logChooser = QStringLiteral("frmGetDB");
// Logged before the connection is made, so a failure line right after it belongs to the opening.
inline const QString logSetConnect = QStringLiteral("Set Connect");
inline const QString logOpened = QStringLiteral("Opened Connect");
inline const QString logInitToolbar = QStringLiteral("init toolbar");
inline const QString logInitState = QStringLiteral("initState");
inline const QString logEnd = QStringLiteral("END");
}
