#include "db/Sql.h"

#include "db/Engine.h"
#include "db/EngineFailure.h"

#include <QSqlError>

namespace {

// The engine's refusal as a Failure; a unique key's as a KeyClash, a row
// lock held elsewhere as RowsInUse.
[[noreturn]] void raise(const QSqlQuery& query)
{
    if (Engine::isLockRefused(query.lastError()))
        throw RowsInUse();
    const Failure failure = EngineFailure::of(query.lastError(), EngineFailure::kindOf(query.lastQuery()));
    if (Engine::isKeyClash(query.lastError()))
        throw KeyClash(failure.message());
    throw failure;
}

void prepare(QSqlQuery& query, const QString& statement)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw EngineFailure::of(query.lastError(), EngineFailure::kindOf(statement));
}

void run(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        raise(query);
}

} // namespace

Sql::Statement::Statement(const QSqlDatabase& db, const QString& statement) : m_query(db)
{
    prepare(m_query, statement);
}

QSqlQuery& Sql::Statement::exec(const QVariantList& values)
{
    run(m_query, values);
    return m_query;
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
