/*
 * Holds the messages as inline constants, whose numbered markers the caller fills with
 * QString::arg in the order the text expects.
 */
#pragma once

#include <QString>

// The texts of the program folder's registry and company list, shown by both
// front ends and asserted by the tests.
namespace FolderTexts {
inline const QString unreadableCount = QStringLiteral("無法讀取公司數目（%1 的 [var] comps）");
// The server stands in the text twice; a single arg call fills both places.
inline const QString noCompanyList =
    QStringLiteral("伺服器 %1 上還沒有公司清單：請先以 ravarivo-cli init --server %1 設定。");
inline const QString countOnServer = QStringLiteral("伺服器 %1 上的公司數目由公司清單決定：請新增或刪除公司。");
inline const QString otherServer = QStringLiteral("%1 已指定伺服器 %2，未做任何變更。");
inline const QString companiesInFolder =
    QStringLiteral("%1 的公司存放在資料夾中，未做任何變更：請以 ravarivo-cli migrate --to-server %2 搬到伺服器。");
inline const QString noSuchCompanyKey = QStringLiteral("公司資料沒有 %1 這一項");
// %1 is the company asked for, as a number or as the name given when it is no company's database
// name; %2 is how many the list holds.
inline const QString noSuchCompany = QStringLiteral("公司 %1 不存在（共 %2 家公司）");
inline const QString cannotRemoveOpen = QStringLiteral("不可刪除使用中的公司!!");
inline const QString missingTemplate = QStringLiteral("找不到範本資料庫 %1，無法新增公司。");
// Two lines for the clerk; the run log joins them with a slash to stay on one line.
inline const QString hiddenCompany =
    QStringLiteral("%1 仍是公司「%2」的資料庫，但登錄檔的公司數目沒有算到它，無法新增。\n請先修正 ravarivo.ini 的 comps。");
// %1 the server.
inline const QString restoreOnServer = QStringLiteral(
    "公司存放在伺服器 %1 上，備份無法直接還原到伺服器，未做任何變更。\n"
    "伺服器本身請以 PostgreSQL 的 pg_dump 與 pg_restore 備份與還原；這份備份可在另一個資料夾"
    "（先以 ravarivo-cli init 建立）還原，再以 ravarivo-cli migrate --to-server 搬到沒有公司的伺服器。");
inline const QString registryUnreadable =
    QStringLiteral("公司登錄檔無法讀取：%1 沒有可用的公司數目。為免覆蓋公司資料庫，未做任何變更。");
}
