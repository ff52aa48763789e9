// A program folder whose companies live on an office's server: set up by
// init --server, the registry file keeping only that choice, the company
// list read and written on the server through the same registry calls as a
// folder's.
#include "CliRunner.h"
#include "db/Connection.h"
#include "FailureOf.h"
#include "folder/CompanyRegistry.h"
#include "settings/texts.h"
#include "shell/texts.h"
#include "TestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives empty bytes for a file that cannot be opened, so a missing registry fails a comparison
// with its expected content instead of stopping the test.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test makes its own TestDatabase, which plays the office, and temporary folders, which play
// the workplaces joined to it. No test depends on what another left on the server.
class tst_CompanyListOnServer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function, and a skip here skips that test, so without a
    // server none of them runs.
    void init()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void initSetsUpTheServerOnceAndTheRegistryNamesOnlyIt()
    {
        TestDatabase office;
        QTemporaryDir folder;
        const CliResult first = runCli(folder.path(), {"init", "--server", office.service(), "--name", "總公司"});
        // Compared before the exit code, so that a failed init shows its message and not just a
        // number.
        QCOMPARE(first.err, QString());
        QCOMPARE(first.exitCode, 0);
        // init prints what it made, one name per line: three files in the folder, then the company
        // list and the first company's database on the server.
        QCOMPARE(first.out, QStringLiteral("template.mdb\nvesk.html\nravarivo.ini\ncompany_list\nravarivo0\n"));
        QCOMPARE(fileBytes(folder.filePath("ravarivo.ini")), QByteArray("[var]\r\nserver=") + office.service().toUtf8()
                                                              + "\r\n");
        QVERIFY(!QFile::exists(folder.filePath("ravarivo0.mdb")));

        // Set up already: nothing more to make, also from a second folder
        // of the same office.
        QCOMPARE(runCli(folder.path(), {"init"}).out, QString());
        QTemporaryDir second;
        const CliResult joined = runCli(second.path(), {"init", "--server", office.service()});
        // The second folder gets only its three files. The server's list and database exist
        // already, so they are neither made again nor printed.
        QCOMPARE(joined.out, QStringLiteral("template.mdb\nvesk.html\nravarivo.ini\n"));
        // The name given through the first folder shows up here, because both folders read the one
        // list on the server.
        QCOMPARE(runCli(second.path(), {"companies"}).out, QStringLiteral("0\t總公司\n"));
    }

    void initRefusesAFolderOnAnotherStore()
    {
        TestDatabase office;
        QTemporaryDir folder;
        QCOMPARE(runCli(folder.path(), {"init"}).exitCode, 0);
        // Kept to prove below that the refused switch left the registry file unchanged, byte for
        // byte.
        const QByteArray registry = fileBytes(folder.filePath("ravarivo.ini"));
        const CliResult toServer = runCli(folder.path(), {"init", "--server", office.service()});
        QCOMPARE(toServer.exitCode, 1);
        QVERIFY2(toServer.err.contains("migrate --to-server"), qPrintable(toServer.err));
        QCOMPARE(fileBytes(folder.filePath("ravarivo.ini")), registry);

        QTemporaryDir onServer;
        QCOMPARE(runCli(onServer.path(), {"init", "--server", office.service()}).exitCode, 0);
        const CliResult other = runCli(onServer.path(), {"init", "--server", "elsewhere"});
        // Refused with 1 and not the 3 of an unreachable service: the folder is already bound to
        // its office, and the message names that office.
        QCOMPARE(other.exitCode, 1);
        QCOMPARE(other.err.trimmed(),
                 ShellTexts::otherServer.arg(CompanyRegistry(onServer.path()).path(), office.service()));

        // A service that cannot be reached leaves no registry naming it.
        QTemporaryDir unreachable;
        // Exit code 3 tells a server that cannot be reached from a request that is refused.
        QCOMPARE(runCli(unreachable.path(), {"init", "--server", "nosuchservice"}).exitCode, 3);
        QVERIFY(!QFile::exists(unreachable.filePath("ravarivo.ini")));
    }

    void theRegistryReadsAndWritesTheServersList()
    {
        TestDatabase office;
        QTemporaryDir folder;
        QCOMPARE(runCli(folder.path(), {"init", "--server", office.service(), "--name", "甲"}).exitCode, 0);
        CompanyRegistry registry(folder.path());
        QCOMPARE(registry.count(), std::optional<qint16>(1));
        // The value holds a line break, and the next line reads it through a new CompanyRegistry,
        // so it must come back whole from the server.
        registry.setCompanyValue(0, "addr", "台北市\n中山路");
        QCOMPARE(CompanyRegistry(folder.path()).companyValue(0, "addr"), QStringLiteral("台北市\n中山路"));
        QCOMPARE(registry.companyValue(0, "name"), QStringLiteral("甲"));
        // Reading a company that does not exist gives an empty text, while writing to it is
        // refused further down.
        QCOMPARE(registry.companyValue(1, "name"), QString());
        // The caller still passes the file name used for a folder's own databases. The registry
        // drops the ending and adds the service, so ravarivo0.mdb becomes the database ravarivo0
        // on the office's server.
        QCOMPARE(registry.strConn("ravarivo0.mdb"),
                 QStringLiteral("DRIVER=QPSQL;SERVICE=%1;DBQ=ravarivo0;").arg(office.service()));
        // Opens the company's database to show that the string works and not only looks right.
        Connection company(registry.strConn("ravarivo0.mdb"));
        // Nothing of the server's list reached the file.
        QCOMPARE(fileBytes(registry.path()), QByteArray("[var]\r\nserver=") + office.service().toUtf8() + "\r\n");

        // Pairs each expected message with the call that must raise it. The only company has index
        // 0, so index 1 is refused both for a connection and for a write. An unknown key is
        // refused, and so is setting the count by hand.
        const QList<std::pair<QString, std::function<void()>>> refused{
            {SettingsTexts::noSuchCompany.arg(1).arg(1), [&] { registry.strConn("ravarivo1.mdb"); }},
            {SettingsTexts::noSuchCompany.arg(1).arg(1), [&] { registry.setCompanyValue(1, "name", "乙"); }},
            {ShellTexts::noSuchCompanyKey.arg("fax"), [&] { registry.setCompanyValue(0, "fax", "1"); }},
            {ShellTexts::countOnServer.arg(office.service()), [&] { registry.setCount(3); }},
        };
        for (const auto& [message, action] : refused)
            QCOMPARE(failureOf(action), message);
        // Still one company, so the refused setCount(3) changed nothing.
        QCOMPARE(registry.count(), std::optional<qint16>(1));
    }

    void aServerWithoutTheListIsAClearRefusal()
    {
        TestDatabase office;
        QTemporaryDir folder;
        CompanyRegistry registry(folder.path());
        // Names the server directly, without init, so the database behind it has no company list.
        registry.write("var", "server", office.service());
        // This count must throw; an empty result would look the same as a folder without a
        // registry.
        QCOMPARE(failureOf([&] { registry.count(); }), ShellTexts::noCompanyList.arg(office.service()));
        const CliResult listed = runCli(folder.path(), {"companies"});
        // The server did answer, so this is a refusal with 1 and not the 3 of an unreachable one.
        QCOMPARE(listed.exitCode, 1);
        QCOMPARE(listed.err.trimmed(), ShellTexts::noCompanyList.arg(office.service()));
    }
};

QTEST_GUILESS_MAIN(tst_CompanyListOnServer)
#include "tst_CompanyListOnServer.moc"
