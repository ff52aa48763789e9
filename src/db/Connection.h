#pragma once

#include "db/Schema.h"

#include <QSqlDatabase>
#include <QString>

struct ConnectionString;

// One open connection to a company database, named uniquely and closed when
// it goes out of scope. Opening never creates a file: a missing file, a
// locked one or one without the company tables is a Failure with a clear text.
// A company of an older version is brought up to the current tables first.
// A server's strConn without a schema opens the office's database itself.
class Connection {
public:
    explicit Connection(const QString& strConn);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }
    const QString& strConn() const { return m_strConn; }
    // What the opening added to a company of an older version.
    const Schema::Upgrade& upgrade() const { return m_upgrade; }

private:
    void openNew(const ConnectionString& parts, const QString& driver, const QString& what);

    QString m_strConn;
    QString m_name;
    QSqlDatabase m_db;
    Schema::Upgrade m_upgrade;
    QString m_service;
    bool m_keepable = false;  // a login to the office's database, with no company to let go
};
