#include "db/Sql.h"

#include "db/EngineFailure.h"

#include <QSqlError>

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw EngineFailure::of(query.lastError(), EngineFailure::kindOf(statement));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EngineFailure::of(query.lastError(), EngineFailure::kindOf(statement));
    return query;
}

QVariant Sql::scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = exec(db, statement, values);
    if (!query.next())
        return {};
    return query.value(0);
}
