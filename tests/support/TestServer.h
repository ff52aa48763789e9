#pragma once

#include <QString>
#include <QStringList>

// The PostgreSQL server the store tests run on when RAVARIVO_TEST_ENGINE is
// "server": the base libpq service in RAVARIVO_TEST_SERVER, which
// scripts/with-test-server.sh starts.
namespace TestServer {
// The tests of this process are asked to run on the server.
bool requested();
// The base service; empty when no test server runs.
QString service();
}

// A fresh database of its own on the test server, reached by a libpq service
// of the same name that a service file of this process holds (PGSERVICEFILE
// is pointed at it, so the batch-tool processes a test starts find it too).
// The database is dropped, whoever is still connected, when this goes.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& service() const { return m_service; }
    // One more service for this database, named service() + "_" + suffix:
    // the base service's settings with these "key=value" ones in place of
    // theirs (another host, user or password file: a login that fails).
    // It goes with the database.
    QString variant(const QString& suffix, const QStringList& changed);

private:
    QString m_service;
    QStringList m_variants;
};
