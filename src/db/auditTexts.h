/*
 * Holds the Chinese wording for the record of changes: the names of the actions, the message when
 * no user is known, and the captions of the grid's columns. They are inline constants, so the
 * sources that include this share one object for each text.
 */
#pragma once

#include <QString>

// The record of changes as the clerk reads it.
namespace AuditTexts {
inline const QString fileCreated = QStringLiteral("新增檔案");
inline const QString fileCopied = QStringLiteral("複製檔案");
inline const QString entryAdded = QStringLiteral("新增明細");
inline const QString entryChanged = QStringLiteral("修改明細");
inline const QString entryDeleted = QStringLiteral("刪除明細");
inline const QString fileDeleted = QStringLiteral("刪除檔案");
inline const QString cutOff = QStringLiteral("截止");
inline const QString historyDeleted = QStringLiteral("刪除歷史資料");
// The wording literally speaks of making a diskette; DbTexts::rowsInUse uses the same words for
// this step, so a change here should be made there too.
inline const QString bankFileWritten = QStringLiteral("製作磁片");
inline const QString employeeAdded = QStringLiteral("新增員工");
inline const QString employeeChanged = QStringLiteral("修改員工");
inline const QString employeeDeleted = QStringLiteral("刪除員工");
inline const QString allEmployeesDeleted = QStringLiteral("刪除全部員工");
inline const QString employeesImported = QStringLiteral("匯入員工");
inline const QString settingsChanged = QStringLiteral("修改設定");
// Reads "carried out after confirming the warning".
inline const QString overridden = QStringLiteral("確認警告後執行");
// The same word as RightsTexts::releaserName, so the action and the duty read alike.
inline const QString fileReleased = QStringLiteral("覆核");
inline const QString companyAdded = QStringLiteral("新增公司");
inline const QString companyRemoved = QStringLiteral("刪除公司");
// The brackets set this apart from the names of real actions.
inline const QString unknownAction = QStringLiteral("(不明)");
// Nobody to record a change for: the change is not made.
inline const QString noUser = QStringLiteral("無法得知目前的使用者名稱，無法記錄異動，未做任何變更。");

// The grid's column captions.
inline const QString timeColumn = QStringLiteral("時間");
inline const QString userColumn = QStringLiteral("使用者");
inline const QString actionColumn = QStringLiteral("動作");
inline const QString keyColumn = QStringLiteral("編號");
inline const QString detailColumn = QStringLiteral("說明");
inline const QString oldAmountColumn = QStringLiteral("原金額");
inline const QString newAmountColumn = QStringLiteral("新金額");
}
