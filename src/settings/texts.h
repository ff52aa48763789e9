#pragma once

#include "folder/texts.h"

#include <QString>
#include <QStringList>

// The settings room's own texts, shown by the dialog and the batch tool and
// checked by the tests.
namespace SettingsTexts {
using FolderTexts::noSuchCompany;
using FolderTexts::cannotRemoveOpen;
using FolderTexts::hiddenCompany;
using FolderTexts::missingTemplate;
using FolderTexts::registryUnreadable;
inline const QString auditButton = QStringLiteral("稽核紀錄");
inline const QString auditCaption = QStringLiteral("稽核紀錄");
inline const QStringList auditColumns{QStringLiteral("時間"), QStringLiteral("使用者"), QStringLiteral("動作"),
                                      QStringLiteral("代號"), QStringLiteral("說明"), QStringLiteral("原金額"),
                                      QStringLiteral("新金額")};
inline const QString caption = QStringLiteral("系統設定");
inline const QString add = QStringLiteral("新增");
inline const QString remove = QStringLiteral("刪除");
inline const QString done = QStringLiteral("設定完成");
inline const QString nameLabel = QStringLiteral("公司名稱：");
inline const QString addrLabel = QStringLiteral("地址：");
inline const QString telLabel = QStringLiteral("電話：");
inline const QString memoLabel = QStringLiteral("備註：");
// The company's window of the resend rule, in days.
inline const QString resendDaysLabel = QStringLiteral("重複製作的檢查天數：");
inline const QString resendDaysUnit = QStringLiteral(" 天");

inline const QString confirmAdd = QStringLiteral("確定新增嗎?!");
inline const QString confirmRemove = QStringLiteral("確定刪除嗎?!");
inline const QString cannotRemove = QStringLiteral("不可刪除!!");
inline const QString listChanged =
    QStringLiteral("公司清單已被其他人變更（新增或刪除了公司），未做任何變更：請重新開啟系統設定。");
inline const QString unencodable = QStringLiteral("公司資料含有無法儲存的字元：%1");
// %1 the value's label; the registry would not give these values back as typed.
inline const QString outerBlanks = QStringLiteral("%1的開頭和結尾不可有空白，未做任何變更。");
inline const QString quoted = QStringLiteral("%1不可前後都加上引號，未做任何變更。");
// %1 the value's label, %2 the limit, %3 the length given.
inline const QString tooLong = QStringLiteral("%1最多 %2 個字（現在是 %3 個字），未做任何變更。");
// The rights of the office's logins (the settings dialog's 權限).
inline const QString rightsButton = QStringLiteral("權限");
inline const QString rightsCaption = QStringLiteral("登入帳號的權限");
inline const QStringList rightsColumns{QStringLiteral("公司"), QStringLiteral("名稱"), QStringLiteral("登入帳號"),
                                      QStringLiteral("權限")};
inline const QString grantButton = QStringLiteral("授權");
inline const QString revokeButton = QStringLiteral("撤銷");
}
