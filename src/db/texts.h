#pragma once

#include <QString>

// What the clerk is told when the database engine refuses: what failed,
// whether anything changed, then the engine's own words for the record.
namespace DbTexts {
inline const QString readFailed = QStringLiteral("讀取公司資料庫失敗。");
inline const QString writeFailed = QStringLiteral("寫入公司資料庫失敗，未做任何變更。");
inline const QString busy = QStringLiteral("公司資料庫正由另一個程式寫入，等候逾時，未做任何變更；請稍後再試。");
// Shown while a write waits for another program to finish with the company.
inline const QString waitingForOthers = QStringLiteral("等候其他程式完成…");
inline const QString rowsInUse =
    QStringLiteral("此檔案正由其他人截止或製作磁片中，未做任何變更；請待其完成後再試。");
inline const QString changedMeanwhile = QStringLiteral("此筆資料已被其他人修改或刪除，請重新載入");
// %1 the company's schema on the office's server.
inline const QString olderCompany =
    QStringLiteral("公司 %1 的資料表是舊版的，須由管理員執行 ravarivo-cli init 更新後才能使用；未做任何變更。");
// %1 what failed, %2 the engine's text.
inline const QString withEngineText = QStringLiteral("%1\n（資料庫訊息：%2）");
}
