#include "db/PgDriver.h"

#include "db/PgResult.h"

#include <QDate>
#include <QDateTime>
#include <QSocketNotifier>
#include <QSqlDriverCreator>
#include <libpq-fe.h>
#include <vector>

namespace {

// The settings Qt's driver made with a statement each travel in the
// login itself: UTF-8, ISO dates, and no notices ("already exists,
// skipping") on the batch tool's stderr; warnings still come.
const char* const loginSettings = " client_encoding=UTF8 options='-c datestyle=ISO -c client_min_messages=warning'";

// A value as the server reads it in text form; null for SQL NULL, as Qt's
// drivers bind a null string or date.
bool isNullValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

QByteArray textOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

// The values of one statement in the arrays libpq takes; bytes travel as
// they are (binary), everything else as text.
class Bound {
public:
    explicit Bound(const QVariantList& values)
    {
        std::vector<bool> nulls;
        for (const QVariant& value : values) {
            nulls.push_back(isNullValue(value));
            m_bytes << (nulls.back() ? QByteArray() : textOf(value));
            m_formats.push_back(value.typeId() == QMetaType::QByteArray ? 1 : 0);
        }
        // Pointers only once the list no longer grows.
        for (qsizetype i = 0; i < values.size(); ++i) {
            m_pointers.push_back(nulls.at(i) ? nullptr : m_bytes.at(i).constData());
            m_lengths.push_back(int(m_bytes.at(i).size()));
        }
    }
    int count() const { return int(m_pointers.size()); }
    const char* const* values() const { return m_pointers.data(); }
    const int* lengths() const { return m_lengths.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    QByteArrayList m_bytes;
    std::vector<const char*> m_pointers;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

const char* const channelPrefix = "ravarivo.";

// Sent with COMMIT, so telling the listeners costs no round trip of its
// own; a notice is delivered only if the commit succeeds.
QByteArray notifyChange()
{
    return QByteArray("SELECT pg_notify('") + channelPrefix + "' || current_schema(), '')";
}

// A statement that changed rows, as the server tags it.
bool changesRows(const PGresult* result)
{
    const QByteArray tag = PQcmdStatus(const_cast<PGresult*>(result));
    static const QByteArrayList rowChanges{"INSERT", "UPDATE", "DELETE", "MERGE", "COPY"};
    const qsizetype space = tag.indexOf(' ');
    return rowChanges.contains(space < 0 ? tag : tag.left(space))
        && QByteArray(PQcmdTuples(const_cast<PGresult*>(result))) != "0";
}

bool sendParams(PGconn* conn, const QByteArray& statement, const Bound& bound)
{
    return PQsendQueryParams(conn, statement.constData(), bound.count(), nullptr, bound.values(), bound.lengths(),
                             bound.formats(), 0)
        == 1;
}

} // namespace

QString PgDriver::changeChannel(const QString& schema)
{
    return QString::fromLatin1(channelPrefix) + schema;
}

QString PgDriver::driverName()
{
    return QStringLiteral("RAVARIVO_PQ");
}

void PgDriver::registerDriver()
{
    static const bool registered = [] {
        QSqlDatabase::registerSqlDriver(driverName(), new QSqlDriverCreator<PgDriver>);
        return true;
    }();
    Q_UNUSED(registered);
}

PgDriver::PgDriver(QObject* parent) : QSqlDriver(parent) {}

PgDriver::~PgDriver()
{
    close();
}

bool PgDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case LowPrecisionNumbers:
    case EventNotifications:
        return true;
    default:
        return false;
    }
}

bool PgDriver::open(const QString&, const QString&, const QString&, const QString&, int, const QString& options)
{
    close();
    // options is the whole libpq setting (the connection's service); host,
    // login and password come from libpq's service and password files.
    m_conn = PQconnectdb((options.toUtf8() + loginSettings).constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        setLastError(QSqlError(QStringLiteral("Unable to connect"), QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(),
                               QSqlError::ConnectionError));
        PQfinish(m_conn);
        m_conn = nullptr;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void PgDriver::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    m_channels.clear();
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_beginWaiting = false;
    m_tables.reset();
    setOpen(false);
    setOpenError(false);
}

QSqlResult* PgDriver::createResult() const
{
    return new PgResult(const_cast<PgDriver*>(this));
}

pg_result* PgDriver::run(const QByteArray& statement, const QVariantList& values)
{
    if (!m_conn)
        return nullptr;
    PGresult* result = nullptr;
    if (m_beginWaiting) {
        result = runAfterBegin(statement, values);
    } else {
        const Bound bound(values);
        result = PQexecParams(m_conn, statement.constData(), bound.count(), nullptr, bound.values(), bound.lengths(),
                              bound.formats(), 0);
    }
    noteChange(result);
    noteNotifications();
    return result;
}

pg_result* PgDriver::runText(const QByteArray& statements)
{
    if (!m_conn)
        return nullptr;
    // The simple protocol runs several statements; BEGIN goes first in
    // the same message.
    const QByteArray text = m_beginWaiting ? "BEGIN; " + statements : statements;
    // Only the last statement's answer comes back: any but a read may
    // have changed the tables.
    if (!statements.trimmed().toUpper().startsWith("SELECT"))
        m_tables.reset();
    m_beginWaiting = false;
    PGresult* result = PQexec(m_conn, text.constData());
    noteChange(result);
    noteNotifications();
    return result;
}

void PgDriver::setCompanyTables(const QStringList& tables)
{
    m_tables = tables;
}

void PgDriver::noteSchemaChange(const pg_result* result)
{
    static const QByteArrayList changes{"CREATE", "DROP", "ALTER", "SET", "RESET"};
    const QByteArray tag = PQcmdStatus(const_cast<PGresult*>(result));
    const qsizetype space = tag.indexOf(' ');
    if (changes.contains(space < 0 ? tag : tag.left(space)))
        m_tables.reset();
}

void PgDriver::noteChange(const pg_result* result)
{
    if (!result)
        return;
    noteSchemaChange(result);
    if (!changesRows(result))
        return;
    if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        m_changed = true;
        return;
    }
    // A change outside a transaction is committed already.
    PQclear(PQexec(m_conn, notifyChange().constData()));
}

// BEGIN and the statement in one pipeline: one round trip for both.
pg_result* PgDriver::runAfterBegin(const QByteArray& statement, const QVariantList& values)
{
    m_beginWaiting = false;
    const Bound bound(values);
    if (PQenterPipelineMode(m_conn) != 1)
        return nullptr;
    const bool sent = sendParams(m_conn, "BEGIN", Bound({})) && sendParams(m_conn, statement, bound)
        && PQpipelineSync(m_conn) == 1;
    PGresult* begun = nullptr;  // BEGIN's result when it failed
    PGresult* last = nullptr;
    int ended = 0;  // statements whose results have all come
    while (sent && PQstatus(m_conn) == CONNECTION_OK && ended <= 2) {
        PGresult* result = PQgetResult(m_conn);
        if (!result) {
            ++ended;
            continue;
        }
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (ended == 0 && PQresultStatus(result) == PGRES_COMMAND_OK) {
            PQclear(result);
        } else if (ended == 0) {
            PQclear(begun);
            begun = result;
        } else {
            PQclear(last);
            last = result;
        }
    }
    PQexitPipelineMode(m_conn);
    if (begun) {
        PQclear(last);
        return begun;
    }
    return last;
}

bool PgDriver::runCommand(const QByteArray& command, QSqlError::ErrorType type)
{
    PGresult* result = PQexec(m_conn, command.constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK
        // A transaction that failed earlier answers COMMIT with ROLLBACK.
        && qstrcmp(PQcmdStatus(result), "ROLLBACK") != 0;
    if (!ok)
        setLastError(errorOf(result, type));
    PQclear(result);
    noteNotifications();
    return ok;
}

bool PgDriver::beginTransaction()
{
    if (!isOpen() || !isIdle()) {
        setLastError(QSqlError(QStringLiteral("A transaction is already open"), {}, QSqlError::TransactionError));
        return false;
    }
    m_beginWaiting = true;
    m_changed = false;
    return true;
}

bool PgDriver::commitTransaction()
{
    if (!isOpen())
        return false;
    if (std::exchange(m_beginWaiting, false))
        return true;  // nothing was run in it
    const QByteArray commit = std::exchange(m_changed, false) ? notifyChange() + "; COMMIT" : "COMMIT";
    return runCommand(commit, QSqlError::TransactionError);
}

bool PgDriver::rollbackTransaction()
{
    if (!isOpen())
        return false;
    m_changed = false;
    // Nothing begun, or a COMMIT that failed has ended it already.
    if (std::exchange(m_beginWaiting, false) || PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return true;
    return runCommand("ROLLBACK", QSqlError::TransactionError);
}

bool PgDriver::isIdle() const
{
    return m_conn && !m_beginWaiting && PQtransactionStatus(m_conn) == PQTRANS_IDLE;
}

QSqlError PgDriver::errorOf(const pg_result* result, QSqlError::ErrorType type) const
{
    const char* message = result ? PQresultErrorMessage(result) : nullptr;
    const QString text = QString::fromUtf8(message && *message ? message : PQerrorMessage(m_conn)).trimmed();
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return QSqlError(QStringLiteral("The server refused the statement"), text, type,
                     state ? QString::fromLatin1(state) : QString());
}

QString PgDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    if (identifier.startsWith(u'"') && identifier.endsWith(u'"') && identifier.size() > 1)
        return identifier;
    QString quoted = identifier;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QVariant PgDriver::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_conn));
}

bool PgDriver::subscribeToNotification(const QString& name)
{
    if (!isOpen() || m_channels.contains(name))
        return false;
    PGresult* result = run("LISTEN " + escapeIdentifier(name, TableName).toUtf8(), {});
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        setLastError(errorOf(result, QSqlError::StatementError));
    PQclear(result);
    if (!ok)
        return false;
    m_channels << name;
    if (!m_notifier) {
        m_notifier = new QSocketNotifier(PQsocket(m_conn), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &PgDriver::readNotifications);
    }
    return true;
}

bool PgDriver::unsubscribeFromNotification(const QString& name)
{
    if (!isOpen() || !m_channels.contains(name))
        return false;
    PGresult* result = run("UNLISTEN " + escapeIdentifier(name, TableName).toUtf8(), {});
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    m_channels.removeAll(name);
    if (m_channels.isEmpty()) {
        delete m_notifier;
        m_notifier = nullptr;
    }
    return ok;
}

QStringList PgDriver::subscribedToNotifications() const
{
    return m_channels;
}

// A notice that came with a statement's answer is already read off the
// socket, so the notifier stays quiet: it is told once the statement's
// caller is done.
void PgDriver::noteNotifications()
{
    if (!m_channels.isEmpty())
        QMetaObject::invokeMethod(this, &PgDriver::readNotifications, Qt::QueuedConnection);
}

void PgDriver::readNotifications()
{
    if (!m_conn || !m_notifier || PQisBusy(m_conn))
        return;
    if (PQconsumeInput(m_conn) != 1) {
        // The link is gone: the statement that next fails says so.
        m_notifier->setEnabled(false);
        return;
    }
    while (PGnotify* notice = PQnotifies(m_conn)) {
        const QString channel = QString::fromUtf8(notice->relname);
        const NotificationSource source = notice->be_pid == PQbackendPID(m_conn) ? SelfSource : OtherSource;
        const QString payload = QString::fromUtf8(notice->extra);
        PQfreemem(notice);
        emit notification(channel, source, payload);
    }
}
