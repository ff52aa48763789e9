#include "db/AuditTrail.h"

#include "db/Engine.h"

#include "db/TransactionGuard.h"
#include "db/auditTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/OperatingSystemUser.h"
#include "rules/HistoryDate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <array>

namespace {

const QString kTable = QStringLiteral("audit");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

struct ActionName {
    AuditAction action;
    const char* code;
    const QString& text;
};

const std::array<ActionName, 16>& actionNames()
{
    using namespace AuditTexts;
    static const std::array<ActionName, 16> names{{
        {AuditAction::FileCreated, "file-created", fileCreated},
        {AuditAction::FileCopied, "file-copied", fileCopied},
        {AuditAction::EntryAdded, "entry-added", entryAdded},
        {AuditAction::EntryChanged, "entry-changed", entryChanged},
        {AuditAction::EntryDeleted, "entry-deleted", entryDeleted},
        {AuditAction::FileDeleted, "file-deleted", fileDeleted},
        {AuditAction::CutOff, "cut-off", cutOff},
        {AuditAction::HistoryDeleted, "history-deleted", historyDeleted},
        {AuditAction::BankFileWritten, "bank-file-written", bankFileWritten},
        {AuditAction::EmployeeAdded, "employee-added", employeeAdded},
        {AuditAction::EmployeeChanged, "employee-changed", employeeChanged},
        {AuditAction::EmployeeDeleted, "employee-deleted", employeeDeleted},
        {AuditAction::AllEmployeesDeleted, "all-employees-deleted", allEmployeesDeleted},
        {AuditAction::EmployeesImported, "employees-imported", employeesImported},
        {AuditAction::SettingsChanged, "settings-changed", settingsChanged},
        {AuditAction::FileReleased, "file-released", fileReleased},
    }};
    return names;
}

const ActionName& nameOf(AuditAction action)
{
    for (const ActionName& name : actionNames()) {
        if (name.action == action)
            return name;
    }
    throw Failure(QStringLiteral("unknown audit action"));
}

QVariant amountValue(const std::optional<qint64>& amount)
{
    return amount ? QVariant(*amount) : QVariant(QMetaType::fromType<qint64>());
}

std::optional<qint64> amountOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

} // namespace

AuditTrail::AuditTrail(const QSqlDatabase& db) : AuditTrail(db, Clock::system()) {}

AuditTrail::AuditTrail(const QSqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

bool AuditTrail::isAvailable() const
{
    return Engine::hasTable(m_db, kTable);
}

void AuditTrail::record(const AuditChange& change)
{
    if (!isAvailable())
        return;
    // The number is taken in the same statement, the series held (a server's
    // transactions do not see each other's rows), so two writers never share one.
    Engine::lockSeries(m_db, kTable);
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO audit (au_id, au_time, au_user, au_action, au_key, au_detail, au_old_amt, "
                             "au_new_amt) SELECT (SELECT coalesce(max(au_id), 0) + 1 FROM audit), ?, ?, ?, ?, ?, ?, ?"),
              {m_clock.now().toString(kTimeFormat), userOf(m_db), actionCode(change.action), change.key, change.detail,
               amountValue(change.oldAmount), amountValue(change.newAmount)});
}

qint64 AuditTrail::recordAlone(const AuditChange& change)
{
    if (!isAvailable())
        return 0;
    TransactionGuard transaction(m_db);
    record(change);
    const qint64 row = Sql::scalar(m_db, QStringLiteral("SELECT max(au_id) FROM audit")).toLongLong();
    transaction.commit();
    return row;
}

void AuditTrail::withdraw(qint64 row) noexcept
{
    try {
        Sql::exec(m_db, QStringLiteral("DELETE FROM audit WHERE au_id = ?"), {row});
    } catch (const Failure&) {
    }
}

int AuditTrail::runRecorded(QSqlDatabase& db, const QString& statement, const QVariantList& values,
                            AuditChange change, const std::function<void()>& checkFirst)
{
    TransactionGuard transaction(db);
    if (checkFirst)
        checkFirst();
    const int touched = Sql::exec(db, statement, values).numRowsAffected();
    if (touched > 0) {
        change.detail = QString::number(touched);
        AuditTrail(db).record(change);
    }
    transaction.commit();
    return touched;
}

void AuditTrail::forEachRow(const std::optional<QDate>& from, const std::optional<QDate>& to,
                            const std::function<void(const AuditRow&)>& visit) const
{
    if (!isAvailable())
        return;
    // The times are ISO text: a day's rows lie from its date up to the next day's.
    const QString lowest = from ? from->toString(Qt::ISODate) : QStringLiteral("");
    const QString beyond = to ? to->addDays(1).toString(Qt::ISODate) : QStringLiteral("~");
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT au_time, au_user, au_action, au_key, au_detail, au_old_amt, "
                                               "au_new_amt FROM audit WHERE au_time >= ? AND au_time < ? "
                                               "ORDER BY au_id"),
                                {lowest, beyond});
    while (query.next()) {
        visit(AuditRow{QDateTime::fromString(query.value(0).toString(), kTimeFormat), query.value(1).toString(),
                       actionOf(query.value(2).toString()), query.value(3).toString(), query.value(4).toString(),
                       amountOf(query.value(5)), amountOf(query.value(6))});
    }
    if (query.lastError().isValid())
        throw Failure(query.lastError().text());
}

QList<AuditRow> AuditTrail::rows(const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    QList<AuditRow> rows;
    forEachRow(from, to, [&rows](const AuditRow& row) { rows << row; });
    return rows;
}

QString AuditTrail::userOf(const QSqlDatabase&)
{
    static const QString user = operatingSystemUserName();
    return user;
}

QString AuditTrail::actionText(std::optional<AuditAction> action)
{
    return action ? nameOf(*action).text : AuditTexts::unknownAction;
}

QString AuditTrail::actionCode(AuditAction action)
{
    return QString::fromLatin1(nameOf(action).code);
}

std::optional<AuditAction> AuditTrail::actionOf(const QString& code)
{
    for (const ActionName& name : actionNames()) {
        if (code == QLatin1StringView(name.code))
            return name.action;
    }
    return std::nullopt;
}

QString AuditTrail::timeText(const QDateTime& time)
{
    return HistoryDate::shortText(time.date()) + u' ' + time.time().toString(QStringLiteral("HH:mm:ss"));
}
