#pragma once

#include <QString>

// The employee room's own texts, shown by the windows and the batch tool and
// asserted by the tests.
namespace EmployeeTexts {
inline const QString columnCaptions = QStringLiteral("員工編號;姓名;帳號");

inline const QString addCaption = QStringLiteral("新增員工");
inline const QString labelId = QStringLiteral("員工編號：");
inline const QString labelName = QStringLiteral("員工姓名：");
inline const QString labelAcno = QStringLiteral("帳號：");
inline const QString ok = QStringLiteral("確 定");
inline const QString cancel = QStringLiteral("取 消");

inline const QString duplicateId = QStringLiteral("編號重複!!");
inline const QString missingName = QStringLiteral("員工姓名未填寫!!");
inline const QString missingAcno = QStringLiteral("帳號未填寫!!");
inline const QString wrongAcno = QStringLiteral("帳號錯誤!!");
inline const QString idField = QStringLiteral("員工編號");
inline const QString nameField = QStringLiteral("員工姓名");

inline const QString exportFileName = QStringLiteral("EmpData.csv");
inline const QString exportFolderTitle = QStringLiteral("請選擇要存放員工名單 EmpData.csv 的資料夾");
inline const QString exportDone = QStringLiteral("匯出完成!!");
inline const QString notBig5 = QStringLiteral("下列員工的資料含有 Big5 無法表示的字元，未匯出：");
inline const QString cannotRead = QStringLiteral("無法讀取 %1：%2");
inline const QString noSuchFile = QStringLiteral("找不到檔案 %1");
// Employee lists that are not what they claim; %1 the line, counted from 1.
inline const QString listNotBig5 = QStringLiteral("第 %1 行含有不是 Big5 的位元組，未匯入任何員工。");
inline const QString listIsUtf8 = QStringLiteral("第 %1 行是 UTF-8 文字，員工資料檔須為 Big5，未匯入任何員工。");
inline const QString listHasBom =
    QStringLiteral("第 1 行開頭有 UTF-8 的位元組順序記號，員工資料檔須為 Big5，未匯入任何員工。");
inline const QString listHasNul = QStringLiteral("第 %1 行含有 NUL 字元，未匯入任何員工。");
inline const QString listHasLoneCr = QStringLiteral("第 %1 行含有單獨的 CR（換行須為 CR LF），未匯入任何員工。");
inline const QString listTabInField =
    QStringLiteral("第 %1 行的第三欄不是帳號而後面的欄位是：欄位中含有 TAB，未匯入任何員工。");
inline const QString listNotUtf8 = QStringLiteral("第 %1 行含有不是 UTF-8 的位元組，未匯入任何員工。");
inline const QString listNotBig5Character =
    QStringLiteral("第 %1 行含有 Big5 無法表示的字元，未匯入任何員工。");
inline const QString listLineBreakInField = QStringLiteral("第 %1 行的欄位中含有換行，未匯入任何員工。");
inline const QString listBadQuotes = QStringLiteral("第 %1 行的引號不成對，未匯入任何員工。");
inline const QString listTabInQuotedField = QStringLiteral("第 %1 行的欄位中含有 TAB，未匯入任何員工。");
inline const QString tooFewFields = QStringLiteral("第 %1 行的欄位不足三個，未匯入任何員工：%2");
// %2 the length the new-employee dialog takes, %3 the number.
inline const QString listIdTooLong = QStringLiteral("第 %1 行的員工編號超過 %2 個字元，未匯入任何員工：%3");

// The Open dialog of the import: text files preselected.
inline const QString filterAll = QStringLiteral("所有檔案 (*.*)");
inline const QString filterText = QStringLiteral("文字檔 (*.txt *.csv)");
inline const QString filterBatch = QStringLiteral("批次檔 (*.bat)");
inline const QString filterUtf8Text = QStringLiteral("UTF-8 文字檔，TAB 分隔 (*.txt)");
inline const QString filterUtf8Csv = QStringLiteral("UTF-8 CSV 檔，逗號分隔 (*.csv)");
inline const QString importCancelled = QStringLiteral("已取消匯入。");

// The warning after an import whose account numbers fail the check.
inline const QString importedAccountsFail = QStringLiteral("下列員工的帳號未通過帳號檢查，製作磁片前請更正：");
// %1 number, %2 name, %3 account number.
inline const QString importedAccountLine = QStringLiteral("%1　%2　%3");
// %1 how many more.
inline const QString importedAccountsMore = QStringLiteral("另有 %1 位員工的帳號未通過檢查。");
}
