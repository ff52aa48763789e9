#pragma once

#include "rules/texts.h"

#include <QString>

// The transfer-file room's own texts: captions, messages and titles, shared
// by the windows, the batch tool and the tests.
namespace TransferTexts {

// Titles of message boxes.

// frmFileAdd
inline const QString FileAddCaption = QStringLiteral("開啟檔案");
inline const QString CurrentOption = QStringLiteral("目前資料檔(可以編修)");
inline const QString HistoryOption = QStringLiteral("歷史紀錄檔(無法編修)");
inline const QString NewButton = QStringLiteral("新增");
inline const QString CopyButton = QStringLiteral("複製");
inline const QString LoadButton = QStringLiteral("載入資料");
inline const QString CancelButton = QStringLiteral("取消");
inline const QString NullDescription = QStringLiteral("spaces");
inline const QString NothingToLoad = QStringLiteral("沒有選取資料,請選取資料後再載入!!");
inline const QString Created = QStringLiteral("新增成功");
inline const QString NothingToCopy = QStringLiteral("沒有選取資料，請選取資料後再複製!!");
inline const QString ChangeMemo = QStringLiteral("是否要修改摘要內容?");
inline const QString EnterDescription = QStringLiteral("請輸入檔案說明");
inline const QString DescriptionPreset = QStringLiteral("檔案說明");
inline const QString Copied = QStringLiteral("複製成功!!");
inline const QString CopyFailed = QStringLiteral("複製失敗，無符合的資料!!");

// frmDesrc
inline const QString DesrcCaption = QStringLiteral("檔案說明");
inline const QString DescriptionLabel = QStringLiteral("檔案說明：");
inline const QString DesrcMemoLabel = QStringLiteral("摘       要：");
inline const QString OkButtonSpaced = QStringLiteral("確 定");
inline const QString CancelButtonSpaced = QStringLiteral("取 消");
inline const QString DescriptionBlank = QStringLiteral("檔案說明不可空白，請輸入資料");
inline const QString MemoBlank = QStringLiteral("摘要不可空白，請輸入資料");

// File mode of the main window
inline const QString NoEmployees = QStringLiteral("請先輸入員工資料!!");
inline const QString FileColumnCaptions = QStringLiteral(";員工編號;姓名;帳號;金額;摘要");

// frmAddFile
inline const QString AddFileCaption = QStringLiteral("資料新增");
inline const QString EmployeeIdLabel = QStringLiteral("員工編號：");
inline const QString AmountLabel = QStringLiteral("金額：");
inline const QString MemoLabel = QStringLiteral("摘要：");
inline const QString EnterEmployeeId = QStringLiteral("請輸入員工編號");
inline const QString NoSuchEmployee = QStringLiteral("此編號不存在!!");
inline const QString EnterMemo = QStringLiteral("請輸入摘要");
inline const QString EnterAmount = QStringLiteral("請輸入金額!!");
using RulesTexts::BadAmount;
using RulesTexts::AmountOutOfRange;
inline const QString MemoField = QStringLiteral("摘要");
inline const QString DescriptionField = QStringLiteral("檔案說明");
inline const QString MayNotBeBlank = QStringLiteral("不可空白!!");

// Delete command and frmDelete
inline const QString DeleteCaption = QStringLiteral("刪除檔案");
inline const QString DeleteSure = QStringLiteral("確定刪除嗎?! ");
inline const QString SingleRecord = QStringLiteral("單一筆資料");
inline const QString WholeFile = QStringLiteral("整個檔案");
inline const QString OkButton = QStringLiteral("確定");
inline const QString NothingToDelete = QStringLiteral("無資料可供刪除!!");
inline const QString TableDeleted = QStringLiteral("檔案已刪除!!");
inline const QString DeleteEntrySure = QStringLiteral("確定要刪除嗎?!");
inline const QString Deleted = QStringLiteral("刪除成功!!");
inline const QString NoDataLeft = QStringLiteral("已無資料!!");
inline const QString DeleteFileSure = QStringLiteral("是否確定刪除檔案?!");

// Employees taken out of the list (deleted, or left out of an imported
// list) while a current file still pays them: that file's bank file would
// be refused. %1 the employees, %2 the files.
inline const QString StillPaidSure =
    QStringLiteral("%1 仍在尚未截止的檔案 %2 中，移除後這些檔案將無法製作磁片。是否仍要移除?");
inline const QString StillPaidRefused =
    QStringLiteral("%1 仍在尚未截止的檔案 %2 中，移除後這些檔案將無法製作磁片；要移除請加上 --force。");
// %1 the first numbers, %2 how many there are.
inline const QString someEmployees = QStringLiteral("員工 %1");
inline const QString manyEmployees = QStringLiteral("員工 %1 等 %2 人");
inline const QString manyFiles = QStringLiteral("%1 等 %2 個檔案");

// Cut-off
inline const QString CutOffSure = QStringLiteral("截止管理後無法在對資料作修改,是否確定截止管理?!");
// A file whose bank file does not match it; %1 the day it was written.
inline const QString CutOffDraftSure = QStringLiteral("此檔案從未製作磁片，是否仍要截止?");
inline const QString CutOffDraftRefused = QStringLiteral("此檔案從未製作磁片；要截止請加上 --force。");
inline const QString CutOffModifiedSure =
    QStringLiteral("此檔案在 %1 製作磁片後又修改過，磁片與檔案內容不符，是否仍要截止?");
inline const QString CutOffModifiedRefused =
    QStringLiteral("此檔案在 %1 製作磁片後又修改過，磁片與檔案內容不符；要截止請加上 --force。");

// Numbers that would run past their width: refused rather than wrapped onto
// an existing number, which would merge two files.
inline const QString FileNumbersFull = QStringLiteral("今日的檔案編號已用完 (9999)，無法再新增檔案!!");
inline const QString HistoryNumbersFull = QStringLiteral("今日的截止編號已用完 (9999)，無法再截止檔案!!");
inline const QString SequenceNumbersFull = QStringLiteral("此檔案的資料序號已用完 (99999)，無法再新增資料!!");

// Addressing an entry or file that is not there (batch tool).
inline const QString NoSuchEntry = QStringLiteral("無此筆資料!!");
inline const QString NoSuchFile = QStringLiteral("此檔案不存在!!");
inline const QString NoSuchFileNumbered = QStringLiteral("檔案 %1 不存在!!");
inline const QString NothingToSet = QStringLiteral("未指定要更改的金額 (--amount) 或摘要 (--memo)!!");

// A file's state against the bank, and the question before changing a file
// whose bank file is written. %1 the day it was written.
inline const QString StateDraft = QStringLiteral("草稿");
inline const QString StateWritten = QStringLiteral("已製作磁片 %1");
inline const QString StateModified = QStringLiteral("已修改，須重新製作");
inline const QString ChangeWrittenSure = QStringLiteral("此檔案已製作磁片 (%1)，修改後須重新製作磁片。是否繼續?");
// %1 the day it was written (batch tool).
inline const QString ChangeWrittenRefused =
    QStringLiteral("此檔案已製作磁片 (%1)，修改後須重新製作磁片；要修改請加上 --force。");

// A file's release by a second person before its bank file.
inline const QString releasePending = QStringLiteral("待覆核");
// %1 who released it, %2 when.
inline const QString released = QStringLiteral("已覆核 (%1, %2)");
// %1 the file's number.
inline const QString releaseMissing =
    QStringLiteral("檔案 %1 尚未覆核：須由製作者以外的覆核人員覆核後，才能製作磁片。未寫入任何檔案。");
inline const QString releaseNoSuchFile = QStringLiteral("沒有檔案 %1，無法覆核。");
// %1 the file's number, %2 the login or user.
inline const QString releaseByPreparer =
    QStringLiteral("檔案 %1 最後是由 %2 修改的，須由另一位覆核人員覆核。");
inline const QString releaseCommand = QStringLiteral("覆核");

} // namespace TransferTexts
