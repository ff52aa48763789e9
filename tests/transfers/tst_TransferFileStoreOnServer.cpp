// The transfer file store on a PostgreSQL server: opened by a libpq service
// alone, numbering as on SQLite, and clerks numbering at once never sharing
// a number.
#include "FailureOf.h"
#include "FileBytes.h"
#include "ServerCompany.h"
#include "db/Connection.h"
#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/TransactionGuard.h"
#include "db/texts.h"
#include "output/DiskFileKeeper.h"
#include "output/DiskFileWriter.h"
#include "platform/Clock.h"
#include "transfers/FileEntryStore.h"
#include "transfers/TransferFileStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {
// The clock handed to the stores below, which fixes the literal numbers the tests expect: a file
// number is the day as yymmdd and a four-digit count, so 20 October 2009 gives 091020 and its
// first file 0910200001.
const FixedClock tuesday{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};

// Returns the first column of the result as text, in the order the server sends the rows. SQL
// promises no order without ORDER BY, so a select that can give several rows needs one, or joins
// its columns into one string as the callers here do.
QStringList column(QSqlDatabase& db, const QString& select)
{
    QSqlQuery query = Sql::exec(db, select);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}
} // namespace

// Each test builds its own ServerCompany, opens Connections by its strConn and runs the stores on
// them, then reads the tables back with plain SQL, so that what is checked is what was stored and
// not only what a store returned. Clerks are played by threads where the timing is left to chance,
// and by two connections where the order of steps must be exact.
class tst_TransferFileStoreOnServer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, and a skip here keeps that function's body from
    // running, so no ServerCompany is built when no service is named.
    void init()
    {
        if (ServerCompany::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void opensByItsServiceAloneAndOnlyItsOwnSchema()
    {
        ServerCompany company;
        QCOMPARE(company.strConn(),
                 QStringLiteral("DRIVER=QPSQL;SERVICE=%1;DBQ=%2;").arg(ServerCompany::service(), company.schema()));
        Connection connection(company.strConn());
        QVERIFY(Engine::isServer(connection.db()));
        QVERIFY(Engine::hasTable(connection.db(), "hfile"));
        QVERIFY(Engine::hasIndex(connection.db(), "hfile_entry"));

        const QString missing = failureOf([&] {
            Connection other(ConnectionString::forCompany({}, "nosuchcompany.mdb", ServerCompany::service()));
        });
        QVERIFY2(missing.contains("nosuchcompany") && missing.contains("employee"), qPrintable(missing));
        // A service name cannot carry other connection settings.
        const QString steered = failureOf([&] {
            Connection other(ConnectionString::forCompany({}, "x.mdb", "ravarivo_test host=elsewhere"));
        });
        QVERIFY2(steered.contains("elsewhere"), qPrintable(steered));
    }

    void numbersFilesAndHistoryAsOnOneDesk()
    {
        ServerCompany company;
        // Inserted with E02 first on purpose: the entries must still come out as 00001 for E01 and
        // 00002 for E02, numbered by employee and not by order of insertion.
        company.exec("INSERT INTO employee VALUES ('E02', '乙', '2222222222'), ('E01', '甲', '1111111111')");
        Connection connection(company.strConn());
        TransferFileStore store(connection.db(), tuesday);
        QCOMPARE(store.createFile("十月", "薪資"), QStringLiteral("0910200001"));
        QCOMPARE(store.createFile("獎金", "獎金"), QStringLiteral("0910200002"));
        QCOMPARE(column(connection.db(), "SELECT mf_seqno || mf_id FROM mfile WHERE mf_fileno = '0910200001' "
                                         "ORDER BY mf_seqno"),
                 (QStringList{"00001E01", "00002E02"}));
        // Ten-digit amounts pass the cut-off whole.
        FileEntryStore(connection.db()).setEntry("0910200001", "00001", 9'999'999'999, std::nullopt);
        // E02 still has amount 0, so only E01's entry goes into history, which is why hfile is
        // expected to hold a single row. Its amount of 9,999,999,999 would not fit a 32-bit
        // integer.
        const CutOffResult closed = store.cutOff("0910200001");
        QCOMPARE(closed.outcome, CutOffResult::Outcome::Closed);
        QCOMPARE(closed.historyNumber, QStringLiteral("0910200001"));
        QCOMPARE(column(connection.db(), "SELECT hf_amt FROM hfile"), QStringList{"9999999999"});
        // 0910200001 is free again after the cut-off, but the copy takes the number after the
        // highest still in use, 0910200002, so a gap below is not filled. An empty result would
        // show up as "none" in the comparison.
        QCOMPARE(store.copyFile(FileSource::History, "0910200001", "再付").value_or("none"), "0910200003");
        // The day's highest number, once freed, is drawn again.
        QCOMPARE(store.cutOff("0910200003").historyNumber, QStringLiteral("0910200002"));
        // History counts on its own: the second cut-off gave history number 0910200002 to file
        // 0910200003. That left 0910200002 as the highest current file, so the next one is
        // 0910200003 once more.
        QCOMPARE(store.createFile("十一月", "薪資"), QStringLiteral("0910200003"));
    }

    void clerksNumberingAtOnceNeverShareANumber()
    {
        ServerCompany company;
        company.exec("INSERT INTO employee VALUES ('E01', '甲', '1111111111')");
        constexpr int clerks = 8, files = 12;
        // Sized before the threads start, and each thread writes only to its own index, so neither
        // vector needs a lock.
        std::vector<QStringList> history(clerks);
        std::vector<QString> failures(clerks);
        std::vector<std::thread> threads;
        for (int i = 0; i < clerks; ++i) {
            threads.emplace_back([&, i] {
                // An exception leaving a std::thread ends the whole program, so each clerk's
                // failure is brought back as text and compared on the main thread after the join.
                failures[i] = failureOf([&] {
                    // Each clerk needs a connection of its own, because one database session can
                    // hold only one transaction at a time.
                    Connection connection(company.strConn());
                    TransferFileStore store(connection.db(), tuesday);
                    FileEntryStore entries(connection.db());
                    for (int n = 0; n < files; ++n) {
                        const QString fileno = store.createFile("檔", "薪資");
                        // The amount must not be 0, or the cut-off below would leave nothing in
                        // history to count.
                        entries.setEntry(fileno, "00001", 100 + i, std::nullopt);
                        // Even rounds are cut off, n = 0, 2, 4, 6, 8 and 10, so each clerk closes
                        // 6 of its 12 files while the others are drawing numbers.
                        if (n % 2 == 0)
                            history[i] << store.cutOff(fileno).historyNumber;
                    }
                });
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QStringList all;
        for (int i = 0; i < clerks; ++i) {
            QCOMPARE(failures[i], QString());
            all += history[i];
        }
        // 8 clerks with 6 cut-offs each make 48 history numbers; a shared one would make the set
        // smaller than 48.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), clerks * files / 2);
        Connection connection(company.strConn());
        // With one employee a file has one row, so distinct numbers and rows must both be 48. The
        // file numbers from createFile are not collected, since a freed number may rightly be
        // drawn again; what counts is that none is shared among the stored rows.
        QCOMPARE(column(connection.db(), "SELECT count(DISTINCT hf_fileno) || '|' || count(*) FROM hfile"),
                 QStringList{QString("%1|%1").arg(clerks * files / 2)});
        QCOMPARE(column(connection.db(), "SELECT count(DISTINCT mf_fileno) || '|' || count(*) FROM mfile"),
                 QStringList{QString("%1|%1").arg(clerks * files / 2)});
    }

    // Two clerks' connections on one server company: an entry changed by
    // one is not overwritten or deleted by the other's older view, and a
    // file one holds for a cut-off is refused to the other at once.
    void collisionsAndHeldFiles()
    {
        ServerCompany company;
        company.exec("INSERT INTO employee VALUES ('E01', '甲', '1111111111'), ('E02', '乙', '2222222222')");
        Connection first(company.strConn()), second(company.strConn());
        TransferFileStore store(first.db(), tuesday);
        const QString fileno = store.createFile("十月", "薪資");
        FileEntryStore one(first.db()), other(second.db());
        // The older view: read before the first clerk's removal and used unchanged for the three
        // attempts that must collide.
        const QList<FileEntry> shown = other.entries(fileno);

        one.remove(shown.at(1));
        QVERIFY_THROWS_EXCEPTION(Collision, other.setAmount(shown.at(1), 5));
        QVERIFY_THROWS_EXCEPTION(Collision, other.remove(shown.at(1)));
        QVERIFY_THROWS_EXCEPTION(Collision, TransferFileStore(second.db(), tuesday).cutOff(fileno, shown));
        QCOMPARE(column(first.db(), "SELECT mf_seqno || '|' || mf_amt FROM mfile"), QStringList{"00001|0"});
        QVERIFY(column(first.db(), "SELECT hf_fileno FROM hfile").isEmpty());

        // Held by the first for as long as its transaction lasts.
        {
            TransactionGuard holding(first.db());
            one.lockEntries(fileno);
            // Both connections run on this one thread, so the second must be refused at once. If
            // it waited for the lock, the end of the scope that frees it would never be reached.
            const QString refused =
                failureOf([&] { TransferFileStore(second.db(), tuesday).cutOff(fileno, other.entries(fileno)); });
            QCOMPARE(refused, DbTexts::rowsInUse);
            QCOMPARE(failureOf([&] { other.setEntry(fileno, "00001", 7, std::nullopt); }), DbTexts::rowsInUse);
            QCOMPARE(failureOf([&] { other.remove(fileno, "00001"); }), DbTexts::rowsInUse);
        }
        QCOMPARE(column(second.db(), "SELECT mf_seqno || '|' || mf_amt FROM mfile"), QStringList{"00001|0"});
        // Only E01's entry is left and its amount is 0, so the file goes without anything to put
        // in history.
        QCOMPARE(TransferFileStore(second.db(), tuesday).cutOff(fileno, other.entries(fileno)).outcome,
                 CutOffResult::Outcome::RemovedWithoutHistory);
    }

    // A bank file being written holds its files until its record is in:
    // another clerk's cut-off or bank file of them is refused meanwhile, and
    // a file held by a cut-off is refused to a bank file.
    void aBankFileBeingWrittenHoldsItsFiles()
    {
        ServerCompany company;
        company.exec("INSERT INTO employee VALUES ('E01', '甲', '1234567893')");
        QTemporaryDir folder;  // the keeper's plan and lock
        // The keeper's plan and lock land in the current directory, so it is moved to the
        // temporary folder before the first write.
        QDir::setCurrent(folder.path());
        Connection writing(company.strConn()), other(company.strConn());
        const QString fileno = TransferFileStore(writing.db(), tuesday).createFile("十月", "薪資");
        FileEntryStore(writing.db()).setEntry(fileno, "00001", 36500, std::nullopt);
        const DiskFileResult planned = DiskFileWriter(writing.db()).compose(DiskFileSource::Current, {fileno});
        const QString target = folder.filePath("salary");
        const auto write = [&](Connection& connection) {
            DiskFileKeeper(connection.db(), company.strConn(), tuesday)
                .write(DiskFileSource::Current, {fileno}, target, planned);
        };

        {
            TransactionGuard cuttingOff(other.db());
            FileEntryStore(other.db()).lockEntries(fileno);
            QCOMPARE(failureOf([&] { write(writing); }), DbTexts::rowsInUse);
        }
        QVERIFY(!QFileInfo::exists(target));

        // The writer stops at its record until the test lets it go on.
        company.exec("SELECT pg_advisory_lock(4242)");
        // Asking for the shared lock blocks while the test's session holds 4242 exclusively. It is
        // given back straight away, so the trigger leaves no lock behind once it may go on.
        company.exec("CREATE FUNCTION wait_for_test() RETURNS trigger AS $$ BEGIN "
                     "PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); "
                     "RETURN NEW; END $$ LANGUAGE plpgsql");
        // BEFORE INSERT stops the writer with its transaction still open and its record not yet
        // in, the very moment the checks below need.
        company.exec("CREATE TRIGGER wait_for_test BEFORE INSERT ON diskfile_log "
                     "FOR EACH ROW EXECUTE FUNCTION wait_for_test()");
        // Overwritten by the thread, so a write that never ran cannot pass for one without a
        // failure.
        QString writerFailure = "not run";
        std::thread writer([&] { writerFailure = failureOf([&] { write(writing); }); });
        // Waits until a request for 4242 is queued, which shows that the writer has reached its
        // record. Without this the other clerk might try before the files are held, and the
        // refusals below would depend on timing.
        QTRY_VERIFY_WITH_TIMEOUT(Sql::scalar(other.db(), "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                                         "AND objid = 4242 AND NOT granted")
                                         .toLongLong()
                                     == 1,
                                 20000);
        QCOMPARE(failureOf([&] { TransferFileStore(other.db(), tuesday).cutOff(fileno); }), DbTexts::rowsInUse);
        QCOMPARE(failureOf([&] { FileEntryStore(other.db()).setEntry(fileno, "00001", 1, std::nullopt); }),
                 DbTexts::rowsInUse);
        // An advisory lock belongs to its session, so it is released through the same company that
        // took it, and before the join, which would otherwise wait forever for the blocked writer.
        company.exec("SELECT pg_advisory_unlock(4242)");
        writer.join();
        QCOMPARE(writerFailure, QString());
        QCOMPARE(fileBytes(target), planned.content);
        QCOMPARE(column(other.db(), "SELECT dl_filenos FROM diskfile_log"), QStringList{fileno});
        // Still the 36500 that was written to the bank file: the refused entry of 1 left no trace.
        QCOMPARE(column(other.db(), "SELECT mf_amt FROM mfile"), QStringList{"36500"});
        // Finished, the file is free again.
        QCOMPARE(TransferFileStore(other.db(), tuesday).cutOff(fileno).outcome, CutOffResult::Outcome::Closed);
    }
};

QTEST_GUILESS_MAIN(tst_TransferFileStoreOnServer)
#include "tst_TransferFileStoreOnServer.moc"
