#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

class SqliteStatement;

// Running statements with bound values. A statement the engine refuses is
// a Failure carrying the engine's own text.
namespace Sql {
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// One statement that changes rows, prepared once and run many times: the
// engine parses and plans it only on the first run.
class Statement {
public:
    Statement(const QSqlDatabase& db, const QString& statement);
    ~Statement();
    void exec(const QVariantList& values = {});

private:
    QSqlDatabase m_db;
    QString m_statement;
    std::unique_ptr<SqliteStatement> m_sqlite;  // on SQLite, stepped directly
    std::optional<QSqlQuery> m_query;           // elsewhere, or for other values
};

// A query's rows read one by one, for listings of thousands of rows. The
// values are those QSqlQuery gives; on SQLite without its copies per row.
// A read that stops on an error throws Failure rather than ending early.
class Rows {
public:
    Rows(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool next();
    QVariant value(int column) const;
    QString text(int column) const;  // value(column).toString()

private:
    std::unique_ptr<SqliteStatement> m_sqlite;
    std::optional<bool> m_firstRow;  // SQLite: stepped to by the constructor
    QSqlQuery m_query;               // another engine
};
}
