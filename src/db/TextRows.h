#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Many rows of values into or within one table (a list's thousands of
// employees, a sheet's thousands of amounts). SQLite, in the same process,
// steps one prepared statement per row; a server gets one statement whatever
// the number of rows, each column bound whole as an array, so a link at
// distance costs one round trip, not one a row. A null text stays NULL on both.
namespace TextRows {
// insert is "INSERT INTO table (columns)" with every column text.
void insert(const QSqlDatabase& db, const QString& insert, const QList<QStringList>& rows);
// The same with values of any kind: a column is of whole numbers when its
// first row's value is one, else of texts.
void insert(const QSqlDatabase& db, const QString& insert, const QList<QVariantList>& rows);

// Each row sets the columns set where the columns keys hold its key: a row
// is the set values, then the key values. A column is of whole numbers when
// its first row's value is one, else of texts.
void update(const QSqlDatabase& db, const QString& table, const QStringList& set, const QStringList& keys,
            const QList<QVariantList>& rows);
}
