/*
 * Writes and reads the audit table of a company database. A change normally passes through
 * record(), which adds a row for any open overrides before the change's own row; insertRow()
 * supplies time, user and action code, and insertRowAs() runs the INSERT. A change planned for a
 * folder travels as JSON from plannedRow() to recordPlanned(), which stores the time and user
 * taken at planning. Open overrides and known server users are kept per connection name in two
 * process-wide hashes behind one mutex. record() opens no transaction itself, so its caller must
 * hold one.
 */
#include "db/AuditTrail.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Engine.h"

#include "db/TransactionGuard.h"
#include "db/auditTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/OperatingSystemUser.h"
#include "rules/HistoryDate.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <array>

namespace {

const QString kTable = QStringLiteral("audit");
// Used for both writing and reading back. Its fields run from year to second at fixed width, so
// comparing the texts compares the times, which the range in forEachRow() depends on.
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString kPlannedKey = QStringLiteral("audit");

// Ties an action to the code stored in the table and the text shown to the clerk. The text is held
// by reference, so the string it names must outlive the table.
struct ActionName {
    AuditAction action;
    const char* code;
    const QString& text;
};

// A new AuditAction needs an entry here, or nameOf() throws when it is recorded. Changing an
// existing code would make rows already stored under the old one read back as unknown.
const std::array<ActionName, 19>& actionNames()
{
    using namespace AuditTexts;
    static const std::array<ActionName, 19> names{{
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
        {AuditAction::Override, "override", overridden},
        {AuditAction::FileReleased, "file-released", fileReleased},
        {AuditAction::CompanyAdded, "company-added", companyAdded},
        {AuditAction::CompanyRemoved, "company-removed", companyRemoved},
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

// A missing amount is bound as a null of the integer type, so it stays distinct from an amount of
// 0; amountOf() turns it back into an empty optional.
QVariant amountValue(const std::optional<qint64>& amount)
{
    return amount ? QVariant(*amount) : QVariant(QMetaType::fromType<qint64>());
}

std::optional<qint64> amountOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

// Guards both hashes below. It is not recursive, so code holding it must not call
// AuditOverrides::of() or userOf().
QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// By connection name: the overrides open on it, and the user it was told
// to be (a server is asked once per connection).
QHash<QString, QStringList>& openOverrides()
{
    static QHash<QString, QStringList> overrides;
    return overrides;
}

QHash<QString, QString>& sessionUsers()
{
    static QHash<QString, QString> users;
    return users;
}

// The system is asked once per process. An empty answer is kept as well, so every later call then
// throws again.
QString folderUser()
{
    static const QString operatingSystemUser = operatingSystemUserName();
    if (operatingSystemUser.isEmpty())
        throw Failure(AuditTexts::noUser);
    return operatingSystemUser;
}

} // namespace

// The flags replace those of an outer scope on the same connection instead of adding to them; the
// outer list is kept for the destructor. Scopes on one connection must therefore end in reverse
// order of their start.
AuditOverrides::AuditOverrides(const QSqlDatabase& db, const QStringList& flags) : m_connection(db.connectionName())
{
    const QMutexLocker lock(&registryMutex());
    m_previous = openOverrides().value(m_connection);
    openOverrides()[m_connection] = flags;
}

AuditOverrides::~AuditOverrides()
{
    const QMutexLocker lock(&registryMutex());
    if (m_previous.isEmpty())
        openOverrides().remove(m_connection);
    else
        openOverrides()[m_connection] = m_previous;
}

QStringList AuditOverrides::of(const QSqlDatabase& db)
{
    const QMutexLocker lock(&registryMutex());
    return openOverrides().value(db.connectionName());
}

AuditTrail::AuditTrail(const QSqlDatabase& db) : AuditTrail(db, Clock::system()) {}

AuditTrail::AuditTrail(const QSqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void AuditTrail::record(const AuditChange& change)
{
    // The number is taken in the same statement, the series held (a server's
    // transactions do not see each other's rows), so two writers never share one.
    Engine::lockSeries(m_db, kTable);
    // With flags a and b open and 7 the highest number, row 8 is the override with detail "a,b"
    // and row 9 the change. Both carry the same key, and the override row has no amounts.
    if (const QStringList overrides = AuditOverrides::of(m_db); !overrides.isEmpty())
        insertRow(AuditAction::Override, change.key, overrides.join(u','), std::nullopt, std::nullopt);
    insertRow(change.action, change.key, change.detail, change.oldAmount, change.newAmount);
}

void AuditTrail::insertRow(AuditAction action, const QString& key, const QString& detail,
                           const std::optional<qint64>& oldAmount, const std::optional<qint64>& newAmount)
{
    insertRowAs(m_clock.now().toString(kTimeFormat), userOf(m_db), actionCode(action), key, detail, oldAmount,
                newAmount);
}

void AuditTrail::insertRowAs(const QString& time, const QString& user, const QString& action, const QString& key,
                             const QString& detail, const std::optional<qint64>& oldAmount,
                             const std::optional<qint64>& newAmount)
{
    // The number is one above the highest present: 1 in an empty table, 42 after 41. The seven
    // bound values must keep the order of the columns after au_id.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO audit (au_id, au_time, au_user, au_action, au_key, au_detail, au_old_amt, "
                             "au_new_amt) SELECT (SELECT coalesce(max(au_id), 0) + 1 FROM audit), ?, ?, ?, ?, ?, ?, ?"),
              {time, user, action, key, detail, amountValue(oldAmount), amountValue(newAmount)});
}

// The field names must match those recordPlanned() reads. Amounts are not carried, and a user who
// cannot be told throws here, while the plan is still being made.
QJsonObject AuditTrail::plannedRow(const QString& dbName, const AuditChange& change, const Clock& clock)
{
    return {{kPlannedKey,
             QJsonObject{{u"db"_qs, dbName},
                         {u"time"_qs, clock.now().toString(kTimeFormat)},
                         {u"user"_qs, folderUser()},
                         {u"action"_qs, actionCode(change.action)},
                         {u"key"_qs, change.key},
                         {u"detail"_qs, change.detail}}}};
}

bool AuditTrail::isPlannedRow(const QJsonObject& record)
{
    return record.contains(kPlannedKey);
}

void AuditTrail::recordPlanned(const QString& programFolder, const QJsonObject& record, bool afterKill)
{
    const QJsonObject row = record.value(kPlannedKey).toObject();
    Connection connection(ConnectionString::build(programFolder, row.value(u"db"_qs).toString()));
    AuditTrail trail(connection.db());
    const QVariantList values{row.value(u"time"_qs).toString(), row.value(u"user"_qs).toString(),
                              row.value(u"action"_qs).toString(), row.value(u"key"_qs).toString(),
                              row.value(u"detail"_qs).toString()};
    TransactionGuard transaction(connection.db());
    // Taken before looking for an earlier row, so the check and the insert happen under the same
    // hold on the series.
    Engine::lockSeries(connection.db(), kTable);
    // A row counts as already written when time, user, action, key and detail all match. The
    // return then leaves the transaction uncommitted, as there is nothing to write.
    if (afterKill
        && Sql::scalar(connection.db(),
                       QStringLiteral("SELECT count(*) FROM audit WHERE au_time = ? AND au_user = ? AND au_action = ? "
                                      "AND au_key = ? AND au_detail = ?"),
                       values)
                   .toInt()
            > 0)
        return;
    // Goes straight to insertRowAs(), so the planned time and user are kept and open overrides are
    // not consulted.
    trail.insertRowAs(values.at(0).toString(), values.at(1).toString(), values.at(2).toString(),
                      values.at(3).toString(), values.at(4).toString(), std::nullopt, std::nullopt);
    transaction.commit();
}

qint64 AuditTrail::recordAlone(const AuditChange& change)
{
    TransactionGuard transaction(m_db);
    record(change);
    // Read before the commit, while the series is still held, so the highest number is that of the
    // change just recorded, even when an override row went in before it.
    const qint64 row = Sql::scalar(m_db, QStringLiteral("SELECT max(au_id) FROM audit")).toLongLong();
    transaction.commit();
    return row;
}

void AuditTrail::recordInCompany(const QString& schema, const AuditChange& change)
{
    // The INSERT names the audit table without a schema, so the company's schema has to be chosen
    // before record() runs.
    Engine::useCompanySchema(m_db, schema);
    record(change);
}

int AuditTrail::runRecorded(QSqlDatabase& db, const QString& statement, const QVariantList& values,
                            AuditChange change, const std::function<void()>& checkFirst)
{
    TransactionGuard transaction(db);
    // An exception from the check leaves before the statement runs and before the commit.
    if (checkFirst)
        checkFirst();
    const int touched = Sql::exec(db, statement, values).numRowsAffected();
    if (touched > 0) {
        // Replaces whatever detail the caller passed: a statement that touched 12 rows is recorded
        // with "12".
        change.detail = QString::number(touched);
        AuditTrail(db).record(change);
    }
    transaction.commit();
    return touched;
}

void AuditTrail::forEachRow(const std::optional<QDate>& from, const std::optional<QDate>& to,
                            const std::function<void(const AuditRow&)>& visit) const
{
    // The times are ISO text: a day's rows lie from its date up to the next day's.
    const QString lowest = from ? from->toString(Qt::ISODate) : QStringLiteral("");
    // The upper end is exclusive and one day later, so a row at 23:59:59 on the last day is still
    // included. The tilde sorts after every digit, which leaves the range open when no end is
    // given.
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
    // next() returns false at the end of the rows and on a failed read alike; without this check a
    // broken read would pass for a complete list.
    if (query.lastError().isValid())
        throw SystemFailure(query.lastError().text());
}

QList<AuditRow> AuditTrail::rows(const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    QList<AuditRow> rows;
    forEachRow(from, to, [&rows](const AuditRow& row) { rows << row; });
    return rows;
}

QString AuditTrail::userOf(const QSqlDatabase& db)
{
    if (!Engine::isServer(db))
        return folderUser();
    QString user;
    {
        // Held only around the hash, not during the query below, so a slow server does not block
        // other threads. Two threads asking at once merely store the answer twice.
        const QMutexLocker lock(&registryMutex());
        user = sessionUsers().value(db.connectionName());
    }
    if (user.isEmpty()) {
        user = Sql::scalar(db, QStringLiteral("SELECT CAST(session_user AS TEXT)")).toString();
        const QMutexLocker lock(&registryMutex());
        sessionUsers().insert(db.connectionName(), user);
    }
    if (user.isEmpty())
        throw Failure(AuditTexts::noUser);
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

// An unknown code gives an empty optional where nameOf() throws, so one unfamiliar row does not
// stop the reading of the rest; actionText() has a text for it.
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
