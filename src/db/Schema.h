#pragma once

#include "db/Engine.h"

#include <QSqlDatabase>
#include <QStringList>

// The tables of a company database: the template is built from this, and a
// company file of an older version gets the tables of later versions when
// it is opened.
namespace Schema {
QStringList statements();
QStringList requiredTables();
// What bringing a company up to date did: the names of the tables and keys
// it added, and the text naming a key it left out because the entries
// already hold a number twice (empty when none).
struct Upgrade {
    QStringList added;
    QString refusedKey;
};
// Adds the tables of later versions, the entries' unique keys and (in a
// folder) the indexes of later versions that a company lacks (present: what
// it has), all in one transaction, with their rights on a server; a database that has them all is not written to. A key
// whose columns hold a number twice is left out: the file still opens, and
// sorting the entries out is the clerk's. On a server only the office's
// admin adds tables: a company without them is refused to the others.
Upgrade bringUpToDate(QSqlDatabase& db, const Engine::Catalogue& present);
// The required tables the database lacks.
QStringList missingTables(const QSqlDatabase& db);
QStringList missingTables(const Engine::Catalogue& present);
// Makes a company's schema on a server with the company tables, inside the
// caller's open transaction; the connection then works in it. Throws Failure.
void addServerCompany(QSqlDatabase& db, const QString& schema);
// Drops a company's schema with everything in it, inside the caller's
// open transaction.
void dropServerCompany(QSqlDatabase& db, const QString& schema);
// The office's shared company list on a server (public.company_list) and
// the numbers its fresh schema names are drawn from, when missing; inside
// the caller's open transaction.
void addCompanyList(QSqlDatabase& db);

// A table of a company as a copy to another store takes it.
struct CompanyTable {
    QString name;
    QStringList sums;      // whole-number columns (amounts, counts) whose totals a copy must keep
    bool derived = false;  // kept by the engine's triggers from other tables: the copy's own are built
};
// Every table of a company, in an order a copy can fill them in: the
// tables triggers write to come after the tables whose changes fire them.
QList<CompanyTable> companyTables();
// Builds a new database file from the DDL, whole or not at all: it is written
// under a temporary name and renamed when complete. Throws Failure.
void createDatabaseFile(const QString& path);
}
