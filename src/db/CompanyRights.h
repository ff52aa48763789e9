#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Who may do what on an office's server, in PostgreSQL's own roles: one
// role per duty for the whole office (ravarivo_clerk prepares runs and
// employees, ravarivo_releaser releases runs, ravarivo_admin manages the
// companies and the rights), and for each company one role per duty that
// holds the rights on the company's schema and is itself a member of the
// office's role of that duty. A login is given a company by being made a
// member of that company's role of a duty; the company list shows each
// login only the companies it has a role of (an admin sees them all); the
// audit is insert-only for everyone, its user the server's session user.
//
// In a folder there are no logins: every duty is everyone's.
//
// Role names are made here from the server's own numbers, and a login's
// name is quoted by the server before it reaches any statement.
enum class Duty { Clerk, Releaser };

struct CompanyRight {
    QString login;
    QString schema;
    Duty duty;
};

// What a login may do in the company it has open, read once when it opens
// it: each duty's refusal text, empty where it may (a folder: all).
struct LoginDuties {
    QString notClerk;
    QString notReleaser;
    QString notAdmin;
};

namespace CompanyRights {
QString dutyName(Duty duty);  // "clerk", "releaser"
std::optional<Duty> dutyOf(const QString& name);

// The office's roles, the company list's rights and the admins' functions
// for roles; the login setting the office up (it needs the server's right
// to make roles, CREATEROLE; no admin after it does) becomes its admin.
// Inside the caller's open transaction; again for an office of an older
// version (isOfficeSetUp).
void setUpOffice(QSqlDatabase& db);
bool isOfficeSetUp(const QSqlDatabase& db);
// The roles of a company and their rights on its schema, the audit made
// insert-only; again for a company of an older version. Inside the
// caller's open transaction, after every table of the company is there.
void setUpCompany(QSqlDatabase& db, const QString& schema);
// After tables were added to the company the connection has open: on a
// server its roles get their rights on them (nothing in a folder). Inside
// the caller's open transaction.
void coverNewTables(QSqlDatabase& db);
// Whether the company's roles and functions of this version are there.
bool isSetUp(const QSqlDatabase& db, const QString& schema);
// After a company's schema is dropped, in the same transaction: its roles.
void dropRolesOfDroppedCompanies(QSqlDatabase& db);

// The login of the connection (the server's session user).
QString login(const QSqlDatabase& db);
// Whether the company's clerks share it as logins of their own (an office's
// server), so that one login's work is released by another's; in a folder
// the people are not told apart.
bool isSharedByLogins(const QSqlDatabase& db);
// Whether the connection's login manages the office; always in a folder.
bool isAdmin(const QSqlDatabase& db);
// Refuses, with the login named, a login that is not the office's admin.
void requireAdmin(const QSqlDatabase& db);
// Whether the connection's login has the duty in the company of schema;
// always in a folder.
bool has(const QSqlDatabase& db, const QString& schema, Duty duty);
// The duties of the connection's login in its company.
LoginDuties dutiesOf(const QSqlDatabase& db);

// An admin's changes. The login must be one of the server's logins;
// refused with a clear text otherwise. Granting a right held, or revoking
// one not held, changes nothing.
void grant(QSqlDatabase& db, const QString& login, const QString& schema, Duty duty);
void revoke(QSqlDatabase& db, const QString& login, const QString& schema, Duty duty);
// Every right given on the companies of schemas, by company then login.
QList<CompanyRight> all(const QSqlDatabase& db, const QStringList& schemas);
}
