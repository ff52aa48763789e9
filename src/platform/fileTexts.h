#pragma once

#include <QString>

// The texts of the whole-file writer; %1 the file, %2 the system's reason.
namespace FileTexts {
inline const QString notWritten = QStringLiteral("無法寫入 %1：%2。原有的檔案未變更。");
inline const QString folderNotSynced = QStringLiteral("無法確定資料夾 %1 已寫入磁碟：%2");
inline const QString notRead = QStringLiteral("無法讀取 %1：%2");
inline const QString notReplaced = QStringLiteral("無法取代 %1：%2。原有的檔案未變更。");
// %1 the target of an output.
inline const QString programFile = QStringLiteral("不可寫入 %1：那是本程式自己的檔案。未寫入任何檔案。");
inline const QString notRegularFile = QStringLiteral("不可寫入 %1：那不是一般檔案。未寫入任何檔案。");
// %1 why the end of a change that was made could not be synced.
inline const QString changeNotSynced = QStringLiteral(
    "警告：變更已完成，但%1。若此時斷電，下次啟動時會再確認一次這個變更；請檢查磁碟。");
// The run log's line of a start-up that put the folder right.
inline const QString logChangeFinished = QStringLiteral("完成上次中斷的變更");
inline const QString logChangeUndone = QStringLiteral("上次中斷的變更無法完成，已還原");
// %1 how many files.
inline const QString logLeftoversRemoved = QStringLiteral("清除上次中斷留下的暫存檔 %1 個");
inline const QString logUnfinishedBackupsRemoved = QStringLiteral("清除上次中斷未完成的備份 %1 份");
// %1 the plan file, %2 why.
inline const QString planUnreadable =
    QStringLiteral("上次中斷的變更計畫 %1 無法讀取：%2。請勿更動資料夾，並洽系統管理人員。");
// The file dialog's columns and what they show.
inline const QString nameColumn = QStringLiteral("名稱");
inline const QString sizeColumn = QStringLiteral("大小");
inline const QString typeColumn = QStringLiteral("類型");
inline const QString modifiedColumn = QStringLiteral("修改日期");
inline const QString kilobytes = QStringLiteral("%1 KB");
inline const QString folderType = QStringLiteral("資料夾");
inline const QString fileType = QStringLiteral("檔案");
// %1 the file name's extension in capitals.
inline const QString suffixType = QStringLiteral("%1 檔案");
}
