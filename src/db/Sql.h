#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Running one statement with bound values. A statement the engine refuses is
// a Failure carrying the engine's own text.
namespace Sql {
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
}
