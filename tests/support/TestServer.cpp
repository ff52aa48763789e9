/*
 * Gives each test database a throw-away PostgreSQL database and a libpq service to reach it by.
 * Creating and dropping go through short-lived connections to the base service, while one
 * process-wide object rewrites the service file whenever a service comes or goes. The base
 * service's text stays at the head of that file, so the base connection still works after
 * PGSERVICEFILE has been pointed at the new file. The base file must be named in PGSERVICEFILE
 * before the first database is made, since it is read only once.
 */
#include "TestServer.h"

#include "db/Sql.h"

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

namespace {

// Runs work on a connection of its own to the base service's database.
void onBaseDatabase(const std::function<void(QSqlDatabase&)>& work)
{
    // Qt keeps connections in a registry by name for the whole process, and adding a name twice
    // replaces the earlier connection; the random part keeps calls apart.
    const QString name = QStringLiteral("test-server-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(QStringLiteral("service=") + TestServer::service());
        if (!db.open())
            qFatal("test server %s: %s", qPrintable(TestServer::service()), qPrintable(db.lastError().text()));
        work(db);
        db.close();
    }
    // Outside the inner block on purpose: Qt warns that a connection is still in use if a
    // QSqlDatabase copy is alive when its name is removed.
    QSqlDatabase::removeDatabase(name);
}

// The service file of this process: the one the test server came with,
// then one service per live test database, each the base service with the
// database of its own.
class ServiceFile {
public:
    static ServiceFile& instance()
    {
        static ServiceFile file;
        return file;
    }

    // changed: "key=value" settings in place of the base service's; the
    // database is the service's own name unless they name one.
    void add(const QString& service, const QStringList& changed = {})
    {
        const QMutexLocker lock(&m_mutex);
        m_services.insert(service, changed);
        write();
    }

    void remove(const QString& service)
    {
        const QMutexLocker lock(&m_mutex);
        m_services.remove(service);
        write();
    }

private:
    ServiceFile()
    {
        // Read before the variable is overwritten below; afterwards it names the file written
        // here.
        const QString base = qEnvironmentVariable("PGSERVICEFILE");
        QFile file(base);
        if (base.isEmpty() || !file.open(QIODevice::ReadOnly))
            qFatal("test server: no service file in PGSERVICEFILE (run through scripts/with-test-server.sh)");
        m_base = QString::fromUtf8(file.readAll());
        // The base service's settings but the database.
        static const QRegularExpression header(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"));
        // The base dbname is dropped because write() gives each service a dbname of its own.
        static const QRegularExpression database(QStringLiteral("^\\s*dbname\\s*="));
        QString section;
        for (const QString& line : m_base.split(u'\n')) {
            if (const QRegularExpressionMatch match = header.match(line); match.hasMatch())
                section = match.captured(1).trimmed();
            else if (section == TestServer::service() && !database.match(line).hasMatch() && !line.trimmed().isEmpty())
                m_settings << line.trimmed();
        }
        if (m_settings.isEmpty())
            qFatal("test server: service %s not in %s", qPrintable(TestServer::service()), qPrintable(base));
        if (!m_dir.isValid())
            qFatal("test server: no temporary folder for the service file");
        m_path = m_dir.filePath(QStringLiteral("pg_service.conf"));
        qputenv("PGSERVICEFILE", QFile::encodeName(m_path));
    }

    void write()
    {
        // The base text goes first and unchanged, so the base service stays reachable for creating
        // and dropping databases.
        QString text = m_base + u'\n';
        for (auto service = m_services.cbegin(); service != m_services.cend(); ++service) {
            QStringList settings = m_settings;
            settings << QStringLiteral("dbname=") + service.key();
            for (const QString& setting : service.value()) {
                const QString key = setting.section(u'=', 0, 0).trimmed();
                // A changed setting replaces the one with the same key instead of standing beside
                // it: with "host=a" inherited and "host=b" changed, only "host=b" is left. The
                // default dbname added above gives way in the same manner.
                settings.removeIf([&](const QString& s) { return s.section(u'=', 0, 0).trimmed() == key; });
                settings << setting;
            }
            text += u'[' + service.key() + QStringLiteral("]\n") + settings.join(u'\n') + u'\n';
        }
        // Whole, so that a program connecting meanwhile never reads half of it.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            qFatal("test server: cannot write %s", qPrintable(m_path));
    }

    // Held over both the change to m_services and the rewrite, so the file matches the map when
    // the lock is released.
    QMutex m_mutex;
    QString m_base;
    QStringList m_settings;
    QMap<QString, QStringList> m_services;
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace

bool TestServer::requested()
{
    return qEnvironmentVariable("RAVARIVO_TEST_ENGINE") == u"server";
}

QString TestServer::service()
{
    return qEnvironmentVariable("RAVARIVO_TEST_SERVER");
}

// The name goes into SQL unquoted, which works because it starts with a letter and goes on in
// lower-case hex digits. Its 42 characters also stay under PostgreSQL's limit of 63 bytes for a
// name.
TestDatabase::TestDatabase() : m_service(QStringLiteral("ravarivo_t") + QUuid::createUuid().toString(QUuid::Id128))
{
    if (TestServer::service().isEmpty())
        qFatal("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    onBaseDatabase([&](QSqlDatabase& db) { Sql::exec(db, QStringLiteral("CREATE DATABASE ") + m_service); });
    ServiceFile::instance().add(m_service);
}

QString TestDatabase::variant(const QString& suffix, const QStringList& changed)
{
    const QString name = m_service + u'_' + suffix;
    // The dbname comes first because the service would otherwise look for a database called like
    // the variant. A dbname in changed comes later and so wins.
    ServiceFile::instance().add(name, QStringList{QStringLiteral("dbname=") + m_service} + changed);
    m_variants << name;
    return name;
}

TestDatabase::~TestDatabase()
{
    for (const QString& variant : std::as_const(m_variants))
        ServiceFile::instance().remove(variant);
    ServiceFile::instance().remove(m_service);
    // Dropped from the base service, as PostgreSQL refuses to drop the database a connection is
    // itself using.
    onBaseDatabase([&](QSqlDatabase& db) {
        Sql::exec(db, QStringLiteral("DROP DATABASE ") + m_service + QStringLiteral(" WITH (FORCE)"));
    });
}
