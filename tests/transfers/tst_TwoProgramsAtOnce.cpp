// Several programs on one company at once: writers wait their turn instead
// of failing, numbers stay unique, and a lock held too long changes nothing.
#include "CliRunner.h"
#include "transfers/FileView.h"
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "db/texts.h"
#include "platform/Clock.h"
#include "shell/frmMain.h"
#include "transfers/frmDesrc.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <limits>
#include <memory>
#include <thread>

namespace {

QProcess* startCli(const QString& folder, const QStringList& args)
{
    auto* process = new QProcess;
    process->start(qEnvironmentVariable("RAVARIVO_CLI"),
                   QStringList{"--folder", folder, "--date", "2009-10-20"} + args);
    return process;
}

// Another program holding the company's write lock, on a thread of its
// own so that this one can go on and wait for it: for a while, or until
// the holder goes out of scope.
class LockHolder {
public:
    LockHolder(const QString& databasePath, int milliseconds = std::numeric_limits<int>::max())
        : m_thread([this, databasePath, milliseconds] {
              {
                  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lock-holder");
                  db.setDatabaseName(databasePath);
                  db.open();
                  QSqlQuery(db).exec("BEGIN IMMEDIATE");
                  m_taken.release();
                  m_released.tryAcquire(1, milliseconds);
                  QSqlQuery(db).exec("ROLLBACK");
                  db.close();
              }
              QSqlDatabase::removeDatabase("lock-holder");
          })
    {
        m_taken.acquire();
    }
    ~LockHolder()
    {
        release();
        m_thread.join();
    }
    void release() { m_released.release(); }

private:
    QSemaphore m_taken, m_released;
    std::thread m_thread;
};

// A program started with QProcess has finished: also when this one's
// events already saw it end (then waitForFinished answers false). The limit
// is only there to stop a test that hangs, far beyond a loaded machine.
bool finished(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(600000);
}

// One clerk's run of batch-tool calls in a random order: new files, copies
// of a history file and cut-offs of its own copies, with what each call said.
struct ClerkRun {
    QStringList created;   // every new or copied file's number, as printed
    QStringList cutOff;    // the current numbers it cut off
    QStringList history;   // the history numbers those cut-offs printed
    QStringList failures;

    void run(const QString& folder, quint32 seed, int newFiles, int copies, int cutOffs)
    {
        QRandomGenerator random(seed);
        QStringList open;  // own copies not yet cut off
        auto call = [&](const QStringList& args) {
            const CliResult result = runCli(folder, QStringList{"--date", "2009-10-20"} + args);
            if (result.exitCode != 0 || !result.err.isEmpty())
                failures << args.join(' ') + ": " + result.err;
            return result.out.trimmed();
        };
        while (newFiles + copies + cutOffs > 0) {
            const int pick = int(random.bounded(newFiles + copies + cutOffs));
            if (pick < newFiles) {
                --newFiles;
                created << call({"new-file", "新檔", "薪資"});
            } else if (pick < newFiles + copies || open.isEmpty()) {
                if (copies == 0)
                    continue;  // a cut-off waits for a copy of its own
                --copies;
                created << call({"copy-file", "--history", "0910190001", "--desc", "複製"});
                open << created.back();
            } else {
                --cutOffs;
                const QString fileno = open.takeAt(int(random.bounded(open.size())));
                cutOff << fileno;
                history << call({"cut-off", "--force", fileno});
            }
        }
    }
};

} // namespace

class tst_TwoProgramsAtOnce : public QObject {
    Q_OBJECT

private slots:
    void twentyNewFilesAtOnceAllGetTheirOwnNumber()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 20; ++i)
            runs.emplace_back(startCli(f.folder.path(), {"new-file", QString("檔%1").arg(i), "薪資"}));
        QStringList numbers;
        for (auto& run : runs) {
            QVERIFY(finished(*run));
            QCOMPARE(run->exitCode(), 0);
            QCOMPARE(QString::fromUtf8(run->readAllStandardError()), "");
            numbers << QString::fromUtf8(run->readAllStandardOutput()).trimmed();
        }
        numbers.sort();
        QStringList expected;
        for (int i = 1; i <= 20; ++i)
            expected << QString("091020%1").arg(i, 4, 10, QChar('0'));
        QCOMPARE(numbers, expected);
        QCOMPARE(f.rows("SELECT count(*), count(DISTINCT mf_fileno) FROM mfile"), QStringList{"40|20"});
    }

    // Many clerks adding to one file at once: every entry gets a number of
    // its own and nobody is turned away.
    void sixteenClerksAddingToOneFileAtOnceAllSucceed()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 0, "m", "十月");
        constexpr int clerks = 16, rounds = 8;
        std::vector<QStringList> numbers(clerks), failures(clerks);
        std::vector<std::thread> threads;
        for (int i = 0; i < clerks; ++i)
            threads.emplace_back([&, i] {
                for (int round = 0; round < rounds; ++round) {
                    const CliResult result = runCli(f.folder.path(), {"add-entry", "0910200001", "E01",
                                                                      QString::number(100 + i), "m"});
                    if (result.exitCode != 0 || !result.err.isEmpty())
                        failures[i] << result.err;
                    numbers[i] << result.out.trimmed();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        QStringList all;
        for (int i = 0; i < clerks; ++i) {
            QCOMPARE(failures[i], QStringList());
            all += numbers[i];
        }
        all.sort();
        QStringList expected;
        for (int n = 2; n <= clerks * rounds + 1; ++n)
            expected << QString("%1").arg(n, 5, 10, QChar('0'));
        QCOMPARE(all, expected);
        QCOMPARE(f.rows("SELECT count(*), count(DISTINCT mf_seqno), sum(mf_amt) FROM mfile"),
                 QStringList{QString("%1|%1|%2").arg(clerks * rounds + 1).arg(rounds * (100 * clerks + clerks * (clerks - 1) / 2))});
    }

    // Each cut-off closes exactly one whole copy under a number of its own,
    // and every file the clerks made is either still open or in history.
    void clerksCreatingCopyingAndCuttingOffAtOnceNeverMergeFiles()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        f.folder.addEmployee("E03", "丙", "3333333333");
        f.folder.addHistory({{"2009-10-19", "0910190001", "00001", "E01", "甲", "1111111111", 100, "m", "九月"},
                             {"2009-10-19", "0910190001", "00002", "E02", "乙", "2222222222", 200, "m", "九月"},
                             {"2009-10-19", "0910190001", "00003", "E03", "丙", "3333333333", 300, "m", "九月"}});
        // An office's server takes more clerks at once than a folder on a desk.
        const int clerks = f.folder.onServer() ? 8 : 4;
        constexpr int newFiles = 25, copies = 10, cutOffs = 10;
        std::vector<ClerkRun> runs(clerks);
        std::vector<std::thread> threads;
        for (int i = 0; i < clerks; ++i)
            threads.emplace_back([&, i] { runs[i].run(f.folder.path(), 1600 + i, newFiles, copies, cutOffs); });
        for (std::thread& thread : threads)
            thread.join();

        QStringList stillOpen, history;
        for (const ClerkRun& run : runs) {
            QCOMPARE(run.failures, QStringList());
            QCOMPARE(run.created.size(), newFiles + copies);
            QStringList open = run.created;
            for (const QString& fileno : run.cutOff)
                QVERIFY(open.removeOne(fileno));
            stillOpen += open;
            history += run.history;
        }
        // A current number comes free at its cut-off and may be drawn again,
        // but never while its file is open.
        stillOpen.sort();
        QCOMPARE(QSet<QString>(stillOpen.begin(), stillOpen.end()).size(), stillOpen.size());
        QCOMPARE(f.rows("SELECT DISTINCT mf_fileno FROM mfile ORDER BY mf_fileno"), stillOpen);
        QCOMPARE(f.rows("SELECT count(*), sum(mf_amt) FROM mfile"),
                 QStringList{QString("%1|%2").arg(stillOpen.size() * 3).arg((clerks * (copies - cutOffs)) * 600)});

        history.sort();
        QCOMPARE(history.size(), clerks * cutOffs);
        QCOMPARE(QSet<QString>(history.begin(), history.end()).size(), history.size());
        QCOMPARE(f.rows("SELECT DISTINCT hf_fileno FROM hfile WHERE hf_date = '2009-10-20' ORDER BY hf_fileno"),
                 history);
        // Every history file holds one copy's three entries, none more, and
        // the day's history holds every copy that was cut off.
        QCOMPARE(f.rows("SELECT DISTINCT count(*) || '|' || sum(hf_amt) FROM hfile GROUP BY hf_fileno"),
                 QStringList{"3|600"});
        QCOMPARE(f.rows("SELECT count(*) || '|' || sum(hf_amt) FROM hfile WHERE hf_date = '2009-10-20'"),
                 QStringList{QString("%1|%2").arg(clerks * cutOffs * 3).arg(clerks * cutOffs * 600)});
    }

    void windowCreatesAFileWhileTheBatchToolCutsAnotherOff()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 1500, "m", "十月");
        FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
        ScriptedPrompts prompts;
        frmMain w{f.folder.path()};
        startMainWindow(w, clock);

        // Both wait behind the lock and then go one after the other; the
        // window says it is waiting, and the lock goes once it has.
        std::unique_ptr<QProcess> cutOff;
        QStringList shown;
        {
            LockHolder other(f.folder.databasePath(), f.folder.onServer() ? 1500 : std::numeric_limits<int>::max());
            connect(w.StatusBar1(), &QStatusBar::messageChanged, this, [&](const QString& message) {
                shown << message;
                if (message == DbTexts::waitingForOthers)
                    other.release();
            });
            cutOff.reset(startCli(f.folder.path(), {"cut-off", "--force", "0910200001"}));
            QVERIFY(cutOff->waitForStarted());
            onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) { QTest::mouseClick(d.cmdAdd, Qt::LeftButton); });
            onNextDialog<frmDesrc>(prompts, [](frmDesrc& d) {
                d.txtDesrc->insert("獎金");
                d.txtMemo->insert("獎金");
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            });
            w.tbr_ButtonClick(QStringLiteral("file"));
        }
        QVERIFY(finished(*cutOff));
        QCoreApplication::processEvents();
        if (!f.folder.onServer()) {
            QCOMPARE(shown.value(0), DbTexts::waitingForOthers);
            QCOMPARE(shown.last(), QString());
        }
        QCOMPARE(w.StatusBar1()->currentMessage(), QString());
        QCOMPARE(QString::fromUtf8(cutOff->readAllStandardError()), "");
        QCOMPARE(cutOff->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(cutOff->readAllStandardOutput()), "0910200001\n");
        QCOMPARE(prompts.texts(), QStringList{TransferTexts::Created});
        QCOMPARE(f.rows("SELECT hf_fileno, hf_id, hf_amt FROM hfile"), QStringList{"0910200001|E01|1500"});
        // The window's file took whichever number was free when its turn came.
        const QStringList files = f.rows("SELECT mf_fileno, mf_id, mf_amt, mf_description FROM mfile");
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith("|E01|0|獎金"), qPrintable(files.first()));
        QCOMPARE(w.fileView().fileno(), files.first().section('|', 0, 0));
    }

    void lockHeldPastTheBusyTimeChangesNothingAndSaysSo()
    {
        TransferFixture f;
        if (f.folder.onServer())
            QSKIP("the company file's lock and busy time: SQLite only");
        f.folder.addEmployee("E01", "甲", "1111111111");
        LockHolder other(f.folder.databasePath());
        qputenv("RAVARIVO_BUSY_SECONDS", "1");
        const CliResult result = runCli(f.folder.path(), {"new-file", "十月", "薪資"});
        qunsetenv("RAVARIVO_BUSY_SECONDS");
        QCOMPARE(result.exitCode, 3);  // busy: worth trying again later
        QVERIFY2(result.err.startsWith(DbTexts::busy), qPrintable(result.err));
        QVERIFY(result.err.contains("database is locked"));
        QVERIFY(!result.err.contains(QChar(0)));
        QCOMPARE(f.rows("SELECT count(*) FROM mfile"), QStringList{"0"});
    }
};

QTEST_MAIN(tst_TwoProgramsAtOnce)
#include "tst_TwoProgramsAtOnce.moc"
