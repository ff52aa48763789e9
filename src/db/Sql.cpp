#include "db/Sql.h"

#include "db/Engine.h"
#include "db/EngineFailure.h"

#include <QSqlError>

namespace {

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
    if (query.exec())
        return;
    const Failure failure = EngineFailure::of(query.lastError(), EngineFailure::kindOf(query.lastQuery()));
    if (Engine::isKeyClash(query.lastError()))
        throw KeyClash(failure.message());
    throw failure;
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
