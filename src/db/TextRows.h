#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Many rows of text values into one table (a list's thousands of
// employees). SQLite, in the same process, steps one prepared statement
// per row; a server gets one statement whatever the number of rows, each
// column bound whole as an array, so a link at distance costs one round
// trip, not one a row. A null text stays NULL on both.
namespace TextRows {
// insert is "INSERT INTO table (columns)"; serverTypes names the server's
// type of each column (TEXT when none is given), the values are its text.
void insert(const QSqlDatabase& db, const QString& insert, const QList<QStringList>& rows,
            const QStringList& serverTypes = {});
}
