#include "output/ResendDays.h"

#include "db/AuditTrail.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "output/ResendRule.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"

namespace {
const QString kTable = QStringLiteral("company_option");
const QString kKey = QStringLiteral("resend_days");
}

int ResendDays::of(const QSqlDatabase& db)
{
    if (!Engine::hasTable(db, kTable))
        return ResendRule::kDefaultDays;
    const QVariant days = Sql::scalar(db, QStringLiteral("select co_value from company_option where co_key=?"), {kKey});
    bool ok = false;
    const int value = days.toString().toInt(&ok);
    return ok && value >= kLeast && value <= kMost ? value : ResendRule::kDefaultDays;
}

void ResendDays::set(const QSqlDatabase& db, int days)
{
    if (days < kLeast || days > kMost)
        throw Failure(DiskTexts::kResendDaysRefused.arg(kLeast).arg(kMost));
    if (!Engine::hasTable(db, kTable))
        throw Failure(DiskTexts::kNoOptions);
    QSqlDatabase connection = db;
    TransactionGuard transaction(connection);
    const qint64 old = of(db);
    Sql::exec(db, QStringLiteral("delete from company_option where co_key=?"), {kKey});
    Sql::exec(db, QStringLiteral("insert into company_option (co_key,co_value) values (?,?)"), {kKey, QString::number(days)});
    AuditTrail(db).record({AuditAction::SettingsChanged, kKey, QStringLiteral("%1 -> %2").arg(old).arg(days)});
    transaction.commit();
}
