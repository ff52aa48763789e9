#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The tables of a company database. Only the template is ever built from
// this, and only init adds the tables of later versions to older files; the
// program itself never creates tables in a company file.
namespace Schema {
QStringList statements();
QStringList requiredTables();
// Adds the tables of later versions that db lacks, in one transaction, then
// the unique keys of the entries it lacks, in another, and returns their
// names; a database that has them all is not written to. A key whose columns
// already hold a number twice is a Failure naming the file.
QStringList addLaterTables(QSqlDatabase& db);
// The required tables the database lacks.
QStringList missingTables(const QSqlDatabase& db);
// The required tables missing from these present ones.
QStringList missingOf(const QStringList& present);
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
