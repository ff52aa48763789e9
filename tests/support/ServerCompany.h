#pragma once

#include "db/ConnectionString.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

// A company of its own on the test server that scripts/with-test-server.sh
// starts (its libpq service in RAVARIVO_TEST_SERVER): a fresh schema with the
// company tables, dropped at the end.
class ServerCompany {
public:
    static QString service() { return qEnvironmentVariable("RAVARIVO_TEST_SERVER"); }

    ServerCompany()
        : m_schema(QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128)),
          m_strConn(ConnectionString::forCompany(QString(), m_schema + QStringLiteral(".mdb"), service()))
    {
        m_admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_schema);
        m_admin.setConnectOptions(QStringLiteral("service=") + service());
        if (!m_admin.open())
            qFatal("test server: %s", qPrintable(m_admin.lastError().text()));
        Schema::createServerCompany(m_admin, m_schema);
    }
    ~ServerCompany()
    {
        Sql::exec(m_admin, QStringLiteral("SET client_min_messages TO warning"));
        Sql::exec(m_admin, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
        m_admin.close();
        m_admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_schema);
    }
    ServerCompany(const ServerCompany&) = delete;
    ServerCompany& operator=(const ServerCompany&) = delete;

    const QString& schema() const { return m_schema; }
    const QString& strConn() const { return m_strConn; }
    // Runs a statement in the company's schema (test set-up only).
    void exec(const QString& statement, const QVariantList& values = {}) { Sql::exec(m_admin, statement, values); }

private:
    QString m_schema;
    QString m_strConn;
    QSqlDatabase m_admin;
};
