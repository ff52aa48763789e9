#include "db/Sql.h"

#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/SqliteStatement.h"

#include <QSqlError>
#include <utility>

namespace {

[[noreturn]] void raise(const QSqlQuery& query)
{
    EngineFailure::raise(query.lastError(), query.lastQuery());
}

void prepare(QSqlQuery& query, const QString& statement)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw EngineFailure::of(query.lastError(), statement);
}

void run(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        raise(query);
}

} // namespace

namespace {

// Every engine: Qt's own query, prepared at its first run (on a server a
// round trip, which a statement never run does not pay).
class QueryCursor : public Sql::Cursor {
public:
    QueryCursor(const QSqlDatabase& db, const QString& statement) : m_query(db), m_statement(statement) {}

    void run(const QVariantList& values) override
    {
        if (!std::exchange(m_prepared, true))
            prepare(m_query, m_statement);
        ::run(m_query, values);
        m_atRow = m_query.next();
        if (!m_atRow && m_query.lastError().isValid())
            raise(m_query);
    }
    bool next() override
    {
        if (std::exchange(m_atRow, false))
            return true;
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            raise(m_query);
        return false;
    }
    QVariant value(int column) const override { return m_query.value(column); }
    QString text(int column) const override { return m_query.value(column).toString(); }

private:
    QSqlQuery m_query;
    QString m_statement;
    bool m_prepared = false;
    bool m_atRow = false;  // stepped to by run(), not yet handed out
};

// SQLite: the engine's statement stepped directly, without QSqlQuery's
// copies per value; values the driver converts in its own way go through
// Qt's query.
class SqliteCursor : public Sql::Cursor {
public:
    SqliteCursor(sqlite3* connection, const QSqlDatabase& db, const QString& statement)
        : m_sqlite(connection, statement), m_db(db), m_statement(statement)
    {
    }

    void run(const QVariantList& values) override
    {
        m_plain = SqliteStatement::bindsPlainly(values);
        if (m_plain) {
            m_atRow = m_sqlite.start(values);
            return;
        }
        if (!m_query)
            m_query = std::make_unique<QueryCursor>(m_db, m_statement);
        m_query->run(values);
    }
    bool next() override
    {
        if (!m_plain)
            return m_query->next();
        if (std::exchange(m_atRow, false))
            return true;
        return m_sqlite.next();
    }
    QVariant value(int column) const override { return m_plain ? m_sqlite.value(column) : m_query->value(column); }
    QString text(int column) const override { return m_plain ? m_sqlite.text(column) : m_query->text(column); }

private:
    SqliteStatement m_sqlite;
    QSqlDatabase m_db;
    QString m_statement;
    std::unique_ptr<QueryCursor> m_query;  // for values not bound plainly
    bool m_plain = true;
    bool m_atRow = false;
};

std::unique_ptr<Sql::Cursor> cursorFor(const QSqlDatabase& db, const QString& statement)
{
    if (sqlite3* connection = Engine::sqliteHandle(db))
        return std::make_unique<SqliteCursor>(connection, db, statement);
    return std::make_unique<QueryCursor>(db, statement);
}

} // namespace

Sql::Statement::Statement(const QSqlDatabase& db, const QString& statement) : m_cursor(cursorFor(db, statement)) {}

Sql::Statement::~Statement() = default;

void Sql::Statement::exec(const QVariantList& values)
{
    m_cursor->run(values);
    // A statement that gives rows (one with RETURNING, a trigger's SELECT)
    // runs to its end.
    while (m_cursor->next()) {
    }
}

Sql::Rows::Rows(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
    : m_cursor(cursorFor(db, statement))
{
    m_cursor->run(values);
}

Sql::Rows::~Rows() = default;

bool Sql::Rows::next()
{
    return m_cursor->next();
}

QVariant Sql::Rows::value(int column) const
{
    return m_cursor->value(column);
}

QString Sql::Rows::text(int column) const
{
    return m_cursor->text(column);
}

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    if (values.isEmpty()) {
        // Sent as it is: a server prepares only queries and row changes,
        // not the DDL and settings a statement without values may be.
        query.setForwardOnly(true);
        if (!query.exec(statement))
            raise(query);
        return query;
    }
    prepare(query, statement);
    run(query, values);
    return query;
}

QVariant Sql::scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = exec(db, statement, values);
    if (!query.next())
        return {};
    return query.value(0);
}
