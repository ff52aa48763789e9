#pragma once

#include "ServerCompany.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

// An office of its own on the test server that scripts/with-test-server.sh
// starts: a fresh database, reached through a libpq service of its own, and
// dropped at the end. The services live in a service file of this process
// (the test server's own sections and one more per office); PGSERVICEFILE
// names it from the first office on, so batch-tool children find them too.
class ServerOffice {
public:
    ServerOffice() : m_service(QStringLiteral("o") + QUuid::createUuid().toString(QUuid::Id128))
    {
        m_admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_service);
        m_admin.setConnectOptions(QStringLiteral("service=") + ServerCompany::service());
        if (!m_admin.open())
            qFatal("test server: %s", qPrintable(m_admin.lastError().text()));
        Sql::exec(m_admin, QStringLiteral("CREATE DATABASE %1").arg(m_service));
        addService(m_service);
    }
    ~ServerOffice()
    {
        Sql::exec(m_admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_service));
        m_admin.close();
        m_admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_service);
    }
    ServerOffice(const ServerOffice&) = delete;
    ServerOffice& operator=(const ServerOffice&) = delete;

    // The office's service; its database has the same name.
    const QString& service() const { return m_service; }

private:
    // A copy of the test server's section with the office's database.
    static void addService(const QString& name)
    {
        static QTemporaryDir dir;
        static const QString base = [] {
            QFile file(qEnvironmentVariable("PGSERVICEFILE"));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("test server: no service file in PGSERVICEFILE");
            return QString::fromUtf8(file.readAll());
        }();
        static QString services = base;
        QString section;
        bool inServer = false;
        for (const QString& line : base.split(u'\n')) {
            if (line.startsWith(u'['))
                inServer = line.trimmed() == u'[' + ServerCompany::service() + u']';
            else if (inServer && line.contains(u'=') && !line.startsWith(QStringLiteral("dbname")))
                section += line + u'\n';
        }
        services += QStringLiteral("\n[%1]\n%2dbname=%1\n").arg(name, section);
        const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(services.toUtf8()) < 0)
            qFatal("test server: cannot write %s", qPrintable(path));
        file.close();
        qputenv("PGSERVICEFILE", QFile::encodeName(path));
    }

    QString m_service;
    QSqlDatabase m_admin;
};
