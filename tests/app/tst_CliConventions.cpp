/*
 * Runs the batch tool against prepared folders and checks what a calling script relies on: exit
 * codes, the text on both streams, raw bytes and date forms. Each test seeds its own folder
 * through TestProgramFolder where it needs data, then starts the tool with runCli, which can also
 * feed stdin and set the working directory. The exit code cases are a table in exitCodes_data, run
 * one row at a time by exitCodes.
 */
#include "CliRunner.h"
#include "FileBytes.h"
#include "TestProgramFolder.h"
#include "platform/AnsiText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The batch tool as a shell user meets it: what each kind of outcome exits
// with, "-" for the standard streams, one date form, one-line usage errors.
class tst_CliConventions : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a command, the damage done to the seeded folder beforehand, the exit code and
    // a text that stderr must contain. Code 1 is a refusal by the rules, 2 a usage error and 3 a
    // failure of the system.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("breakage");  // what is done to the folder first
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");  // a part of stderr

        QTest::newRow("done") << QStringList{"employees"} << "" << 0 << "";
        QTest::newRow("date typed with slashes") << QStringList{"--date", "2026/12/21", "new-file", "d", "m"} << ""
                                                 << 0 << "";
        // 1234567890 fails the account check, while the 0510100001 used in a later row passes it,
        // so that row gets as far as the database.
        QTest::newRow("refused: bad account") << QStringList{"add-employee", "B01", "乙", "1234567890"} << "" << 1
                                              << "";
        // Only 2612210001 is seeded, so 2612210009 is well formed but absent, and the message has
        // to name it.
        QTest::newRow("refused: no such file") << QStringList{"entries", "2612210009"} << "" << 1 << "2612210009";
        QTest::newRow("refused: init --name on a laid-out folder") << QStringList{"init", "--name", "新名"} << "" << 1
                                                                  << "set-company";
        QTest::newRow("system: company database missing") << QStringList{"employees"} << "remove database" << 3
                                                          << "ravarivo0.mdb";
        QTest::newRow("system: not a database") << QStringList{"employees"} << "garble database" << 3 << "";
        // The words given to folder.refuse must reach stderr, so the user sees the engine's own
        // reason.
        QTest::newRow("system: the engine refuses the write")
            << QStringList{"add-employee", "B01", "乙", "0510100001"} << "refuse insert" << 3 << "磁碟壞了";
        // A failure of the system stays one when core code adds its own words.
        QTest::newRow("system: the bank file's record refused")
            << QStringList{"disk-file", "--current", "2612210001", "--out", "salary", "--reviewed"} << "refuse record"
            << 3 << "磁片製作記錄無法寫入";
        // The seeded file never had a bank file written, which alone would refuse the cut-off with
        // code 1. --force gets past that, leaving the backup as the cause of code 3.
        QTest::newRow("system: the automatic backup fails")
            << QStringList{"cut-off", "--force", "2612210001"} << "backup folder is a file" << 3 << "自動備份失敗";
        QTest::newRow("usage: unknown command") << QStringList{"no-such"} << "" << 2 << "請執行 ravarivo-cli --help";
        QTest::newRow("usage: missing argument")
            << QStringList{"entries"} << "" << 2 << "用法：ravarivo-cli [全域選項] entries FILENO\n請執行 ravarivo-cli entries --help\n";
        QTest::newRow("usage: unknown option") << QStringList{"employees", "--bogus"} << "" << 2 << "--bogus";
        QTest::newRow("usage: bad global date") << QStringList{"--date", "2026-13-01", "files"} << "" << 2
                                                << "2026-13-01";
        QTest::newRow("usage: global option without value") << QStringList{"--company"} << "" << 2 << "--company";
    }

    // Seeds one employee and one file, applies the row's breakage, runs the command and compares
    // the outcome.
    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, breakage);
        QFETCH(int, code);
        QFETCH(QString, err);
        TestProgramFolder folder;
        // On a server there is no database file in the folder to remove or garble. Only those two
        // rows have "database" in their breakage, so the rest still run.
        if (folder.onServer() && breakage.contains("database"))
            QSKIP("a database file of the folder");
        // Seeding comes before the breakage, since a refused insert on employee would stop the
        // seeding itself.
        folder.addEmployee("A01", "甲", "1234567893");
        folder.addEntry("2612210001", "00001", "A01", 36500, "薪資", "十二月");
        if (breakage == "remove database")
            QVERIFY(QFile::remove(folder.databasePath()));
        if (breakage == "garble database") {
            QFile file(folder.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file still exists but holds 4096 letters, which tests a failure to read it as a
            // database, apart from a missing file.
            file.write(QByteArray(4096, 'x'));
        }
        if (breakage == "refuse insert")
            folder.refuse("INSERT ON employee", "磁碟壞了");
        if (breakage == "refuse record")
            folder.refuse("INSERT ON diskfile_log", "磁碟壞了");
        // A plain file takes the name of the backup folder, so no folder can be used there.
        if (breakage == "backup folder is a file")
            writeBytes(folder.path() + "/backup", "not a folder");
        // The relative "salary" of the disk-file row lands in this directory, which is removed
        // with the object when the row ends.
        QTemporaryDir work;
        const CliResult result = runCli(folder.path(), args, 0, {{}, work.path()});
        QCOMPARE(result.exitCode, code);
        // An empty expected text is contained in every string, so rows with "" leave stderr
        // unchecked here.
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        if (code == 2)  // one line of what is wrong, at most two of where to look
            QVERIFY2(result.err.count(u'\n') <= 3, qPrintable(result.err));
    }

    // Reads the command list out of the general help and opens the page of each command found, so
    // a new command is covered as soon as it is listed. An empty directory is enough for help.
    void helpDocumentsTheExitCodesAndEachCommand()
    {
        QTemporaryDir dir;
        const CliResult help = runCli(dir.path(), {"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const char* line : {"0  完成", "1  依規則拒絕", "2  用法錯誤", "3  系統失敗"})
            QVERIFY2(help.out.contains(QString::fromUtf8(line)), line);
        // Every command has its own page: what it does, its arguments, an example.
        const QStringList commands = help.out.section(u"指令：\n"_qs, 1).section(u"\n\n"_qs, 0, 0).split(u'\n');
        int pages = 0;
        for (const QString& line : commands) {
            // Exactly two spaces of indent mark a command; deeper lines continue the text above,
            // and others are no entries.
            if (!line.startsWith(u"  ") || line.startsWith(u"   "))
                continue;
            // The first word is the command: "  entries FILENO" gives "entries".
            const QString name = line.trimmed().section(u' ', 0, 0);
            const CliResult page = runCli(dir.path(), {name, "--help"});
            QCOMPARE(page.exitCode, 0);
            const QString example = page.out.section(u"\n範例：\n  "_qs, 1).section(u'\n', 0, 0);
            // The name must stand between spaces, so "files" is not found inside "history-files".
            // The space added at the end lets a name that closes the example match too.
            QVERIFY2(example.contains(u"ravarivo-cli "_qs) && (example + u' ').contains(u' ' + name + u' '),
                     qPrintable(name + '\n' + page.out));
            ++pages;
        }
        // Were the list's heading or indent to change, the loop would check nothing and still
        // pass; this count catches that.
        QVERIFY(pages > 30);
    }

    // Covers both directions of "-": the commands that write a file send it to stdout, and those
    // that read a list take it from stdin.
    void dashIsTheStandardStream()
    {
        TestProgramFolder folder;
        folder.addEmployee("A01", "甲", "1234567893");
        folder.addEntry("2612210001", "00001", "A01", 36500, "薪資", "十二月");
        QTemporaryDir work;

        // The export and the bank file come out on stdout, byte for byte as
        // they would in a file; nothing named "-" is left anywhere.
        const CliResult exported = runCli(folder.path(), {"export-employees", "-"}, 0, {{}, work.path()});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.outBytes, AnsiText::encode(u"A01\t甲\t1234567893\r\n"_qs));

        // The same file is written once to disk and once to stdout. Both runs are given the same
        // date, so the day cannot make their bytes differ.
        const CliResult toFile = runCli(folder.path(), {"--date", "2026-12-21", "disk-file", "--current", "2612210001",
                                                        "--out", "salary", "--again"},
                                        0, {{}, work.path()});
        QCOMPARE(toFile.exitCode, 0);
        const CliResult toStdout = runCli(
            folder.path(), {"--date", "2026-12-21", "disk-file", "--current", "2612210001", "--out", "-", "--again"}, 0,
            {{}, work.path()});
        QCOMPARE(toStdout.exitCode, 0);
        QFile written(work.filePath("salary"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(toStdout.outBytes, written.readAll());
        QVERIFY(!QFile::exists(work.filePath("-")));

        // The record names the file by its absolute path, stdout by "-".
        const CliResult log = runCli(folder.path(), {"--json", "disk-log"});
        QCOMPARE(log.exitCode, 0);
        const QJsonArray rows = QJsonDocument::fromJson(log.outBytes).array();
        QCOMPARE(rows.size(), 2);
        // The log lists the newest first: row 0 is the later run to stdout, row 1 the one to
        // "salary".
        QCOMPARE(rows.at(0).toObject().value("target").toString(), QStringLiteral("-"));
        QCOMPARE(rows.at(1).toObject().value("target").toString(), QDir(work.path()).absoluteFilePath("salary"));
        // The day comes from --date and not from the machine's clock.
        QVERIFY(rows.at(1).toObject().value("written").toString().startsWith("2026-12-21T"));

        const CliResult pdf = runCli(folder.path(), {"register", "--current", "2612210001", "--pdf", "-"}, 0,
                                     {{}, work.path()});
        QCOMPARE(pdf.exitCode, 0);
        QVERIFY(pdf.outBytes.startsWith("%PDF"));
        QVERIFY(!QFile::exists(work.filePath("-")));

        // A list read from stdin: checked, then imported.
        const QByteArray list = AnsiText::encode(u"B01\t乙\t0510100001\r\nB02\t丙\t1234567890\r\n"_qs);
        // B01's account passes and B02's does not, so the check exits with 1 and its output starts
        // with B02's line number, 2.
        const CliResult checked = runCli(folder.path(), {"check-list", "-"}, 0, {list, {}});
        QCOMPARE(checked.exitCode, 1);
        QVERIFY2(checked.out.startsWith("2\tB02\t1234567890\t"), qPrintable(checked.out));
        // The list leaves out A01, whom file 2612210001 still pays, and such a removal needs
        // --force. B02 is taken in despite the account reported above.
        const CliResult imported = runCli(folder.path(), {"import-employees", "--force", "-"}, 0, {list, {}});
        QCOMPARE(imported.exitCode, 0);
        // The import replaces the whole list, so A01 is gone.
        QCOMPARE(runCli(folder.path(), {"employees"}).out, u"B01\t乙\t0510100001\nB02\t丙\t1234567890\n"_qs);
    }

    // Dates may be typed with slashes and without leading zeros, but come out as yyyy-mm-dd.
    void datesAreIsoInTextAndJson()
    {
        TestProgramFolder folder;
        folder.addEmployee("A01", "甲", "1234567893");
        folder.addEntry("0910200001", "00001", "A01", 100, "薪資", "十月");
        // The history number is built from the cut-off day, not from the file's own number:
        // 0910200001 cut off on 2009/10/5 becomes 0910050001.
        QCOMPARE(runCli(folder.path(), {"--date", "2009/10/5", "cut-off", "--force", "0910200001"}).exitCode, 0);
        QCOMPARE(runCli(folder.path(), {"history", "2009/10/1", "2009-10-31"}).out,
                 u"2009-10-05\t0910050001\t十月\t100\ntotal\t100\n"_qs);
        const QJsonArray files = QJsonDocument::fromJson(runCli(folder.path(), {"--json", "history-files"}).outBytes).array();
        QCOMPARE(files.at(0).toObject().value("date").toString(), QStringLiteral("2009-10-05"));
        const QJsonArray audit = QJsonDocument::fromJson(runCli(folder.path(), {"--json", "audit"}).outBytes).array();
        QVERIFY(!audit.isEmpty());
        const QString time = audit.last().toObject().value("time").toString();
        // Qt's ISO parser also takes a bare date, fractions of a second or a zone. The length of
        // 19 leaves just the form 2009-10-05T08:30:00.
        QVERIFY2(QDateTime::fromString(time, Qt::ISODate).isValid() && time.size() == 19, qPrintable(time));
    }
};

QTEST_GUILESS_MAIN(tst_CliConventions)
#include "tst_CliConventions.moc"
