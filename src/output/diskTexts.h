#pragma once

#include <QString>

// The texts of the bank disk file and its dialog, shown by the windows and
// the batch tool and asserted by the tests.
namespace DiskTexts {
inline const QString kCaption = QStringLiteral("存至磁碟片");
inline const QString kChooseFolder = QStringLiteral("請選取存檔路徑：");
inline const QString kBrowse = QStringLiteral("瀏覽");
inline const QString kCurrentFrame = QStringLiteral("目前之檔案");
inline const QString kSelectedFrame = QStringLiteral("已選取之檔案");
inline const QString kToSelected = QStringLiteral("=>");
inline const QString kToCurrent = QStringLiteral("<=");
inline const QString kOK = QStringLiteral("確定");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kFolderBrowserTitle = QStringLiteral("請選擇要存放轉帳磁片檔的資料夾");

inline const QString kNamePrompt = QStringLiteral("請輸入檔名");
inline const QString kDefaultName = QStringLiteral("salary");
inline const QString kPathNotFound = QStringLiteral("找不到路徑!!");
inline const QString kOverwrite = QStringLiteral("檔案已存在，是否要覆蓋?");
inline const QString kDone = QStringLiteral("磁片產生完成!! ");
inline const QString kNoFileSelected = QStringLiteral("請先選取要存入磁片的檔案!!");
// %1 file number, %2 employee number, %3 the amount or account as stored.
inline const QString kAmountRefused =
    QStringLiteral("檔案 %1 員工 %2 的金額 %3 無法寫入磁片：金額須為 0 以上、不超過 10 位數的整數。磁片檔未寫入。");
inline const QString kAccountRefused =
    QStringLiteral("檔案 %1 員工 %2 的帳號「%3」無法寫入磁片：帳號須為 10 個以內的半形字元。磁片檔未寫入。");
inline const QString kNothingToPay =
    QStringLiteral("所選的檔案沒有金額不為 0 的資料，磁片檔未寫入。");
// %1 a line for each employee whose account the bank would refuse.
inline const QString kBadAccounts =
    QStringLiteral("下列員工的帳號不符合銀行的帳號規則，磁片檔未寫入；請先更正帳號：\n%1");
// %1 employee number, %2 name, %3 the account as stored.
inline const QString kBadAccountLine = QStringLiteral("員工 %1 %2　帳號「%3」");
// %1 file number, %2 employee number, %3 the memo.
inline const QString kMemoRefused =
    QStringLiteral("檔案 %1 員工 %2 的摘要「%3」有 Big5 無法表示的字，無法寫入磁片。磁片檔未寫入。");


// The record of bank files written and the warning before paying twice.
// %1 the day the same bytes were written.
inline const QString kSameBytes = QStringLiteral("此檔案內容與 %1 製作的磁片完全相同");
// %1 how many records, %2 the days of the earlier bank files.
inline const QString kSharedRecords = QStringLiteral("此檔案有 %1 筆資料的帳號與金額已在 %2 製作的磁片中付過");
// %1 the file numbers, %2 the day their bank file was last written.
inline const QString kSameRun = QStringLiteral("檔案 %1 已於 %2 製作過磁片");
// Follows any finding in the window.
inline const QString kAskAgain = QStringLiteral("，是否仍要再次製作?");
// %1 the finding.
inline const QString kAgainRefused = QStringLiteral("%1；要再次製作請加上 --again。");
// %1, %2 the least and most days.
inline const QString kResendDaysRefused = QStringLiteral("重複製作的檢查天數須為 %1 到 %2 天。");
// %1 the flags of the questions answered yes, in the audit row's detail.
inline const QString kOverridden = QStringLiteral("（已確認：%1）");
// %1 the path, %2 the system's reason.
inline const QString kCopyNotKept = QStringLiteral("無法保存磁片檔的副本 %1：%2");
// %1 why.
inline const QString kRecordWaitsForServer =
    QStringLiteral("上次中斷的磁片檔尚未完成記錄，須連上伺服器 %1 才能完成；磁片檔與副本保留至下次啟動。\n%2");
inline const QString kNotRecorded = QStringLiteral("磁片製作記錄無法寫入，磁片檔未寫入，原有的檔案未變更。\n%1");
inline const QString kCopyDiffers = QStringLiteral("副本與記錄的 SHA-256 不符");
// %1 the record count, %2 the total with digit grouping; a full-width blank between.
inline const QString kControlTotals = QStringLiteral("筆數：%1　總金額：%2");
// The selection holds an entry that cannot be written; OK tells why.
inline const QString kControlTotalsRefused = QStringLiteral("筆數：－　總金額：－");
}
