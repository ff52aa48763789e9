/*
 * Turns libpq's answer into what QSqlQuery reads. reset sends a query as it stands, while prepare
 * only rewrites its placeholders and exec sends that text with the bound values; both pass the
 * answer to take, which either keeps it or records the error. By then all rows are in memory, so
 * fetching just moves the position that data and isNull read at. One answer is held at a time,
 * until the next run or the destructor frees it.
 */
#include "db/PgResult.h"

#include "db/PgDriver.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <libpq-fe.h>

namespace {

// The server's type numbers (pg_type.oid) that are read as other than text.
enum : Oid {
    boolType = 16,
    byteaType = 17,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    oidType = 26,
    float4Type = 700,
    float8Type = 701,
    dateType = 1082,
    timeType = 1083,
    timestampType = 1114,
    timestampTzType = 1184,
    numericType = 1700,
};

// Shared by data and record, so the type a column declares is also the one that picks how its text
// is parsed.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case boolType:
        return QMetaType(QMetaType::Bool);
    case int8Type:
        return QMetaType(QMetaType::LongLong);
    case int2Type:
    case int4Type:
    case oidType:
        return QMetaType(QMetaType::Int);
    case float4Type:
    case float8Type:
    case numericType:
        return QMetaType(QMetaType::Double);
    case dateType:
        return QMetaType(QMetaType::QDate);
    case timeType:
        return QMetaType(QMetaType::QTime);
    case timestampType:
    case timestampTzType:
        return QMetaType(QMetaType::QDateTime);
    case byteaType:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// '?' placeholders as the server's $1, $2, ...; a '?' inside a quoted
// text or name is left alone.
QByteArray numberedPlaceholders(const QString& query)
{
    QString numbered;
    numbered.reserve(query.size() + 16);
    // Null while outside quotes. A doubled quote closes and reopens at once, so 'it''s ?' stays
    // whole; "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
    QChar quote;
    int next = 1;
    for (const QChar c : query) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            numbered += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            numbered += c;
        } else if (c == u'?') {
            numbered += u'$' + QString::number(next++);
        } else {
            numbered += c;
        }
    }
    return numbered.toUtf8();
}

QVariant bytesOf(const char* text)
{
    size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    // Copied with its length, since the bytes may contain zeros, and before libpq's buffer is
    // freed.
    const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return value;
}

QVariant numberOf(const char* text, Oid type, QSql::NumericalPrecisionPolicy policy)
{
    // A double could round a long numeric, so high precision hands out the server's digits as
    // text. The integer policies below cut the fraction: 12.75 gives 12.
    if (type == numericType && policy == QSql::HighPrecision)
        return QString::fromLatin1(text);
    const double value = QByteArray(text).toDouble();
    if (policy == QSql::LowPrecisionInt64)
        return qlonglong(value);
    if (policy == QSql::LowPrecisionInt32)
        return int(value);
    return value;
}

} // namespace

PgResult::PgResult(PgDriver* driver) : QSqlResult(driver), m_driver(driver) {}

PgResult::~PgResult()
{
    clear();
}

QVariant PgResult::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_result));
}

void PgResult::clear()
{
    // PQclear accepts null, so this also works before the first run.
    PQclear(m_result);
    m_result = nullptr;
}

// Owns the result from here on: freed at once on failure, otherwise held until clear. The previous
// answer goes first, so a failed statement leaves no old rows readable.
bool PgResult::take(pg_result* result)
{
    clear();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    // No result at all counts as a failure too; errorOf then uses the connection's own message.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The message lives inside the result, so it is read before PQclear.
        setLastError(m_driver->errorOf(result, QSqlError::StatementError));
        PQclear(result);
        return false;
    }
    m_result = result;
    // Decided by the answer, not the SQL: an INSERT with RETURNING counts as a select, which size
    // and record depend on.
    setSelect(status == PGRES_TUPLES_OK);
    setActive(true);
    return true;
}

bool PgResult::reset(const QString& query)
{
    if (!driver() || !driver()->isOpen())
        return false;
    return take(m_driver->runText(query.toUtf8()));
}

bool PgResult::prepare(const QString& query)
{
    if (!driver() || !driver()->isOpen())
        return false;
    // Nothing reaches the server yet, so an error in the SQL shows only at exec.
    m_prepared = numberedPlaceholders(query);
    return true;
}

bool PgResult::exec()
{
    if (!driver() || !driver()->isOpen())
        return false;
    return take(m_driver->run(m_prepared, boundValues()));
}

bool PgResult::fetch(int row)
{
    // A refused row leaves the position unchanged; with 3 rows, 0 to 2 are accepted.
    if (!isActive() || !m_result || row < 0 || row >= PQntuples(m_result))
        return false;
    setAt(row);
    return true;
}

bool PgResult::fetchFirst()
{
    return fetch(0);
}

bool PgResult::fetchLast()
{
    // An empty answer asks for row -1, which fetch refuses.
    return m_result && fetch(PQntuples(m_result) - 1);
}

QVariant PgResult::data(int column)
{
    // The position is negative before the first row and after the last.
    if (!m_result || column < 0 || column >= PQnfields(m_result) || at() < 0)
        return {};
    const Oid type = PQftype(m_result, column);
    const QMetaType meta = metaTypeOf(type);
    // A NULL still carries its column's type.
    if (PQgetisnull(m_result, at(), column))
        return QVariant(meta);
    const char* text = PQgetvalue(m_result, at(), column);
    switch (meta.id()) {
    case QMetaType::Bool:
        return text[0] == 't';
    case QMetaType::LongLong:
        return QByteArray(text).toLongLong();
    case QMetaType::Int:
        return QByteArray(text).toInt();
    case QMetaType::Double:
        return numberOf(text, type, numericalPrecisionPolicy());
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        return bytesOf(text);
    default:
        return QString::fromUtf8(text);
    }
}

bool PgResult::isNull(int column)
{
    return !m_result || at() < 0 || PQgetisnull(m_result, at(), column);
}

int PgResult::size()
{
    return m_result && isSelect() ? PQntuples(m_result) : -1;
}

int PgResult::numRowsAffected()
{
    // Commands that count no rows give an empty text, which reads as 0; -1 means there is no
    // answer.
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : -1;
}

QSqlRecord PgResult::record() const
{
    QSqlRecord fields;
    if (!m_result || !isSelect())
        return fields;
    for (int column = 0; column < PQnfields(m_result); ++column)
        fields.append(QSqlField(QString::fromUtf8(PQfname(m_result, column)), metaTypeOf(PQftype(m_result, column))));
    return fields;
}
