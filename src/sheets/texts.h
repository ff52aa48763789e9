/*
 * Holds the Chinese wording for reading, importing and writing the client's amount sheet,
 * including the captions of the import dialog. Texts with %1, %2 and so on are templates to be
 * filled with QString::arg, so the numbers fix which value goes where, and a translation may move
 * them but not renumber them. Some texts are fragments meant to stand inside or after others,
 * which is why not all of them end in a full stop.
 */
#pragma once

#include <QString>

// The client's payroll sheet: reading it, importing its amounts, writing it.
namespace SheetTexts {
// The refusal's first line; the lines that follow name each fault.
inline const QString importRefused = QStringLiteral("匯入金額失敗，未做任何變更：");
inline const QString cannotRead = QStringLiteral("無法讀取金額表 %1：%2");
inline const QString notXlsx = QStringLiteral("金額表 %1 不是可讀的 Excel 活頁簿（%2）。");
// A fragment without a full stop, unlike its neighbours, so that it can stand inside another
// message, such as the brackets of notXlsx.
inline const QString xlsxPartMissing = QStringLiteral("缺少 %1");
inline const QString notText = QStringLiteral("金額表 %1 既不是 UTF-8 也不是 Big5 文字。");
inline const QString loneCr = QStringLiteral("第 %1 行含有單獨的 CR。");
inline const QString lineBreakInField = QStringLiteral("第 %1 行的欄位中含有換行。");
inline const QString badQuotes = QStringLiteral("第 %1 行的引號不成對。");
// The heading names are spelled out for the clerk, so this text has to change together with the
// names the reader accepts.
inline const QString noHeading =
    QStringLiteral("金額表的第一列（第 %1 行）須為標題列，含「員工編號」（或「編號」、ID）與「金額」（或「實發金額」、amount）欄。");
inline const QString empty = QStringLiteral("金額表中沒有任何資料。");

// One fault of a line; %1 the sheet's line.
inline const QString unknownEmployee = QStringLiteral("第 %1 行：員工編號 %2 不在員工資料中");
inline const QString idTwice = QStringLiteral("第 %1 行：員工編號 %2 重複（第 %3 行已有）");
// %4 follows the quoted amount directly, so it must be a phrase that continues the sentence.
inline const QString badAmount = QStringLiteral("第 %1 行：員工 %2 的金額「%3」%4");
inline const QString blankAmount = QStringLiteral("第 %1 行：員工 %2 的金額空白");
inline const QString notInFile = QStringLiteral("第 %1 行：員工 %2 不在此檔案中");
// Here %1 counts the records of the file, not the lines of the sheet, since an employee missing
// from the sheet has no line there.
inline const QString missingFromSheet = QStringLiteral("此檔案第 %1 筆的員工 %2 %3 不在金額表上");
inline const QString twiceInFile = QStringLiteral("員工 %1 在此檔案中有 %2 筆資料，無法依金額表匯入");
inline const QString badMemo = QStringLiteral("第 %1 行：員工 %2 的摘要%3");

// The client's control totals against the sheet's.
inline const QString countDiffers = QStringLiteral("筆數不符：金額表 %1 筆，控制筆數 %2 筆（差 %3 筆）");
inline const QString totalDiffers = QStringLiteral("總金額不符：金額表 %1，控制總額 %2（差 %3）");
// Takes two values where the count and total messages take three: no difference is given for the
// hash.
inline const QString hashDiffers = QStringLiteral("帳號總和檢查碼不符：金額表 %1，控制檢查碼 %2");
inline const QString figureCount = QStringLiteral("筆數");
inline const QString figureTotal = QStringLiteral("總金額");
inline const QString figureHash = QStringLiteral("帳號檢查碼");
inline const QString figuresAgree = QStringLiteral("相符");
inline const QString figuresDiffer = QStringLiteral("不符");
// %1 joins straight on to 控制, so a bare name such as figureCount reads as 控制筆數.
inline const QString badControl = QStringLiteral("控制%1「%2」不是整數。");

// The sheet written for the client.
inline const QString headingId = QStringLiteral("員工編號");
inline const QString headingName = QStringLiteral("姓名");
inline const QString headingAccount = QStringLiteral("帳號");
inline const QString headingAmount = QStringLiteral("金額");
inline const QString headingMemo = QStringLiteral("摘要");
inline const QString totalRow = QStringLiteral("合計");
inline const QString overwriteSure = QStringLiteral("金額表 %1 已存在，是否要覆蓋?");
inline const QString overwriteRefused = QStringLiteral("金額表 %1 已存在；要覆蓋請加上 --overwrite。");
inline const QString cannotWrite = QStringLiteral("無法寫入金額表 %1：%2");

// The window's commands and the import dialog.
inline const QString cmdImportAmounts = QStringLiteral("匯入金額");
inline const QString cmdExportSheet = QStringLiteral("匯出金額表");
inline const QString importCaption = QStringLiteral("匯入金額");
inline const QString sheetLabel = QStringLiteral("金額表：");
inline const QString browse = QStringLiteral("瀏覽");
inline const QString controlsFrame = QStringLiteral("客戶的控制數（可空白）");
// Split at the semicolons by createControls, which drops the empty first part. A further column
// also needs a further cell in frmImportAmounts::showFigures.
inline const QString figureColumns = QStringLiteral(";金額表;客戶控制數;差異");
inline const QString faultsLabel = QStringLiteral("無法匯入的原因：");
inline const QString importButton = QStringLiteral("匯入(&I)");
inline const QString cancelButton = QStringLiteral("取消");
inline const QString chooseSheet = QStringLiteral("選擇客戶的金額表");
inline const QString filterSheets = QStringLiteral("金額表 (*.xlsx *.csv *.txt)");
inline const QString filterAll = QStringLiteral("所有檔案 (*)");
// showCheck lists this while no path is given, so the disabled 匯入 has its reason beside it.
inline const QString noSheetYet = QStringLiteral("請選擇客戶的金額表。");
inline const QString imported = QStringLiteral("已匯入 %1 筆金額，總金額 %2。");
inline const QString exportFolderTitle = QStringLiteral("選擇存放金額表的資料夾");
inline const QString exportNamePrompt = QStringLiteral("金額表的檔名：");
inline const QString exported = QStringLiteral("金額表已寫入 %1。");
}
