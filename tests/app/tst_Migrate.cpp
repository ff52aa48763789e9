/*
 * Drives the command-line tool through moving a program folder's companies to a database server
 * and back, and through backing up and restoring a folder that lives on a server. Each test builds
 * its own folder and, where needed, its own server database, fills it by running the tool, then
 * compares two snapshots taken before and after: the printed listings, which show the data
 * wherever it is stored, and the bytes of the folder's files. A successful move must keep the
 * listings equal, and a refused or broken one must leave the files equal as well. Tests that need
 * the shared test server ask noServer() first and skip without one.
 */
#include "CliRunner.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "folder/CompanyRegistry.h"
#include "settings/backupTexts.h"
#include "settings/migrationTexts.h"
#include "settings/texts.h"
#include "TestProgramFolder.h"
#include "TestServer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The position in this list is the company's index in every command, so 丙公司 is company 2.
const QStringList companyNames{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")};

// Pins the working date, since file numbers are built from it: 2009-10-20 gives 0910200001 for the
// first file, the number used throughout this test.
CliResult cli(const QString& folder, const QStringList& args)
{
    return runCli(folder, QStringList{"--date", "2009-10-20"} + args);
}

// A macro rather than a function, so that a failure is reported at the caller's line and
// QVERIFY2's return leaves the calling function, which must therefore return void. The message
// carries the whole command and what the tool printed as its error.
#define OK(folder, ...)                                                                                         \
    do {                                                                                                        \
        const QStringList args{__VA_ARGS__};                                                                    \
        const CliResult run = cli(folder, args);                                                                \
        QVERIFY2(run.exitCode == 0, qPrintable(args.join(u' ') + QStringLiteral(": ") + run.err));             \
    } while (false)

// Each company: two employees, a file closed (paid to the bank, when
// bankFiles names where to), a second one still open, its details and the
// record of who did what.
void fillCompanies(const QString& folder, const QTemporaryDir* bankFiles)
{
    for (int c = 0; c < companyNames.size(); ++c) {
        const QString company = QString::number(c);
        // A different amount for each company (36500, 37500, 38500), so that companies mixed up by
        // a move show in the listings and totals.
        const QString amount = QString::number(36500 + 1000 * c);
        OK(folder, "--company", company, "add-employee", "E01", "王小明", "1234567893");
        // The apostrophe in the name is deliberate: it would break any step that pastes values
        // into SQL text unquoted.
        OK(folder, "--company", company, "add-employee", "E02", "林'美", "0510100001");
        OK(folder, "--company", company, "new-file", "十月薪資", "薪資");
        OK(folder, "--company", company, "set-entry", "0910200001", "00001", "--amount", amount);
        // Larger than a 32-bit integer can hold, so a column or sum that is too narrow on either
        // side shows up.
        OK(folder, "--company", company, "set-entry", "0910200001", "00002", "--amount", "9999999999");
        if (bankFiles)
            OK(folder, "--company", company, "disk-file", "--current", "0910200001", "--out",
               bankFiles->filePath("salary" + company));
        // Closing the file moves it to the history and frees its number. The next new-file on the
        // same date is 0910200001 again, so entries and history-entries later ask for one number
        // and get two different files.
        OK(folder, "--company", company, "cut-off", "--force", "0910200001");
        OK(folder, "--company", company, "new-file", "十月獎金", "獎金");
        OK(folder, "--company", company, "set-entry", "0910200001", "00002", "--amount", "1,200", "--memo", "加班");
        OK(folder, "set-company", company, "--addr", "台北市" + company, "--tel", "02-1234");
    }
}

// What every listing of the batch tool prints for each company.
QStringList listings(const QString& folder)
{
    // Exit codes and error output are recorded rather than checked, so a command that fails in one
    // place must fail with the same words in the other for two listings to be equal.
    QStringList lines;
    const QList<QStringList> commands{{"companies"},
                                      {"employees"},
                                      {"files"},
                                      {"entries", "0910200001"},
                                      {"history", "2009-01-01", "2009-12-31"},
                                      {"history-files"},
                                      {"history-entries", "0910200001"},
                                      {"disk-log"},
                                      {"audit"}};
    for (int c = 0; c < companyNames.size(); ++c) {
        lines << "company " + companyNames.at(c);
        for (const QStringList& command : commands) {
            const CliResult run = cli(folder, QStringList{"--company", QString::number(c)} + command);
            lines << command.join(u' ') + u'\t' + QString::number(run.exitCode) + u'\n' + run.out + run.err;
        }
        lines << cli(folder, {"company", QString::number(c)}).out;
    }
    return lines;
}

// Every file of the folder with its bytes, but the lock file.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    // Only the folder's top level is read; subfolders are not entered. The map is sorted by name,
    // so the order in which the disk lists the files does not affect a comparison.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        // The lock, and the run log that names a refused migration.
        if (name == u"ravarivo.lock" || name.endsWith(u".log"))
            continue;
        QFile file(QDir(folder).filePath(name));
        // The marker keeps an unreadable file in the map, so it cannot be mistaken for an empty or
        // absent one.
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

// The three companies moved to an office's server of their own.
struct MovedToServer {
    // Both members are built before the constructor's body runs and are destroyed in reverse
    // order, the folder before the database it points to.
    TestDatabase office;
    TestProgramFolder folder{companyNames};

    MovedToServer()
    {
        fillCompanies(folder.path(), nullptr);
        // A failure here ends the whole test program through qFatal, because a QVERIFY in a
        // constructor would only return from it and leave the test working on a folder that was
        // never moved.
        const CliResult run = cli(folder.path(), {"migrate", "--to-server", office.service()});
        if (run.exitCode != 0)
            qFatal("migrate --to-server: %s", qPrintable(run.err));
    }
};

bool noServer()
{
    return TestServer::service().isEmpty();
}

} // namespace

class tst_Migrate : public QObject {
    Q_OBJECT
private slots:
    void threeCompaniesMoveToTheServerAndBack()
    {
        if (noServer())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        TestDatabase office;
        TestProgramFolder folder(companyNames);
        const QTemporaryDir bankFiles;
        fillCompanies(folder.path(), &bankFiles);
        const QStringList onFolder = listings(folder.path());
        const QMap<QString, QByteArray> before = folderFiles(folder.path());

        const CliResult there = cli(folder.path(), {"migrate", "--to-server", office.service()});
        // The error text is compared before the exit code, so that a failed run shows its reason
        // instead of just a number.
        QCOMPARE(there.err, QString());
        QCOMPARE(there.exitCode, 0);
        // The report line gives company index, name, table, row count and total. Company 2 closed
        // a file with two entries, 38500 + 9999999999 = 10000038499.
        QVERIFY2(there.out.contains(QStringLiteral("2\t丙公司\thfile\t2\thf_amt=10000038499\n")), qPrintable(there.out));
        QCOMPARE(CompanyRegistry(folder.path()).server(), office.service());
        QCOMPARE(listings(folder.path()), onFolder);
        // Nothing of the folder was removed or changed but the registry's server.
        QMap<QString, QByteArray> after = folderFiles(folder.path());
        // take() also removes the registry from the later snapshot, and it is dropped from the
        // earlier one below, so the final comparison covers exactly the other files.
        QVERIFY(after.take("ravarivo.ini") != before.value("ravarivo.ini"));
        QMap<QString, QByteArray> untouched = before;
        untouched.remove("ravarivo.ini");
        QCOMPARE(after, untouched);

        // Work done on the server is what comes back.
        OK(folder.path(), "--company", "1", "new-file", "十月津貼", "津貼");
        const QStringList onServer = listings(folder.path());
        // Without this difference the last comparison would prove nothing: the old files still in
        // the folder would give the same listings even if nothing were copied back.
        QVERIFY(onServer != onFolder);
        const CliResult back = cli(folder.path(), {"migrate", "--to-folder"});
        QCOMPARE(back.err, QString());
        QCOMPARE(back.exitCode, 0);
        QCOMPARE(CompanyRegistry(folder.path()).server(), QString());
        QCOMPARE(listings(folder.path()), onServer);
    }

    void aServerHoldingCompaniesIsRefused()
    {
        if (noServer())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        TestDatabase office;
        TestProgramFolder other;
        // This first move puts one company on the server, which is the count the refusal below
        // must name.
        QCOMPARE(cli(other.path(), {"migrate", "--to-server", office.service()}).exitCode, 0);
        TestProgramFolder folder(companyNames);
        const QMap<QString, QByteArray> before = folderFiles(folder.path());
        const CliResult refused = cli(folder.path(), {"migrate", "--to-server", office.service()});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, MigrationTexts::serverHoldsCompanies.arg(office.service()).arg(1) + u'\n');
        QCOMPARE(folderFiles(folder.path()), before);
    }

    // The server goes down (an immediate stop, as a crash or a pulled
    // cable does) once the first company is in and the second is begun.
    void aServerStoppedHalfWayLeavesTheFolderAsItWas()
    {
        if (noServer())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        TestProgramFolder folder(companyNames);
        const QTemporaryDir bankFiles;
        fillCompanies(folder.path(), &bankFiles);
        const QMap<QString, QByteArray> before = folderFiles(folder.path());
        const QStringList onFolder = listings(folder.path());
        // A server of this test's own, never the one the other tests share.
        const QString stopAtSecondCompany = QStringLiteral(R"(
            CREATE FUNCTION stop_server() RETURNS event_trigger LANGUAGE plpgsql AS $$
            BEGIN
              IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands()
                         WHERE command_tag = 'CREATE SCHEMA' AND object_identity = 'ravarivo1') THEN
                EXECUTE format('COPY (SELECT 1) TO PROGRAM %L', 'kill -QUIT $(head -n 1 '
                               || current_setting('data_directory') || '/postmaster.pid)');
              END IF;
            END $$;
            CREATE EVENT TRIGGER stop_server ON ddl_command_end EXECUTE FUNCTION stop_server();)");
        // The SQL above runs after each schema change on the server. When the schema ravarivo1,
        // that of the second company, has been created, it has the server's own machine send QUIT
        // to the process whose number is the first line of postmaster.pid, which PostgreSQL takes
        // as an immediate shutdown.
        QProcess run;
        // The inner bash receives the SQL as $0, the tool as $1 and the folder as $2, so none of
        // them needs shell quoting. ON_ERROR_STOP and && keep the migration from starting if the
        // trigger could not be installed, and exec makes the tool's exit code the shell's.
        run.start("bash", {QStringLiteral(RAVARIVO_SOURCE_DIR "/scripts/with-test-server.sh"), "bash", "-c",
                           "psql \"service=$RAVARIVO_TEST_SERVER\" -X -q -v ON_ERROR_STOP=1 -c \"$0\" >/dev/null "
                           "&& exec \"$1\" --folder \"$2\" migrate --to-server \"$RAVARIVO_TEST_SERVER\"",
                           stopAtSecondCompany, qEnvironmentVariable("RAVARIVO_CLI"), folder.path()});
        QVERIFY(run.waitForFinished(120000));
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QCOMPARE(run.exitCode(), 3);  // the server's failure, not a rule's refusal
        // The reason is left empty and only the first line is compared, because the rest is the
        // database's own wording.
        const QString secondFailed = MigrationTexts::companyFailed.arg(1).arg(companyNames.at(1), QString());
        QVERIFY2(err.contains(secondFailed.section(u'\n', 0, 0)), qPrintable(err));
        QCOMPARE(CompanyRegistry(folder.path()).server(), QString());
        QCOMPARE(folderFiles(folder.path()), before);
        QCOMPARE(listings(folder.path()), onFolder);
    }

    // A name the registry's code page cannot hold, given on the server.
    void aCompanyThatCannotComeBackLeavesTheFolderOnTheServer()
    {
        if (noServer())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        const MovedToServer moved;
        const TestProgramFolder& folder = moved.folder;
        const TestDatabase& office = moved.office;
        {
            // The inner block closes this connection before the tool is run.
            Connection list(ConnectionString::forServer(office.service()));
            Sql::exec(list.db(), "UPDATE public.company_list SET cl_name = ? WHERE cl_index = 2", {"丙公司😀"});
        }
        const QMap<QString, QByteArray> before = folderFiles(folder.path());
        const QStringList onServer = listings(folder.path());
        const CliResult back = cli(folder.path(), {"migrate", "--to-folder"});
        QCOMPARE(back.exitCode, 1);
        // The failing company is the last one, so the comparisons below also show that nothing of
        // the two before it stays in the folder.
        QCOMPARE(back.err, MigrationTexts::companyFailed.arg(2).arg("丙公司😀", SettingsTexts::unencodable.arg("😀"))
                               + u'\n');
        QCOMPARE(folderFiles(folder.path()), before);
        QCOMPARE(listings(folder.path()), onServer);
    }

    // A backup holds what the server holds now, not the files the folder
    // kept from before its move; it restores into a folder, not over the server.
    void aServerFolderIsBackedUpFromTheServer()
    {
        if (noServer())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        const MovedToServer moved;
        const TestProgramFolder& folder = moved.folder;
        const TestDatabase& office = moved.office;
        // Added after the move, this file exists only on the server. A backup made from the
        // folder's old database files would lack it.
        OK(folder.path(), "--company", "1", "new-file", "十月津貼", "津貼");
        const QStringList onServer = listings(folder.path());
        const QTemporaryDir backups;
        const CliResult backup = cli(folder.path(), {"backup", backups.path()});
        QCOMPARE(backup.exitCode, 0);
        const QString made = backup.out.trimmed();

        // Taken after the backup, so that only the refused restore can account for a difference.
        const QMap<QString, QByteArray> before = folderFiles(folder.path());
        const CliResult refused = cli(folder.path(), {"restore", "--yes", made});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, BackupTexts::restoreOnServer.arg(office.service()) + u'\n');
        QCOMPARE(folderFiles(folder.path()), before);

        TestProgramFolder elsewhere;
        OK(elsewhere.path(), "restore", "--yes", made);
        QCOMPARE(listings(elsewhere.path()), onServer);
    }

    void wrongRequestsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 marks a command line that makes no sense, 1 a request that a rule refuses.
        // An empty message means the wording is not checked.
        QTest::newRow("no store") << QStringList{"migrate"} << 2 << QString();
        QTest::newRow("both stores") << QStringList{"migrate", "--to-folder", "--to-server", "office"} << 2 << QString();
        // The text %1 is put in as a placeholder, since the folder does not exist until the test
        // body runs and replaces it with the real path.
        QTest::newRow("back from no server") << QStringList{"migrate", "--to-folder"} << 1
                                             << MigrationTexts::alreadyInFolder.arg("%1/ravarivo.ini");
        // In a connection string the space would end the service name and host=elsewhere would
        // count as a setting of its own.
        QTest::newRow("a steering service name")
            << QStringList{"migrate", "--to-server", "x host=elsewhere"} << 1 << QStringLiteral("伺服器名稱不正確：x host=elsewhere");
    }
    void wrongRequestsChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestProgramFolder folder;
        const QMap<QString, QByteArray> before = folderFiles(folder.path());
        const CliResult run = cli(folder.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        if (!message.isEmpty())
            QCOMPARE(run.err, QString(message).replace("%1", folder.path()) + u'\n');
        QCOMPARE(folderFiles(folder.path()), before);
    }
};

QTEST_GUILESS_MAIN(tst_Migrate)
#include "tst_Migrate.moc"
