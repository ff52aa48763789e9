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

Sql::Statement::Statement(const QSqlDatabase& db, const QString& statement) : m_db(db), m_statement(statement)
{
    if (sqlite3* connection = Engine::sqliteHandle(db))
        m_sqlite = std::make_unique<SqliteStatement>(connection, statement);
}

Sql::Statement::~Statement() = default;

void Sql::Statement::exec(const QVariantList& values)
{
    if (m_sqlite && SqliteStatement::bindsPlainly(values)) {
        while (m_sqlite->start(values)) {
        }
        return;
    }
    if (!m_query) {
        m_query.emplace(m_db);
        prepare(*m_query, m_statement);
    }
    run(*m_query, values);
}

Sql::Rows::Rows(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    sqlite3* connection = Engine::sqliteHandle(db);
    if (connection && SqliteStatement::bindsPlainly(values)) {
        m_sqlite = std::make_unique<SqliteStatement>(connection, statement);
        m_firstRow = m_sqlite->start(values);
        return;
    }
    m_query = exec(db, statement, values);
}

Sql::Rows::~Rows() = default;

bool Sql::Rows::next()
{
    if (m_firstRow)
        return std::exchange(m_firstRow, std::nullopt).value();
    if (m_sqlite)
        return m_sqlite->next();
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        raise(m_query);
    return false;
}

QVariant Sql::Rows::value(int column) const
{
    return m_sqlite ? m_sqlite->value(column) : m_query.value(column);
}

QString Sql::Rows::text(int column) const
{
    return m_sqlite ? m_sqlite->text(column) : m_query.value(column).toString();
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
