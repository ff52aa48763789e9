/*
 * Checks the batch tool's groundwork: laying out a folder, checking account numbers, global
 * options, help and JSON output. Most tests start from an empty temporary directory and let the
 * tool's own init build what they need; the JSON test uses a seeded TestProgramFolder instead.
 * Output is mostly compared whole, so a changed tab, line end or message shows up here. The two
 * helpers at the top serve the test that a second init changes nothing.
 */
#include "CliRunner.h"
#include "TestProgramFolder.h"
#include "platform/AnsiText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened gives empty bytes, just as an empty file does, so compare the
// result with content that is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hashes the name and content of each file directly in the folder, sorted by name so that equal
// folders give equal digests. Subfolders and file times do not count.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        hash.addData(name.toUtf8());
        hash.addData(bytesOf(QDir(folder).filePath(name)));
    }
    return hash.result();
}
}

class tst_CliFoundation : public QObject {
    Q_OBJECT
private slots:
    void initLaysOutAFolderOnce()
    {
        QTemporaryDir dir;
        // "pay" does not exist yet, so init has to create the folder as well.
        const QString folder = dir.filePath("pay");
        CliResult first = runCli(folder, {"init"});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(QFile::exists(folder + "/template.mdb"));
        QVERIFY(QFile::exists(folder + "/ravarivo0.mdb"));
        // The registry is compared byte for byte: CRLF line ends, the company count, and a default
        // name in the ANSI encoding rather than UTF-8.
        QCOMPARE(bytesOf(folder + "/ravarivo.ini"),
                 QByteArray("[var]\r\ncomps=1\r\n[cmp0]\r\nname=") + AnsiText::encode(QStringLiteral("範例公司"))
                     + "\r\n");

        const CliResult companies = runCli(folder, {"companies"});
        QCOMPARE(companies.exitCode, 0);
        QCOMPARE(companies.out, QStringLiteral("0\t範例公司\n"));

        // A second init succeeds but must leave the files as they are, or running it again could
        // overwrite a company's data.
        const QByteArray before = folderDigest(folder);
        QCOMPARE(runCli(folder, {"init"}).exitCode, 0);
        QCOMPARE(folderDigest(folder), before);
    }

    void checkAccountReportsEachNumber()
    {
        QTemporaryDir dir;
        CliResult all = runCli(dir.path(), {"check-account", "1234567893", "0510100001"});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.out, QStringLiteral("1234567893\taccepted\n0510100001\taccepted\n"));
        // One refused number makes the whole call exit with 1, yet the accepted one is still
        // reported, in the order given.
        CliResult mixed = runCli(dir.path(), {"check-account", "1234567893", "1234567890"});
        QCOMPARE(mixed.exitCode, 1);
        QCOMPARE(mixed.out, QStringLiteral("1234567893\taccepted\n1234567890\trefused\n"));
    }

    void usageErrorsExitTwo()
    {
        QTemporaryDir dir;
        QCOMPARE(runCli(dir.path(), {"no-such-command"}).exitCode, 2);
        QCOMPARE(runCli(dir.path(), {"check-account"}).exitCode, 2);
        // Month 13 has the right form but is no date, and is caught as a usage error before the
        // missing registry could give code 1.
        QCOMPARE(runCli(dir.path(), {"--date", "2024-13-01", "companies"}).exitCode, 2);
        QCOMPARE(runCli(dir.path(), {"companies", "extra"}).exitCode, 2);
        // An empty folder (a script's unset variable) is not the clerk's default one.
        for (const QStringList& empty : {QStringList{"--folder="}, QStringList{"--folder", ""}}) {
            const CliResult result = runCli(dir.path(), empty + QStringList{"companies"});
            QCOMPARE(result.exitCode, 2);
            QVERIFY2(result.err.contains(u"--folder 要的是資料夾"_qs), qPrintable(result.err));
        }
    }

    // Rows of arguments with the expected exit code and a part of each stream. An empty part
    // matches everything, so it checks nothing.
    void usualConventions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");  // a part of stdout, or of stderr when empty
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "用法：ravarivo-cli" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "check-account NUMBER..." << "";
        QTest::newRow("a command's --help") << QStringList{"entries", "--help"} << 0
                                            << "用法：ravarivo-cli [全域選項] entries FILENO\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "ravarivo-cli 1." << "";
        QTest::newRow("bad global option") << QStringList{"--bogus", "companies"} << 2 << "" << "bogus";
        QTest::newRow("bad command option") << QStringList{"companies", "--bogus"} << 2 << "" << "--bogus";
        QTest::newRow("--opt=value") << QStringList{"--company=0", "companies"} << 0 << "0\t範例公司\n" << "";
        QTest::newRow("--header") << QStringList{"--header", "companies"} << 0 << "index\tname\n0\t範例公司\n"
                                  << "";
        // Column headings have no place in JSON, so the pair is refused rather than one option
        // being dropped.
        QTest::newRow("--header and --json") << QStringList{"--header", "--json", "companies"} << 2 << ""
                                             << "--header";
    }

    void usualConventions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Each row gets a fresh folder with one company at index 0, which the --company=0 row
        // picks.
        QCOMPARE(runCli(dir.path(), {"init", "--name=範例公司"}).exitCode, 0);
        const CliResult result = runCli(dir.path(), args);
        QCOMPARE(result.exitCode, code);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        // Success must leave stderr quite empty, which the contains check above cannot show.
        if (code == 0)
            QVERIFY(result.err.isEmpty());
    }

    // Has Python's parser read the output, so that the JSON is judged by something other than the
    // tool's own code.
    void jsonParsesWithPython()
    {
        TestProgramFolder folder;
        folder.addEmployee("E01", "甲", "1111111111");
        // A quote and a backslash in the name must be escaped in JSON and come back unchanged.
        folder.addEmployee("E02", "乙\"\\", "2222222222");
        // The new file gets an entry for each employee, so 00002 is E02's. Its number 0910200001
        // follows from the given date.
        QCOMPARE(runCli(folder.path(), {"--date", "2009-10-20", "new-file", "十月", "薪資"}).exitCode, 0);
        // 9999999999 is beyond 32 bits (at most 4294967295), so a narrower amount anywhere on the
        // way would show. The total equals it because E01's entry stays at 0.
        QCOMPARE(runCli(folder.path(), {"set-entry", "0910200001", "00002", "--amount", "9999999999"}).exitCode, 0);
        const CliResult entries = runCli(folder.path(), {"--json", "entries", "0910200001"});
        QCOMPARE(entries.exitCode, 0);

        QProcess python;
        python.start("python3", {"-c", "import json,sys; d=json.load(sys.stdin); "
                                       "print(d['total'], len(d['rows']), d['rows'][1]['name'], d['rows'][1]['amount'])"});
        python.write(entries.out.toUtf8());
        // json.load reads up to the end of its input, so without closing the channel Python would
        // wait on.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("9999999999 2 乙\"\\ 9999999999\n"));

        // A listing without figures is one array, an empty one when nothing is listed.
        QCOMPARE(runCli(folder.path(), {"--json", "files"}).out, "[\n{\"fileno\":\"0910200001\",\"description\":\"十月\",\"state\":\"draft\",\"written\":null}\n]\n");
        QCOMPARE(runCli(folder.path(), {"--json", "history-files"}).out, "[]\n");
    }

    // A folder without a registry is a refusal, code 1, and not a usage error, since the command
    // itself was typed correctly.
    void companiesWithoutRegistryIsRefused()
    {
        QTemporaryDir dir;
        const CliResult result = runCli(dir.path(), {"companies"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
    }
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(tst_CliFoundation)
#include "tst_CliFoundation.moc"
