// A folder whose sync fails after a change is told the same way by every
// command: a failure when the change was taken back, a warning beside the
// success when the change was made and stays. The sync is found in a traced
// run and made to fail in a second one.
#include "CliRunner.h"
#include "TestProgramFolder.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"
#include "settings/backupTexts.h"
#include "folder/CompanyRegistry.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

namespace {

// The fsyncs of a run, each with the path strace gives its descriptor.
QStringList fsyncsOf(const QStringList& args)
{
    const QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("fsync.trace"));
    QProcess traced;
    traced.start(QStringLiteral("strace"), QStringList{"-f", "-y", "-e", "trace=fsync", "-o", trace,
                                                       qEnvironmentVariable("RAVARIVO_CLI")} + args);
    traced.waitForFinished(60000);
    QFile log(trace);
    if (traced.exitCode() != 0 || !log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n').filter(QStringLiteral(" fsync("));
}

CliResult failingAt(const QStringList& args, int nth)
{
    QProcess failing;
    failing.start(QStringLiteral("strace"),
                  QStringList{"-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                              QStringLiteral("inject=fsync:error=EIO:when=%1").arg(nth),
                              qEnvironmentVariable("RAVARIVO_CLI")} + args);
    failing.waitForFinished(60000);
    return {failing.exitCode(), QString::fromUtf8(failing.readAllStandardOutput()),
            QString::fromUtf8(failing.readAllStandardError())};
}

QStringList backupsIn(const QString& folder)
{
    return QDir(folder + QStringLiteral("/backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class tst_FolderSyncFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is missing (bash scripts/setup.sh installs it)");
        if (TestServer::requested())
            QSKIP("the folder's own files: SQLite only");
    }

    void failedSyncIsAFailureOrAWarning_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("syncedFolder");  // % the program folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");          // the start of what stderr says
        QTest::addColumn<int>("companies");         // afterwards
        QTest::addColumn<int>("backups");           // folders in backup/ afterwards
        // The registry and its audit row are in place and synced; only the
        // end of the change's plan is not.
        QTest::newRow("set-company, the end of its change")
            << QStringList{"set-company", "0", "--name", "新名"} << "%" << 0
            << FileTexts::changeNotSynced.section(u'%', 0, 0) << 1 << 0;
        // The change's files are synced; only the end of its plan is not.
        QTest::newRow("add-company, the end of its change") << QStringList{"add-company", "--name", "乙"} << "%" << 0
                                                            << FileTexts::changeNotSynced.section(u'%', 0, 0) << 2 << 0;
        // The backup is complete but may not last: it is removed, not
        // offered, and the disk's failure exits as one.
        QTest::newRow("backup, its last sync") << QStringList{"backup"} << "%/backup" << 3
                                               << BackupTexts::notSynced.section(u'%', 0, 0) << 1 << 0;
    }

    void failedSyncIsAFailureOrAWarning()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, syncedFolder);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        QFETCH(int, companies);
        QFETCH(int, backups);
        // The traced run makes its change in a folder of its own, laid out the same.
        const TestProgramFolder traced;
        const QStringList fsyncs = fsyncsOf(QStringList{"--folder", traced.path()} + args);
        const QString target = u'<' + syncedFolder.replace(u'%', traced.path()) + u'>';
        int last = 0;
        for (int i = 0; i < fsyncs.size(); ++i) {
            if (fsyncs.at(i).contains(target))
                last = i + 1;
        }
        QVERIFY2(last > 0, qPrintable(fsyncs.join(u'\n')));
        const TestProgramFolder folder;
        const QStringList run = QStringList{"--folder", folder.path()} + args;

        const CliResult result = failingAt(run, last);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(told), qPrintable(result.err));
        QVERIFY2(result.err.contains(WholeFile::reason(EIO)), qPrintable(result.err));
        QCOMPARE(CompanyRegistry(folder.path()).count(), companies);
        QCOMPARE(CompanyRegistry(folder.path()).company(0).name,
                 args.contains(QStringLiteral("新名")) ? QStringLiteral("新名") : QStringLiteral("測試公司"));
        QCOMPARE(backupsIn(folder.path()).size(), backups);
    }

    // A backup a kill left half made is gone at the next start of either
    // program, whichever command it runs.
    void unfinishedBackupIsRemovedAtTheNextStart()
    {
        TestProgramFolder folder;
        QCOMPARE(runCli(folder.path(), {"backup"}).exitCode, 0);
        const QStringList made = backupsIn(folder.path());
        const QString part = folder.path() + QStringLiteral("/backup/20261221-101010.part");
        QVERIFY(QDir().mkpath(part));
        QFile half(part + QStringLiteral("/ravarivo0.mdb"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write("half a copy");
        half.close();

        QCOMPARE(runCli(folder.path(), {"companies"}).exitCode, 0);
        QCOMPARE(backupsIn(folder.path()), made);
    }
};

QTEST_GUILESS_MAIN(tst_FolderSyncFailures)
#include "tst_FolderSyncFailures.moc"
