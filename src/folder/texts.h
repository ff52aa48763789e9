#pragma once

#include <QString>

// The texts of the program folder's registry and company list, shown by both
// front ends and asserted by the tests.
namespace FolderTexts {
inline const QString unreadableCount = QStringLiteral("無法讀取公司數目（%1 的 [var] comps）");
inline const QString noCompanyList =
    QStringLiteral("伺服器 %1 上還沒有公司清單：請先以 ravarivo-cli init --server %1 設定。");
inline const QString countOnServer = QStringLiteral("伺服器 %1 上的公司數目由公司清單決定：請新增或刪除公司。");
inline const QString otherServer = QStringLiteral("%1 已指定伺服器 %2，未做任何變更。");
inline const QString companiesInFolder =
    QStringLiteral("%1 的公司存放在資料夾中，未做任何變更：請以 ravarivo-cli migrate --to-server %2 搬到伺服器。");
inline const QString noSuchCompanyKey = QStringLiteral("公司資料沒有 %1 這一項");
inline const QString noSuchCompany = QStringLiteral("公司 %1 不存在（共 %2 家公司）");
inline const QString cannotRemoveOpen = QStringLiteral("不可刪除使用中的公司!!");
}
