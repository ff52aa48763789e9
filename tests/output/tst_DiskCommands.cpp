#include "CliRunner.h"
#include "DiskFixture.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "output/DiskRecord.h"
#include "output/diskTexts.h"
#include "platform/AnsiText.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/fileTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Whether some process holds the lock file at path.
bool heldByAnother(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Holds a bank file's write at its record, the files already in place: on
// a server a trigger waits for the test's lock; on SQLite the test's read
// keeps the writer's commit waiting (for the connection's busy time).
class RecordHold {
public:
    explicit RecordHold(const TestProgramFolder& folder) : m_connection(folder.strConn()), m_server(folder.onServer())
    {
        if (!m_server) {
            Sql::exec(m_connection.db(), u"BEGIN"_qs);
            Sql::scalar(m_connection.db(), u"SELECT count(*) FROM diskfile_log"_qs);
            return;
        }
        Sql::exec(m_connection.db(), u"SELECT pg_advisory_lock(4242)"_qs);
        Sql::exec(m_connection.db(), u"CREATE FUNCTION wait_for_test() RETURNS trigger AS $$ BEGIN "
                                     "PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); "
                                     "RETURN NEW; END $$ LANGUAGE plpgsql"_qs);
        Sql::exec(m_connection.db(), u"CREATE TRIGGER wait_for_test BEFORE INSERT ON diskfile_log "
                                     "FOR EACH ROW EXECUTE FUNCTION wait_for_test()"_qs);
    }

    // The writer has come to its record (on SQLite: its bank file is in place).
    bool reached(const QString& target)
    {
        if (!m_server)
            return QFileInfo::exists(target);
        return Sql::scalar(m_connection.db(), u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                              "AND objid = 4242 AND NOT granted"_qs)
                   .toLongLong()
            == 1;
    }

    // Lets go; on a server the trigger goes once the killed writer's
    // transaction has ended.
    void release()
    {
        if (!m_server) {
            Sql::exec(m_connection.db(), u"ROLLBACK"_qs);
            return;
        }
        Sql::exec(m_connection.db(), u"SELECT pg_advisory_unlock(4242)"_qs);
        Sql::exec(m_connection.db(), u"DROP TRIGGER wait_for_test ON diskfile_log"_qs);
        Sql::exec(m_connection.db(), u"DROP FUNCTION wait_for_test()"_qs);
    }

private:
    Connection m_connection;
    bool m_server;
};

// A second clerk's program folder on the same company: on a server a copy
// of the folder's registry (its own folder lock, the same schema); on
// SQLite the company is one file, so the clerk shares the folder.
class SecondClerk {
public:
    explicit SecondClerk(const TestProgramFolder& folder) : m_path(folder.path())
    {
        if (!folder.onServer())
            return;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::copy(folder.file(name), m_dir.filePath(name));
        m_path = m_dir.path();
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QProcess* startCli(const QString& folder, const QStringList& args)
{
    auto* process = new QProcess;
    process->start(qEnvironmentVariable("RAVARIVO_CLI"), QStringList{u"--folder"_qs, folder, u"--date"_qs,
                                                                     u"2009-10-20"_qs} + args);
    return process;
}

bool finished(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(600000);
}

// A current file of one entry for E01 for each (file number, amount), in
// one statement: a round trip per row is slow on a server.
void addOneEntryFiles(const TestProgramFolder& folder, const QList<std::pair<QString, int>>& files)
{
    QStringList rows;
    QVariantList values;
    for (const auto& [fileno, amount] : files) {
        rows << u"('00001', 'E01', ?, 'm', ?, 'd')"_qs;
        values << amount << fileno;
    }
    folder.exec(u"INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) VALUES "_qs
                    + rows.join(u", "_qs),
                values);
}

QString numbered(int n)
{
    return u"09102%1"_qs.arg(n, 5, 10, QChar(u'0'));
}

} // namespace

class tst_DiskCommands : public QObject {
    Q_OBJECT

private:
    TestProgramFolder* folder = nullptr;
    QTemporaryDir* out = nullptr;

    QString target() const { return out->filePath(u"salary"_qs); }

private slots:
    void init()
    {
        folder = new TestProgramFolder;
        out = new QTemporaryDir;
        folder->addEmployee(u"E01"_qs, u"王小明"_qs, u"1234567893"_qs);
        folder->addEntry(u"0910200001"_qs, u"00001"_qs, u"E01"_qs, 36500, u"十月薪資"_qs);
        folder->addEntry(u"0910200001"_qs, u"00002"_qs, u"E01"_qs, 0, {});
        folder->addHistory({{.date = u"2009-10-20"_qs, .fileno = u"0910200001"_qs, .seqno = u"00001"_qs,
                             .id = u"E01"_qs, .acno = u"9876543217"_qs, .amt = 700, .memo = QVariant(),
                             .description = u"十月份薪資"_qs}});
    }

    void cleanup()
    {
        delete out;
        delete folder;
    }

    void writesTheFileOfEitherTable_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("printed");
        QTest::newRow("current") << u"--current"_qs
                                 << diskLine("1234567893", "0000036500", AnsiText::encode(u"十月薪資"_qs))
                                 << u"records\t1\ntotal\t36500\n"_qs;
        QTest::newRow("history") << u"--history"_qs << diskLine("9876543217", "0000000700", "")
                                 << u"records\t1\ntotal\t700\n"_qs;
    }

    void writesTheFileOfEitherTable()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, expected);
        QFETCH(QString, printed);
        const CliResult result = runCli(folder->path(), {u"disk-file"_qs, mode, u"0910200001"_qs, u"--out"_qs, target()});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, printed);
        QCOMPARE(fileBytes(target()), expected);
    }

    void existingFileNeedsOverwrite()
    {
        writeBytes(target(), "old\r\n");
        const QStringList args{u"disk-file"_qs, u"--current"_qs, u"0910200001"_qs, u"--out"_qs, target()};
        const CliResult refused = runCli(folder->path(), args);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(), DiskTexts::kOverwrite);
        QCOMPARE(fileBytes(target()), QByteArray("old\r\n"));

        QCOMPARE(runCli(folder->path(), args + QStringList{u"--overwrite"_qs}).exitCode, 0);
        QCOMPARE(fileBytes(target()).size(), 61);
    }

    // The same run again is refused unless --again is given, whatever else
    // is chosen with it. disk-log lists every write, newest first, with the
    // bytes' SHA-256 and the kept copy.
    void writingAgainNeedsAgainAndEveryWriteIsListed()
    {
        const QString second = out->filePath(u"second"_qs);
        folder->addEntry(u"0910200002"_qs, u"00001"_qs, u"E01"_qs, 0, {});  // a file with nothing to pay
        const QStringList dated{u"--date"_qs, u"2009-10-20"_qs, u"disk-file"_qs};
        QCOMPARE(runCli(folder->path(), dated + QStringList{u"--current"_qs, u"0910200001"_qs, u"--out"_qs, target()})
                     .exitCode,
                 0);
        // Over the same target, writing again is the refusal named, not overwriting.
        const CliResult both = runCli(folder->path(), dated + QStringList{u"--current"_qs, u"0910200001"_qs,
                                                                          u"--out"_qs, target()});
        QCOMPARE(both.err.trimmed(), DiskTexts::kAgainRefused.arg(DiskTexts::kSameRun.arg(u"0910200001"_qs, u"2009/10/20"_qs)));
        const QStringList again{u"--current"_qs, u"0910200002"_qs, u"0910200001"_qs, u"--out"_qs, second};
        const CliResult refused = runCli(folder->path(), dated + again);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(), DiskTexts::kAgainRefused.arg(DiskTexts::kSameRun.arg(u"0910200001"_qs, u"2009/10/20"_qs)));
        QVERIFY(!QFileInfo::exists(second));
        // The review against the last bank file is confirmed: the resend rule is asked here.
        QCOMPARE(runCli(folder->path(), dated + again + QStringList{u"--again"_qs, u"--reviewed"_qs}).exitCode, 0);
        QCOMPARE(runCli(folder->path(), dated + QStringList{u"--history"_qs, u"0910200001"_qs, u"--out"_qs,
                                                             out->filePath(u"history"_qs), u"--reviewed"_qs})
                     .exitCode,
                 0);

        const CliResult log = runCli(folder->path(), {u"disk-log"_qs});
        QCOMPARE(log.exitCode, 0);
        const QStringList lines = log.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const auto fields = [&](int line) { return lines.at(line).split(u'\t'); };
        QCOMPARE(fields(0).mid(1, 4), QStringList({u"history"_qs, u"0910200001"_qs, u"1"_qs, u"700"_qs}));
        QCOMPARE(fields(1).mid(1, 4), QStringList({u"current"_qs, u"0910200002,0910200001"_qs, u"1"_qs, u"36500"_qs}));
        QCOMPARE(fields(2).mid(1, 4), QStringList({u"current"_qs, u"0910200001"_qs, u"1"_qs, u"36500"_qs}));
        const QStringList targets{out->filePath(u"history"_qs), second, target()};
        for (int line = 0; line < 3; ++line) {
            QVERIFY(fields(line).at(0).startsWith(u"2009-10-20T"_qs));
            const QByteArray bytes = fileBytes(targets.at(line));
            QCOMPARE(fields(line).at(5),
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
            QCOMPARE(fields(line).at(6), targets.at(line));
            QVERIFY(fields(line).at(7).startsWith(keptCopiesFolder(*folder) + u"/20091020-"_qs));
            QCOMPARE(fileBytes(fields(line).at(7)), bytes);
        }
    }

    // A company file from before the record is brought up to date when it
    // is opened, and then records and keeps what it writes like a new one.
    void olderCompanyFileIsBroughtUpToDateAndRecordsItsWrites()
    {
        folder->exec(u"DROP TABLE diskfile_log"_qs);
        const QStringList args{u"disk-file"_qs, u"--current"_qs, u"0910200001"_qs, u"--out"_qs, target(),
                               u"--overwrite"_qs};
        QCOMPARE(runCli(folder->path(), args).exitCode, 0);
        QCOMPARE(fileBytes(target()).size(), 61);
        QCOMPARE(filesIn(keptCopiesFolder(*folder)).size(), 1);
        // The same run again is the question before paying twice.
        QCOMPARE(runCli(folder->path(), args).exitCode, 1);
        const CliResult log = runCli(folder->path(), {u"disk-log"_qs});
        QCOMPARE(log.exitCode, 0);
        QCOMPARE(log.out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
    }

    // A bank file without its record loses the question before paying twice.
    void aRecordThatCannotBeWrittenFailsAndKeepsTheOldFile()
    {
        folder->execInOne({u"DROP TABLE diskfile_log"_qs,
                           u"CREATE TABLE diskfile_log (dl_id INTEGER CHECK (dl_id < 0), dl_written TEXT, dl_mode TEXT, "
                           "dl_filenos TEXT, dl_target TEXT, dl_records INTEGER, dl_total INTEGER, dl_sha256 TEXT, "
                           "dl_copy TEXT)"_qs});
        writeBytes(target(), "old\r\n");
        const CliResult result = runCli(folder->path(), {u"disk-file"_qs, u"--current"_qs, u"0910200001"_qs,
                                                         u"--out"_qs, target(), u"--overwrite"_qs});
        QCOMPARE(result.exitCode, 3);  // the database's failure, not a rule's refusal
        QVERIFY2(result.err.startsWith(DiskTexts::kNotRecorded.section(u'\n', 0, 0)), qPrintable(result.err));
        QVERIFY2(result.err.contains(u"CHECK"_qs, Qt::CaseInsensitive), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QCOMPARE(fileBytes(target()), QByteArray("old\r\n"));
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
        QCOMPARE(filesIn(keptCopiesFolder(*folder)), QStringList());
    }

    // The plan and the lock of a bank file being written are the program
    // folder's, on a server too (nothing in the working folder); a kill at
    // the record leaves the plan, and the next start finishes it in the
    // company it was written for: the record, the bank file and its copy,
    // waiting while the server cannot be reached.
    void aWriteKilledAtItsRecordIsFinishedAtTheNextStart()
    {
        const QTemporaryDir working;
        const QString testFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        RecordHold hold(*folder);
        QProcess writer;
        writer.start(qEnvironmentVariable("RAVARIVO_CLI"),
                     {u"--folder"_qs, folder->path(), u"--date"_qs, u"2009-10-20"_qs, u"disk-file"_qs,
                      u"--current"_qs, u"0910200001"_qs, u"--out"_qs, target()});
        QVERIFY(writer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(hold.reached(target()) || writer.state() == QProcess::NotRunning, 20000);
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        QVERIFY(FileChange::pending(folder->path()));
        QVERIFY(heldByAnother(folder->file(FolderLock::fileName())));
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        writer.kill();
        QVERIFY(writer.waitForFinished());
        hold.release();
        QVERIFY(QDir::setCurrent(testFolder));
        const QByteArray bytes = diskLine("1234567893", "0000036500", AnsiText::encode(u"十月薪資"_qs));

        if (folder->onServer()) {
            // A start that cannot reach the server keeps everything for the next.
            QTemporaryDir noServer;
            QFile services(noServer.filePath(u"pg_service.conf"_qs));
            QVERIFY(services.open(QIODevice::WriteOnly));
            services.write("[" + folder->service().toUtf8() + "]\nhost=" + QFile::encodeName(noServer.path())
                           + "\nport=1\ndbname=none\n");
            services.close();
            QProcess unreachable;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"PGSERVICEFILE"_qs, services.fileName());
            unreachable.setProcessEnvironment(environment);
            unreachable.start(qEnvironmentVariable("RAVARIVO_CLI"), {u"--folder"_qs, folder->path(), u"disk-log"_qs});
            QVERIFY(unreachable.waitForFinished());
            const QString err = QString::fromUtf8(unreachable.readAllStandardError());
            QCOMPARE(unreachable.exitCode(), 1);
            QVERIFY2(err.startsWith(DiskTexts::kRecordWaitsForServer.section(u'%', 0, 0)), qPrintable(err));
            QVERIFY(FileChange::pending(folder->path()));
            QCOMPARE(fileBytes(target()), bytes);
        }

        const CliResult log = runCli(folder->path(), {u"disk-log"_qs});
        QCOMPARE(log.err, QString());
        const QStringList lines = log.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.at(0).split(u'\t');
        QCOMPARE(fileBytes(target()), bytes);
        QCOMPARE(fields.mid(1, 4), QStringList({u"current"_qs, u"0910200001"_qs, u"1"_qs, u"36500"_qs}));
        QCOMPARE(fields.at(5), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(fields.at(6), target());
        QCOMPARE(QFileInfo(fields.at(7)).path(), keptCopiesFolder(*folder));
        QCOMPARE(fileBytes(fields.at(7)), bytes);
        QVERIFY(!FileChange::pending(folder->path()));
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
        QString runLog;
        for (const QString& name : QDir(folder->path()).entryList({u"*.log"_qs}, QDir::Files))
            runLog += AnsiText::decode(folder->readBytes(name));
        QVERIFY2(runLog.contains(FileTexts::logChangeFinished), qPrintable(runLog));
    }

    // The resend rule as the batch tool gives it: the first bank file on
    // 2009-10-20, then another days later, refused unless --again.
    void resendRuleThroughTheBatchTool_data()
    {
        QTest::addColumn<QString>("second");  // the file written the second time
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("refusal");  // empty: written
        const QString sameRun = DiskTexts::kSameRun.arg(u"0910200001"_qs, u"2009/10/20"_qs);
        QTest::newRow("monthly, unchanged") << u"0910200003"_qs << u"2009-11-18"_qs << QString();
        QTest::newRow("semi-monthly, unchanged") << u"0910200003"_qs << u"2009-11-04"_qs << QString();
        QTest::newRow("the same run, the same day") << u"0910200001"_qs << u"2009-10-20"_qs << sameRun;
        QTest::newRow("the same run, 5 days later") << u"0910200001"_qs << u"2009-10-25"_qs << sameRun;
        QTest::newRow("a new run, same content, 3 days later")
            << u"0910200003"_qs << u"2009-10-23"_qs << DiskTexts::kSameBytes.arg(u"2009/10/20"_qs);
        QTest::newRow("a bonus, 3 days later") << u"0910200004"_qs << u"2009-10-23"_qs << QString();
    }

    void resendRuleThroughTheBatchTool()
    {
        QFETCH(QString, second);
        QFETCH(QString, day);
        QFETCH(QString, refusal);
        folder->addEntry(u"0910200003"_qs, u"00001"_qs, u"E01"_qs, 36500, u"十月薪資"_qs);
        folder->addEntry(u"0910200004"_qs, u"00001"_qs, u"E01"_qs, 8000, u"獎金"_qs);
        const QStringList first{u"--date"_qs, u"2009-10-20"_qs, u"disk-file"_qs, u"--current"_qs, u"0910200001"_qs,
                                u"--out"_qs, target()};
        QCOMPARE(runCli(folder->path(), first).exitCode, 0);
        // The review against the last bank file is confirmed: the resend rule is asked here.
        const QStringList again{u"--date"_qs, day, u"disk-file"_qs, u"--current"_qs, second, u"--out"_qs,
                                out->filePath(u"second"_qs), u"--reviewed"_qs};
        const CliResult result = runCli(folder->path(), again);
        QCOMPARE(result.err.trimmed(), refusal.isEmpty() ? QString() : DiskTexts::kAgainRefused.arg(refusal));
        QCOMPARE(result.exitCode, refusal.isEmpty() ? 0 : 1);
        QCOMPARE(QFileInfo::exists(out->filePath(u"second"_qs)), refusal.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(runCli(folder->path(), again + QStringList{u"--again"_qs}).exitCode, 0);
    }

    // Two clerks write, at one moment, two bank files of other files that
    // pay the same accounts the same amounts: one is written, the other
    // refused for --again, in every pair.
    void twoClerksAtOnceNeverBothPayUnasked()
    {
        constexpr int kPairs = 50;
        const SecondClerk second(*folder);
        QList<std::pair<QString, int>> files;
        for (int pair = 0; pair < kPairs; ++pair) {
            for (int clerk = 0; clerk < 2; ++clerk)
                files << std::pair(numbered(pair * 2 + clerk + 100), 1000 + pair);
        }
        addOneEntryFiles(*folder, files);
        int bothWritten = 0, oneWritten = 0;
        for (int pair = 0; pair < kPairs; ++pair) {
            QList<QProcess*> clerks;
            for (int clerk = 0; clerk < 2; ++clerk) {
                clerks << startCli(clerk == 0 ? folder->path() : second.path(),
                                   {u"disk-file"_qs, u"--current"_qs, numbered(pair * 2 + clerk + 100), u"--out"_qs,
                                    out->filePath(u"%1-%2"_qs.arg(pair).arg(clerk))});
            }
            int written = 0;
            for (QProcess* clerk : clerks) {
                QVERIFY(finished(*clerk));
                const QString err = QString::fromUtf8(clerk->readAllStandardError()).trimmed();
                if (clerk->exitCode() == 0)
                    ++written;
                else
                    QVERIFY2(err.endsWith(DiskTexts::kAgainRefused.section(u'；', 1)), qPrintable(err));
                delete clerk;
            }
            bothWritten += written == 2;
            oneWritten += written == 1;
        }
        QCOMPARE(bothWritten, 0);
        QCOMPARE(oneWritten, kPairs);
        const CliResult log = runCli(folder->path(), {u"disk-log"_qs});
        QCOMPARE(log.out.count(u'\n'), kPairs);
    }

    // A clerk cuts a file off while another writes its bank file: the bank
    // file is written whole before the cut-off, or refused; never empty.
    void aCutOffRacingABankFileNeverLeavesItEmpty()
    {
        constexpr int kRuns = 50;
        const SecondClerk second(*folder);
        QList<std::pair<QString, int>> files;
        for (int run = 0; run < kRuns; ++run)
            files << std::pair(numbered(run + 300), 2000 + run);
        addOneEntryFiles(*folder, files);
        int written = 0;
        for (int run = 0; run < kRuns; ++run) {
            const QString fileno = numbered(run + 300);
            const QString bankFile = out->filePath(u"run%1"_qs.arg(run));
            // Each starts first in turn.
            const QStringList cutOffArgs{u"cut-off"_qs, fileno};
            const QStringList writerArgs{u"disk-file"_qs, u"--current"_qs, fileno, u"--out"_qs, bankFile};
            QProcess* cutOff = run % 2 ? nullptr : startCli(second.path(), cutOffArgs);
            QProcess* writer = startCli(folder->path(), writerArgs);
            if (!cutOff)
                cutOff = startCli(second.path(), cutOffArgs);
            QVERIFY(finished(*cutOff) && finished(*writer));
            if (writer->exitCode() == 0) {
                ++written;
                QCOMPARE(fileBytes(bankFile).size(), qsizetype(DiskRecord::kLineBytes));
            } else {
                QCOMPARE(writer->exitCode(), 1);
                QVERIFY(!QFileInfo::exists(bankFile));
            }
            delete cutOff;
            delete writer;
        }
        qInfo("bank files written before the cut-off: %d of %d", written, kRuns);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << QStringList{u"--current"_qs, u"0910200001"_qs, u"--out"_qs, u"NOFOLDER"_qs}
                                        << 1 << DiskTexts::kPathNotFound;
        QTest::newRow("no mode") << QStringList{u"0910200001"_qs, u"--out"_qs, u"OUT"_qs} << 2 << QString();
        QTest::newRow("both modes") << QStringList{u"--current"_qs, u"--history"_qs, u"0910200001"_qs, u"--out"_qs,
                                                   u"OUT"_qs}
                                    << 2 << QString();
        QTest::newRow("no key") << QStringList{u"--current"_qs, u"--out"_qs, u"OUT"_qs} << 2 << QString();
        QTest::newRow("no target") << QStringList{u"--current"_qs, u"0910200001"_qs} << 2 << QString();
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        args.replaceInStrings(u"NOFOLDER"_qs, out->filePath(u"missing/salary"_qs));
        args.replaceInStrings(u"OUT"_qs, target());
        const CliResult result = runCli(folder->path(), QStringList{u"disk-file"_qs} + args);
        QCOMPARE(result.exitCode, exitCode);
        if (!message.isEmpty())
            QCOMPARE(result.err.trimmed(), message);
        QCOMPARE(filesIn(out->path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_DiskCommands)
#include "tst_DiskCommands.moc"
