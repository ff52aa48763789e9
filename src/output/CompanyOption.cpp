/*
 * Keeps one whole number as text in company_option; reading falls back to the default, while
 * writing refuses what lies outside the same bounds.
 */
#include "output/CompanyOption.h"

#include "db/AuditTrail.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"

int CompanyOption::of(const QSqlDatabase& db) const
{
    const QVariant kept = Sql::scalar(db, QStringLiteral("select co_value from company_option where co_key=?"), {key});
    bool ok = false;
    const int value = kept.toString().toInt(&ok);
    // Text that is no whole number leaves ok false and gets the fallback, just as a number out of
    // range does.
    return ok && value >= least && value <= most ? value : fallback;
}

void CompanyOption::set(const QSqlDatabase& db, int value) const
{
    if (value < least || value > most)
        throw Failure(refused.arg(least).arg(most));
    QSqlDatabase connection = db;
    TransactionGuard transaction(connection);
    // Read before the delete, or the audit would name the fallback as the old value.
    const qint64 old = of(db);
    Sql::exec(db, QStringLiteral("delete from company_option where co_key=?"), {key});
    Sql::exec(db, QStringLiteral("insert into company_option (co_key,co_value) values (?,?)"), {key, QString::number(value)});
    AuditTrail(db).record({AuditAction::SettingsChanged, key, QStringLiteral("%1 -> %2").arg(old).arg(value)});
    transaction.commit();
}
