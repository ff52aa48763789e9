#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// Running statements with bound values. A statement the engine refuses is
// a Failure carrying the engine's own text.
namespace Sql {
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// How one engine runs a prepared statement and steps its rows: QSqlQuery,
// or on SQLite the engine's own statement. Statement and Rows each hold the
// one chosen for their connection when they are made.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Binds the values and runs the statement up to its first row.
    virtual void run(const QVariantList& values) = 0;
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString text(int column) const = 0;
};

// One statement that changes rows, prepared once and run many times: the
// engine parses and plans it only on the first run.
class Statement {
public:
    Statement(const QSqlDatabase& db, const QString& statement);
    ~Statement();
    void exec(const QVariantList& values = {});

private:
    std::unique_ptr<Cursor> m_cursor;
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
    std::unique_ptr<Cursor> m_cursor;
};
}
