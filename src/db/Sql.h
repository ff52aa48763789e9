#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Running statements with bound values. A statement the engine refuses is
// a Failure carrying the engine's own text.
namespace Sql {
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// One statement prepared once and run many times: the engine parses and
// plans it only on the first run.
class Statement {
public:
    Statement(const QSqlDatabase& db, const QString& statement);
    // Runs with these values; the query returned is this statement's own,
    // valid until the next run.
    QSqlQuery& exec(const QVariantList& values = {});

private:
    QSqlQuery m_query;
};
}
