#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;
struct sqlite3;

// Where SQLite and a PostgreSQL server differ. Every statement that cannot
// be written the same way for both engines asks here; the stores stay
// portable SQL everywhere else.
namespace Engine {
bool isServer(const QSqlDatabase& db);
// The SQLite connection under db, for the loops that step statements on it
// directly; nullptr on a server.
sqlite3* sqliteHandle(const QSqlDatabase& db);
// Whether the database (on the server: the company's own schema) has an
// index of this name.
bool hasIndex(const QSqlDatabase& db, const QString& name);
// Whether the company's tables include this one (on the server: in the
// company's own schema, not in another company's).
bool hasTable(const QSqlDatabase& db, const QString& name);
// The company's tables (on the server: those of its own schema), sorted.
QStringList tableNames(const QSqlDatabase& db);
// The names of the company's tables and indexes (on the server: of its own
// schema), read in one statement: every connection reads them as it opens.
struct Catalogue {
    QStringList tables;
    QStringList indexes;
};
Catalogue catalogue(const QSqlDatabase& db);
// A table's DDL for this engine: the server stores whole numbers as 64-bit
// (amounts reach ten digits); SQLite's INTEGER is 64-bit already.
QString tableDefinition(const QSqlDatabase& db, const QString& statement);
// SQL text giving the integer expression as decimal digits with leading
// zeros to this width.
QString zeroPadded(const QSqlDatabase& db, const QString& expression, int width);
// Inside a write transaction: waits until no other connection numbers the
// same series (key: the company's table and the day) and holds that until
// the transaction ends. On SQLite the transaction's write lock already does.
void lockSeries(const QSqlDatabase& db, const QString& series);
// A SELECT of rows that also holds them until the transaction ends. On the
// server another clerk's hold is not waited for: the statement is refused
// (RowsInUse). On SQLite the write lock taken at the transaction's start
// holds the whole company already; a second writer waits the busy time.
QString lockingRows(const QSqlDatabase& db, const QString& select);
// At the start of a transaction, before its first read: every read in it
// sees the company as it was at one moment, whatever others commit
// meanwhile. SQLite's transaction already does.
void readOneMoment(const QSqlDatabase& db);
// Makes the company's schema the one unqualified names refer to, and marks
// it in use by this connection until it closes.
void useCompanySchema(const QSqlDatabase& db, const QString& schema);
// On the server, at a connection's opening and in one round trip: whether
// the login may use the company's schema and, if it may, the schema made
// the one unqualified names refer to, marked in use by this connection
// until it closes, and the names of its tables and indexes.
struct CompanyEntry {
    bool allowed = false;
    Catalogue catalogue;
};
CompanyEntry enterCompany(const QSqlDatabase& db, const QString& schema);
// The company database as messages name it: its file name, on the server
// its schema.
QString companyName(const QSqlDatabase& db);
// Inside a transaction: whether no connection has the company open; then
// none can open it until the transaction ends.
bool takeCompany(const QSqlDatabase& db, const QString& schema);
// A schema name quoted for SQL text.
QString quotedSchema(const QSqlDatabase& db, const QString& schema);
// The engine refused a row because a unique key already holds its values.
bool isKeyClash(const QSqlError& error);
// The server refused a row lock that another connection holds.
bool isLockRefused(const QSqlError& error);
}
