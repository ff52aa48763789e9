#pragma once

#include "TestServer.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// One entry of a closed file as the cut-off leaves it in hfile.
struct HistoryRow {
    QString date;  // ISO, as stored
    QString fileno;
    QString seqno;
    QString id;
    QString name = QStringLiteral("");  // written as the cut-off writes a removed employee's
    QString acno = QStringLiteral("");
    QVariant amt;
    QVariant memo;
    QString description;
};

// A throw-away program folder for one test: a registry with the given
// companies and their databases. On SQLite (the default) the template built
// from the schema and one database file per company; with
// RAVARIVO_TEST_ENGINE=server a database of its own on the test server, its
// companies' schemas in it and the registry naming its service.
class TestProgramFolder {
public:
    explicit TestProgramFolder(const QStringList& companyNames = {QStringLiteral("測試公司")});
    ~TestProgramFolder();

    bool onServer() const { return m_server != nullptr; }
    // The libpq service of the folder's server database; empty on SQLite.
    QString service() const;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString databasePath(int company = 0) const;  // SQLite only
    QString strConn(int company = 0) const;

    // Runs statements on company's database (test set-up only).
    void exec(const QString& statement, const QVariantList& values = {}, int company = 0) const;
    // On one connection: a table dropped and made again in another shape
    // stays so (an opening brings a missing table back first).
    void execInOne(const QStringList& statements, int company = 0) const;
    void addEmployee(const QString& id, const QString& name, const QString& acno, int company = 0) const;
    // An entry of a current file, as the file dialog and the entry dialog leave it.
    void addEntry(const QString& fileno, const QString& seqno, const QString& id, const QVariant& amount,
                  const QVariant& memo = QStringLiteral("m"), const QString& description = QStringLiteral("d"),
                  int company = 0) const;
    void addHistory(const QList<HistoryRow>& rows, int company = 0) const;
    // The engine refuses every change of this kind ("INSERT ON mfile",
    // "UPDATE OF mf_memo ON mfile"; only rows where condition holds, on NEW
    // or OLD, when one is given) with the message, until allowed again.
    void refuse(const QString& change, const QString& message, const QString& condition = {},
                int company = 0) const;
    void allow(const QString& change, int company = 0) const;
    QByteArray readBytes(const QString& name) const;
    // Every row of every table of a company database of the folder (its
    // name as the registry gives it: "ravarivo1.mdb"), as text: a copy made
    // by the engine holds the same rows in other bytes.
    QString databaseContent(const QString& name) const;

private:
    // The companies' files need no release before their bank file, as with
    // one clerk.
    void oneClerk(int companies) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_server;
};
