/*
 * Disturbs company changes at each of their disk calls and checks what the next start makes of the
 * folder. An undisturbed run under strace first counts the calls; the command is then repeated
 * once for each counted call, with a kill or a failing sync injected there, on a fresh copy of the
 * same starting folder. Results are read by the command line tool and by the separate sqlite3
 * program. The marks set by markCompanies tie each database to its kept copy, so a mix-up after
 * renumbering shows. The last test needs no strace and makes the audit row fail by a trigger.
 */
#include "CliRunner.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The calls by which a change reaches the disk: a kill at each one, in turn.
const QStringList changingCalls{"write", "pwrite64", "fsync", "fdatasync", "rename", "unlink", "mkdir"};

// An exit code of -1 stands for a process that did not end normally, so it cannot be taken for
// success.
struct Run {
    int exitCode = -1;
    QString err;
};

Run run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QString cliPath()
{
    return qEnvironmentVariable("RAVARIVO_CLI");
}

// How often the undisturbed command makes each call.
QHash<QString, int> callCounts(const QString& folder, const QStringList& command, const QString& countsFile)
{
    // With -f strace follows threads and child processes too, and with -c it writes a table of
    // counts instead of the single calls.
    run("strace", QStringList{"-f", "-c", "-o", countsFile, "-e", "trace=" + changingCalls.join(u','), cliPath(),
                              "--folder", folder}
                      + command);
    QFile file(countsFile);
    QHash<QString, int> counts;
    // An unreadable table gives an empty map. The callers check that a count is above zero, so
    // this fails the test instead of leaving loops that run zero times.
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // A table line holds percentage, seconds, microseconds per call, calls, errors if there
        // were any, and the name. From "12.50 0.000100 10 7 fsync" field 3 gives 7; the name is
        // taken from the end because the errors column may be absent. Heading and total lines end
        // in other words and are skipped.
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 5 && changingCalls.contains(fields.constLast()))
            counts[fields.constLast()] = fields.at(3).toInt();
    }
    return counts;
}

// Company i of the folder as it started: an employee M<i>, a kept copy
// sent/<i>/copy<i> and the record of its bank file naming that copy.
void markCompanies(const TestProgramFolder& folder, int companies)
{
    for (int i = 0; i < companies; ++i) {
        const QString mark = QStringLiteral("M%1").arg(i);
        // The mark is the company's only employee, so reading em_id later tells which of the
        // original companies a database belongs to.
        folder.addEmployee(mark, mark, "1234567893", i);
        const QString sent = QDir(folder.path()).filePath(QStringLiteral("sent/%1").arg(i));
        QDir().mkpath(sent);
        QFile copy(QDir(sent).filePath("copy" + QString::number(i)));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(mark.toUtf8());
        copy.close();
        // The full path is stored, and it begins with the folder the record was made in. In a
        // copied folder only the end of the path can be compared.
        folder.exec("INSERT INTO diskfile_log (dl_id, dl_copy) VALUES (1, ?)", {copy.fileName()}, i);
    }
}

// Reads through the sqlite3 program and not the code under test. A failing query prints nothing to
// standard output, so the result is an empty string, and toInt() makes 0 of it. Several rows would
// come back as several lines.
QString scalar(const QString& databasePath, const QString& select)
{
    QProcess sqlite;
    sqlite.start("sqlite3", {databasePath, select});
    sqlite.waitForFinished(60000);
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

} // namespace

// set-company, remove-company and add-company killed at every call that reaches the
// disk: the next start finds the change whole, with its audit row, or not
// at all and no row; every company's kept copies are under sent/<its index>
// and its record names them there.
class tst_CompanyChangeKills : public QObject {
    Q_OBJECT

private slots:
    // A skip in initTestCase skips all tests of the class, including the one that uses neither
    // strace nor sqlite3.
    void initTestCase()
    {
        if (TestServer::requested())
            QSKIP("the folder's own files: SQLite only");
        if (QStandardPaths::findExecutable("strace").isEmpty() || QStandardPaths::findExecutable("sqlite3").isEmpty())
            QSKIP("strace and sqlite3 are needed (bash scripts/setup.sh installs them)");
    }

    void killAtEveryPoint_data()
    {
        // The arguments are tied to the checks in killAtEveryPoint: it looks for the new name in
        // company 1, expects number 0 to be the one removed, and expects an added company to get
        // number 3.
        QTest::addColumn<QStringList>("command");
        QTest::newRow("set-company") << QStringList{"set-company", "1", "--name", "新乙"};
        QTest::newRow("remove-company") << QStringList{"remove-company", "0"};
        QTest::newRow("add-company") << QStringList{"add-company", "--name", "丁"};
    }
    void killAtEveryPoint()
    {
        QFETCH(QStringList, command);
        const bool removal = command.constFirst() == "remove-company";
        const bool addition = command.constFirst() == "add-company";
        // The command never runs on this folder itself. It stays the untouched original from which
        // each run gets its copy.
        TestProgramFolder base({"甲", "乙", "丙"});
        markCompanies(base, 3);
        QTemporaryDir work;
        const QString folder = QDir(work.path()).filePath("prog");
        const auto reset = [&] {
            // The old copy must go first: cp -a into a directory that exists would put the new
            // copy inside it.
            QDir(folder).removeRecursively();
            QCOMPARE(run("cp", {"-a", base.path(), folder}).exitCode, 0);
        };
        reset();
        const QHash<QString, int> counts = callCounts(folder, command, QDir(work.path()).filePath("counts"));
        // Without this check a failed count would give loops with no kills and a test that passes
        // without testing.
        QVERIFY(counts.value("rename") > 0);

        int kills = 0;
        for (const QString& call : changingCalls) {
            for (int n = 1; n <= counts.value(call); ++n) {
                reset();
                // strace sends KILL at the nth call of this kind: inject=fsync:signal=KILL:when=3
                // ends the program at its third fsync. The result is not looked at, since being
                // killed is the purpose.
                run("strace", QStringList{"-f", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                          QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n), cliPath(),
                                          "--folder", folder}
                                  + command);
                ++kills;
                const QString where = QStringLiteral("killed at %1 #%2").arg(call).arg(n);
                // This start comes before the databases are read, because it is the one that may
                // have to finish or undo the interrupted change.
                const Run next = run(cliPath(), {"--folder", folder, "companies"});  // the next start
                QVERIFY2(next.exitCode == 0, qPrintable(where + ": " + next.err));
                // A number whose database file does not exist counts as having no row, as for
                // company 3 when the add did not take place.
                const auto rowsOf = [&](int company, const QString& action) {
                    const QString db = QDir(folder).filePath(QStringLiteral("ravarivo%1.mdb").arg(company));
                    return QFile::exists(db)
                        ? scalar(db, "SELECT count(*) FROM audit WHERE au_action = '" + action + "'").toInt()
                        : 0;
                };
                // Three lines mean the add did not happen, four that it did. Only with four may
                // company 3 exist with its one audit row.
                if (addition) {
                    const int count = runCli(folder, {"companies"}).out.count(u'\n');
                    QVERIFY2(count == 3 || count == 4, qPrintable(where));
                    QVERIFY2(rowsOf(3, "company-added") == (count == 4 ? 1 : 0), qPrintable(where));
                    continue;
                }
                // Name and audit row must agree: one row with the new name, none with the old. A
                // row without the renaming fails just as a renaming without its row does.
                if (!removal) {
                    const bool renamed = runCli(folder, {"company", "1"}).out.contains("新乙");
                    const int rows = scalar(QDir(folder).filePath("ravarivo1.mdb"),
                                            "SELECT count(*) FROM audit WHERE au_action = 'settings-changed'")
                                         .toInt();
                    QVERIFY2(rows == (renamed ? 1 : 0), qPrintable(where + QStringLiteral(": %1 rows").arg(rows)));
                    continue;
                }
                // Old (three companies M0 M1 M2) or new (two: M1 M2), each
                // with its own copies where its index says.
                const QString companies = runCli(folder, {"companies"}).out;
                const int count = companies.count(u'\n');
                QVERIFY2(count == 2 || count == 3, qPrintable(where + ": " + companies));
                // Told in the company that took the removed one's number, or nowhere.
                QVERIFY2(rowsOf(0, "company-removed") == (count == 2 ? 1 : 0), qPrintable(where));
                QVERIFY2(rowsOf(1, "company-removed") + rowsOf(2, "company-removed") == 0, qPrintable(where));
                for (int k = 0; k < count; ++k) {
                    const QString db = QDir(folder).filePath(QStringLiteral("ravarivo%1.mdb").arg(k));
                    const QString mark = scalar(db, "SELECT em_id FROM employee");
                    // With three companies left index k holds Mk. With two, company 0 is gone and
                    // the others moved down, so index 0 holds M1 and index 1 holds M2.
                    const QString expected = QStringLiteral("M%1").arg(count == 3 ? k : k + 1);
                    QVERIFY2(mark == expected, qPrintable(where + ": index " + QString::number(k) + " holds " + mark));
                    // The directory follows the present index and the file name the original one:
                    // after the removal index 1 has mark M2 and so the path sent/1/copy2.
                    const QString copy = QDir(folder).filePath(QStringLiteral("sent/%1/copy%2").arg(k).arg(mark.mid(1)));
                    QVERIFY2(QFile::exists(copy), qPrintable(where + ": no " + copy));
                    // The copy as the record names it (made where the folder was first).
                    const QString named = scalar(db, "SELECT dl_copy FROM diskfile_log");
                    QVERIFY2(named.endsWith(QStringLiteral("/sent/%1/copy%2").arg(k).arg(mark.mid(1))),
                             qPrintable(where + ": the record names " + named));
                    // Exactly one file: a second would mean that another company's copies were
                    // merged into this directory.
                    QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files).size(), 1);
                }
                // grep -q exits with 0 when it finds a line, so the negated exit code is true when
                // copy0 is still somewhere under sent.
                if (count == 2)  // the removed company's copies are kept, not lost
                    QVERIFY2(!run("sh", {"-c", "find '" + folder + "/sent' -name copy0 | grep -q ."}).exitCode,
                             qPrintable(where));
            }
        }
        qInfo("%s: %d kills", qPrintable(command.constFirst()), kills);
    }

    // A folder sync failing anywhere in a removal: a failure leaves every
    // company, and every kept copy under its own index, as they were.
    void failedSyncLeavesTheCopiesWhereTheyWere()
    {
        TestProgramFolder base({"甲", "乙", "丙"});
        markCompanies(base, 3);
        QTemporaryDir work;
        const QString folder = QDir(work.path()).filePath("prog");
        const QStringList command{"remove-company", "0"};
        QDir(folder).removeRecursively();
        QCOMPARE(run("cp", {"-a", base.path(), folder}).exitCode, 0);
        // Counted on a removal that runs through; the folder is copied afresh before each
        // disturbed run below.
        const int syncs = callCounts(folder, command, QDir(work.path()).filePath("counts")).value("fsync");
        QVERIFY(syncs > 0);
        for (int n = 1; n <= syncs; ++n) {
            QDir(folder).removeRecursively();
            QCOMPARE(run("cp", {"-a", base.path(), folder}).exitCode, 0);
            // Here the program goes on running: its nth fsync fails with EIO, and it has to undo
            // the removal by itself or carry on.
            const Run removal = run("strace", QStringList{"-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                                          QStringLiteral("inject=fsync:error=EIO:when=%1").arg(n),
                                                          cliPath(), "--folder", folder}
                                                  + command);
            // A removal that reports success despite the failed sync is passed over, since the old
            // state is promised only when the command fails.
            if (removal.exitCode == 0)
                continue;
            const QString where = QStringLiteral("fsync #%1 failed").arg(n);
            QVERIFY2(run(cliPath(), {"--folder", folder, "companies"}).exitCode == 0, qPrintable(where));
            QVERIFY2(runCli(folder, {"companies"}).out.count(u'\n') == 3, qPrintable(where));
            // arg() replaces both places of %1, so k = 2 looks for sent/2/copy2.
            for (int k = 0; k < 3; ++k)
                QVERIFY2(QFile::exists(QDir(folder).filePath(QStringLiteral("sent/%1/copy%1").arg(k))),
                         qPrintable(where + QStringLiteral(": no copy%1").arg(k)));
        }
    }

    // The removal's audit row refused (as a failed commit would): the
    // removal is undone, and every kept copy stays with its own company.
    void refusedRowLeavesTheCopiesWhereTheyWere()
    {
        TestProgramFolder folder({"甲", "乙", "丙"});
        markCompanies(folder, 3);
        // Company 1 takes number 0 and its row.
        folder.exec("CREATE TRIGGER refused AFTER INSERT ON audit BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
                    {}, 1);
        // The trigger makes each insert into company 1's audit table fail, so the removal breaks
        // off when it comes to write its row there.
        const CliResult removal = runCli(folder.path(), {"remove-company", "0"});
        QVERIFY2(removal.exitCode != 0, qPrintable(removal.err));
        QCOMPARE(runCli(folder.path(), {"companies"}).out.count(u'\n'), 3);
        const QDir sent(QDir(folder.path()).filePath("sent"));
        // The exact list also rules out a directory left over under a temporary name.
        QCOMPARE(sent.entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"0", "1", "2"}));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(QDir(sent.filePath(QString::number(k))).entryList(QDir::Files),
                     QStringList{QStringLiteral("copy%1").arg(k)});
    }
};

QTEST_GUILESS_MAIN(tst_CompanyChangeKills)
#include "tst_CompanyChangeKills.moc"
