#include "db/Sql.h"

#include "platform/Failure.h"

#include <QSqlError>

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw Failure(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw Failure(query.lastError().text());
    return query;
}

QVariant Sql::scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = exec(db, statement, values);
    if (!query.next())
        return {};
    return query.value(0);
}
