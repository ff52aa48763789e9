/*
 * Runs the command line tool through runCli and checks the exit code, the tab-separated output and
 * the files it leaves behind. Each test works in a temporary folder of its own, so their order
 * does not matter. Exit code 0 stands for success, 1 for a refusal such as a bad account number,
 * and 2 for a call that is wrong in itself.
 */
#include "CliRunner.h"
#include "platform/AnsiText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened reads as empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hashes names as well as contents, in name order, so a renamed, added or altered file changes the
// digest while the listing order of the disk does not. Subfolders are left out.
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

class TestCliFoundation : public QObject {
    Q_OBJECT
private slots:
    void initLaysOutAFolderOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("pay");
        CliResult first = runCli(folder, {"init"});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(QFile::exists(folder + "/template.mdb"));
        QVERIFY(QFile::exists(folder + "/ravarivo0.mdb"));
        QCOMPARE(bytesOf(folder + "/ravarivo.ini"),
                 QByteArray("[var]\r\ncomps=1\r\n[cmp0]\r\nname=") + AnsiText::encode(QStringLiteral("範例公司"))
                     + "\r\n");

        const CliResult companies = runCli(folder, {"companies"});
        QCOMPARE(companies.exitCode, 0);
        QCOMPARE(companies.out, QStringLiteral("0\t範例公司\n"));

        // A second init succeeds but leaves the files as they were: the name "other" must not
        // replace the first one.
        const QByteArray before = folderDigest(folder);
        QCOMPARE(runCli(folder, {"init", "--name", "other"}).exitCode, 0);
        QCOMPARE(folderDigest(folder), before);
    }

    void checkAccountReportsEachNumber()
    {
        QTemporaryDir dir;
        CliResult all = runCli(dir.path(), {"check-account", "1234567893", "0510100001"});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.out, QStringLiteral("1234567893\taccepted\n0510100001\taccepted\n"));
        // One refused number turns the exit code to 1, yet both numbers still get their line, in
        // the order given.
        CliResult mixed = runCli(dir.path(), {"check-account", "1234567893", "1234567890"});
        QCOMPARE(mixed.exitCode, 1);
        QCOMPARE(mixed.out, QStringLiteral("1234567893\taccepted\n1234567890\trefused\n"));
    }

    void usageErrorsExitTwo()
    {
        QTemporaryDir dir;
        QCOMPARE(runCli(dir.path(), {"no-such-command"}).exitCode, 2);
        QCOMPARE(runCli(dir.path(), {"check-account"}).exitCode, 2);
        QCOMPARE(runCli(dir.path(), {"--date", "2024-13-01", "companies"}).exitCode, 2);
        QCOMPARE(runCli(dir.path(), {"companies", "extra"}).exitCode, 2);
    }

    void companiesWithoutRegistryIsRefused()
    {
        QTemporaryDir dir;
        const CliResult result = runCli(dir.path(), {"companies"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliFoundation)
#include "tst_cli_foundation.moc"
