#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One statement stepped on SQLite's own connection, for the loops that run
// a statement thousands of times or read thousands of rows: no QSqlQuery
// copies per value, texts taken straight from the engine's UTF-8. Values
// are bound and read as Qt's SQLite driver binds and reads them, and a
// refusal is the same Failure (KeyClash for a unique key) with the driver's
// own texts. Only values the driver binds plainly are taken (see bindsPlainly).
class SqliteStatement {
public:
    // Throws Failure when the engine refuses the statement.
    SqliteStatement(sqlite3* connection, const QString& statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Null, text and numbers: what the driver binds without a conversion
    // of its own.
    static bool bindsPlainly(const QVariantList& values);
    // Binds these values and runs the statement up to its first row.
    // Returns whether there is a row.
    bool start(const QVariantList& values);
    // The next row; false after the last.
    bool next();
    QVariant value(int column) const;
    QString text(int column) const;  // value(column).toString()

private:
    bool step();
    [[noreturn]] void raise(const char* driverText, int code) const;

    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    QList<QByteArray> m_bound;  // the texts bound, kept until the next run
    bool m_done = false;  // stepping on would start the statement again
    QString m_text;
    // Per column, the text of the row before and its bytes.
    struct LastText {
        QByteArray utf8;
        QString text;
    };
    mutable QList<LastText> m_lastTexts;
};
