/*
 * Runs one prepared SQLite statement again and again on a connection it borrows. The constructor
 * compiles it, start() rewinds it, binds new values and makes the first step, and next() makes the
 * later ones; both go through step(), which remembers when the rows have ended. value() and text()
 * read the row the last step stopped on, so they are for use only after a true result. Refusals by
 * the engine go through raise().
 */
#include "db/SqliteStatement.h"

#include "db/EngineFailure.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QStringEncoder>
#include <cstring>
#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* connection, const QString& statement)
    : m_connection(connection), m_text(statement)
{
    // The length is in bytes, not characters: 40 UTF-16 units are passed as 80.
    const int code = sqlite3_prepare16_v2(m_connection, statement.utf16(), int(statement.size() * sizeof(QChar)),
                                          &m_statement, nullptr);
    if (code != SQLITE_OK)
        raise("Unable to execute statement", code);
}

SqliteStatement::~SqliteStatement()
{
    // Only the statement is released here; the connection stays open and has to outlive this
    // object.
    sqlite3_finalize(m_statement);
}

// start() does not ask this itself: a type refused here, such as a date, would reach its last
// branch and be bound through toLongLong().
bool SqliteStatement::bindsPlainly(const QVariantList& values)
{
    for (const QVariant& value : values) {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
            break;
        default:
            return false;
        }
    }
    return true;
}

bool SqliteStatement::start(const QVariantList& values)
{
    // SQLite refuses to bind on a statement that was stepped and not reset. Clearing also drops
    // the pointers into m_bound before those buffers are rewritten, and leaves NULL in a parameter
    // that gets no value.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_bound.resize(values.size());
    m_done = false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int code = SQLITE_OK;
        // A null QString is NULL to the driver too.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
            code = sqlite3_bind_null(m_statement, i + 1);
        } else if (value.typeId() == QMetaType::QString) {
            const QString* text = static_cast<const QString*>(value.constData());
            // Handed over in the database's own UTF-8, which Qt makes faster
            // than SQLite; a lone surrogate goes as the driver sends it.
            if (text->isValidUtf16()) {
                // Into the buffer of the last run, which is mostly big enough.
                QByteArray& utf8 = m_bound[i];
                // One UTF-16 unit takes at most three bytes in UTF-8, so the encoder cannot
                // overrun: 員工A1 reserves 12 bytes and is cut to the 8 used.
                utf8.resize(text->size() * 3);
                QStringEncoder encoder(QStringEncoder::Utf8);
                utf8.truncate(encoder.appendToBuffer(utf8.data(), *text) - utf8.constData());
                // SQLITE_STATIC lets the engine read m_bound in place, so the buffer must not
                // change until the next reset.
                code = sqlite3_bind_text(m_statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
            } else {
                code = sqlite3_bind_text16(m_statement, i + 1, text->utf16(), int(text->size() * sizeof(QChar)),
                                           SQLITE_TRANSIENT);
            }
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool) {
            code = sqlite3_bind_int(m_statement, i + 1, value.toInt());
        } else if (value.typeId() == QMetaType::Double) {
            code = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
        } else {
            // UInt needs the wide call as well: 3000000000 fits it but not an int.
            code = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
        }
        if (code != SQLITE_OK)
            raise("Unable to bind parameters", code);
    }
    return step();
}

bool SqliteStatement::next()
{
    return step();
}

bool SqliteStatement::step()
{
    if (m_done)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    // Set before the code is looked at, so that next() returns false after an error too.
    m_done = true;
    if (code == SQLITE_DONE)
        return false;
    raise("Unable to fetch row", code);
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    // Only text is left here. text() hands the other types back to value(), so the two cannot call
    // each other endlessly.
    default:
        return text(column);
    }
}

QString SqliteStatement::text(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return value(column).toString();
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // A listing repeats the same text row after row (a file's number, its
    // description, a memo): the row before's string is handed out again
    // instead of a copy of its own for every row.
    if (column >= m_lastTexts.size())
        m_lastTexts.resize(column + 1);
    LastText& last = m_lastTexts[column];
    // The bytes decide, not the row or the run, so start() need not empty this cache.
    if (last.text.isNull() || last.utf8.size() != size || std::memcmp(last.utf8.constData(), bytes, size) != 0) {
        last.utf8.resize(size);
        std::memcpy(last.utf8.data(), bytes, size);
        last.text = QString::fromUtf8(bytes, size);
    }
    return last.text;
}

void SqliteStatement::raise(const char* driverText, int code) const
{
    // sqlite3_errmsg() describes the connection's latest call, so it is read before anything else
    // uses the connection.
    const QSqlError error(QCoreApplication::translate("QSQLiteResult", driverText),
                          QString::fromUtf8(sqlite3_errmsg(m_connection)), QSqlError::StatementError,
                          QString::number(code));
    EngineFailure::raise(error, m_text);
}
