#pragma once

#include <QString>

// The texts of rights on an office's server.
namespace RightsTexts {
// %1 the login typed.
inline const QString noSuchLogin = QStringLiteral("伺服器上沒有登入帳號「%1」；未做任何變更。");
// %1 the company's schema.
inline const QString noSuchCompany = QStringLiteral("伺服器上沒有公司資料 %1。");
// %1 the login, %2 the company's number.
inline const QString noRightToCompany = QStringLiteral("登入帳號 %1 沒有公司 %2 的權限，或沒有這家公司。");
// %1 the login.
inline const QString notAdmin = QStringLiteral("登入帳號 %1 不是管理人員，不能變更公司或權限。");
inline const QString notClerk = QStringLiteral("登入帳號 %1 沒有這家公司製作轉帳資料的權限。");
inline const QString notReleaser = QStringLiteral("登入帳號 %1 沒有這家公司覆核的權限。");
// %1 the duty typed.
inline const QString noSuchDuty = QStringLiteral("沒有「%1」這種權限；可用 clerk（製作）或 releaser（覆核）。");
inline const QString onlyOnServer = QStringLiteral("權限只用於公司資料放在伺服器上的資料夾；此資料夾的公司只有使用這台電腦的人能開啟。");
// %1 the number typed, %2 how many companies there are.
inline const QString noCompanyNumber = QStringLiteral("公司 %1 不存在（共 %2 家公司）");
inline const QString clerkName = QStringLiteral("製作");
inline const QString releaserName = QStringLiteral("覆核");
}
