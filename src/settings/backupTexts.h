#pragma once

#include "folder/texts.h"

#include <QString>

// The texts of backups and restores, shown by the windows and the batch tool.
namespace BackupTexts {
// %1 the database, %2 what the engine's check said.
inline const QString copyDamaged = QStringLiteral("備份的 %1 未通過資料庫完整性檢查：%2。未做備份。");
// %1 the backup, %2 why its folder could not be synced.
inline const QString notSynced = QStringLiteral("無法確定備份 %1 已寫入磁碟，這份備份已移除，未做備份：\n%2");
inline const QString cannotMakeFolder = QStringLiteral("無法建立備份資料夾 %1：%2");
// %1 the folder.
inline const QString notABackup = QStringLiteral("%1 不是本程式的備份（沒有可讀的 backup.json），未還原任何資料。");
// %1 the file of the backup, %2 why.
inline const QString backupDamaged = QStringLiteral("備份中的 %1 已損壞（%2），未還原任何資料。");
inline const QString changedSince = QStringLiteral("內容與備份時不同");
inline const QString missing = QStringLiteral("檔案不見了");
inline const QString registryUnreadable =
    QStringLiteral("公司登錄檔 %1 沒有可用的公司數目，無法備份。");
using FolderTexts::restoreOnServer;
// Before a cut-off or a history deletion; %1 why.
inline const QString automaticFailed = QStringLiteral("自動備份失敗，未做任何變更：\n%1");

inline const QString kindManual = QStringLiteral("手動");
inline const QString kindAutomatic = QStringLiteral("自動");
inline const QString kindBeforeRestore = QStringLiteral("還原前");

// The settings dialog's backup and restore; %1 the backup's folder.
inline const QString backupButton = QStringLiteral("立即備份");
inline const QString made = QStringLiteral("已備份所有公司的資料於 %1");
inline const QString restoreButton = QStringLiteral("還原備份");
inline const QString listCaption = QStringLiteral("還原備份");
inline const QString noBackups = QStringLiteral("還沒有任何備份。");
// %1 the time of the backup, %2 its kind, %3 the number of companies.
inline const QString listLine = QStringLiteral("%1　%2　%3 家公司");
// %1 the time of the backup.
inline const QString confirmRestore =
    QStringLiteral("確定要還原 %1 的備份嗎?!\n所有公司的資料庫與公司資料都會換成備份時的內容；目前的狀態會先另存一份備份。\n"
                   "備份之後製作的磁片紀錄與異動紀錄會保留。\n"
                   "還原時會先關閉使用中的公司，完成後再重新開啟。");
// %1 the time of the backup, %2 the company's index, %3 its name.
inline const QString confirmRestoreCompany =
    QStringLiteral("確定要還原 %1 的備份中的公司 %2 (%3) 嗎?!\n這家公司的資料庫與公司資料會換成備份時的內容，其他公司不變；"
                   "目前的狀態會先另存一份備份。\n備份之後製作的磁片紀錄與異動紀錄會保留。\n"
                   "還原時會先關閉使用中的公司，完成後再重新開啟。");
// %1 the company asked for, %2 how many companies the backup holds.
inline const QString companyNotInBackup = QStringLiteral("這份備份只有 %2 家公司，沒有公司 %1，未還原任何資料。");
// %1 the time of the backup, %2 the folder of the state before it.
inline const QString restored = QStringLiteral("已還原 %1 的備份。\n還原前的資料已備份於 %2");
inline const QString timeFormat = QStringLiteral("yyyy/M/d HH:mm:ss");
// The batch tool without --yes.
inline const QString needsYes =
    QStringLiteral("還原會以備份取代所有公司的資料庫與公司登錄檔（目前的狀態會先備份）。確定要還原請加上 --yes。");
// %1 the company.
inline const QString needsYesCompany =
    QStringLiteral("還原會以備份取代公司 %1 的資料庫與公司資料（目前的狀態會先備份）。確定要還原請加上 --yes。");
}
