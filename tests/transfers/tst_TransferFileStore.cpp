/*
 * Checks how transfer files are numbered, created, copied, cut off and deleted, by calling the
 * stores and then reading the tables back. Current files live in mfile, one row per entry, and a
 * cut-off moves their paid entries to hfile under a history number of its own. The database tests
 * fill a fixture first, then build a store on a connection and a clock, and compare whole rows as
 * text. Refusals are checked twice: the call has to throw, and the tables have to look as they did
 * before. The later tests use several connections or threads to show what one clerk's work does to
 * another's.
 */
#include "FailureOf.h"
#include "FileBytes.h"
#include "TransferFixture.h"
#include "db/EngineFailure.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "db/texts.h"
#include "history/HistoryStore.h"
#include "output/DiskFileKeeper.h"
#include "output/DiskFileWriter.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "transfers/FileEntryStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {
// The clock stands still at half past nine on the given day, so a number built from the date
// cannot change under a test that runs past midnight. The text has to be an ISO date such as
// 2009-10-20, or the date comes out invalid.
FixedClock on(const QString& isoDate)
{
    return FixedClock(QDateTime(QDate::fromString(isoDate, Qt::ISODate), QTime(9, 30)));
}

// Rows are compared as text with the columns joined by '|', so the column order here fixes the
// order in every expected string. Without the ORDER BY the database could return the rows in any
// order and the list comparisons would be unreliable.
const QString mfileRows = QStringLiteral(
    "SELECT mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description FROM mfile ORDER BY mf_fileno, mf_seqno");
const QString hfileRows = QStringLiteral(
    "SELECT hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, hf_memo, hf_description "
    "FROM hfile ORDER BY hf_fileno, hf_seqno");
}

// Qt Test runs each private slot as a test, and a slot ending in _data feeds its rows to the slot
// of the same name. The body runs once per row and builds its fixture anew, so no row sees what
// another stored.
class tst_TransferFileStore : public QObject {
    Q_OBJECT

private slots:
    // A file number is the day as yyMMdd followed by four digits counted from 0001: 2009-10-20
    // gives 091020 and the first file 0910200001. Only numbers starting with today's six digits
    // matter.
    void nextFileNumber_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::newRow("first of the day") << QStringList{} << QStringList{} << "2009-10-20" << "0910200001";
        QTest::newRow("second of the day")
            << QStringList{"0910200001"} << QStringList{} << "2009-10-20" << "0910200002";
        QTest::newRow("next day starts again")
            << QStringList{"0910200001", "0910200002"} << QStringList{} << "2009-10-21" << "0910210001";
        // The higher number is stored first, so neither the last row nor the number of files will
        // do: two files exist, yet the answer is 0007, one above the highest.
        QTest::newRow("after 0006 comes 0007")
            << QStringList{"0910200006", "0910200003"} << QStringList{} << "2009-10-20" << "0910200007";
        // Current and history files are counted separately, so 0910200004 in history leaves
        // 0910200001 free for a current file.
        QTest::newRow("history numbers do not count")
            << QStringList{} << QStringList{"0910200004"} << "2009-10-20" << "0910200001";
        // One more than 9999 would need a fifth digit, and the carry would run into the day:
        // 0910209999 + 1 is 0910210000, a number of the next day.
        QTest::newRow("9999 is the last") << QStringList{"0910209999"} << QStringList{} << "2009-10-20" << "";
    }

    void nextFileNumber()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, history);
        QFETCH(QString, today);
        QFETCH(QString, expected);
        TransferFixture f;
        for (const QString& fileno : current)
            f.folder.addEntry(fileno, "00001", "E01", 0);
        for (const QString& fileno : history)
            f.folder.addHistory({{.date = "2009-10-20", .fileno = fileno, .seqno = "00001", .id = "E01", .amt = 5,
                                  .memo = "m", .description = "h"}});
        const FixedClock clock = on(today);
        TransferFileStore store(f.connection.db(), clock);
        // createFile refuses to work without employees. With one present, the refusal below can
        // only be compared against the full day's message, not confused with an empty employee
        // table.
        f.folder.addEmployee("E01", "甲", "0000000000");
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Failure, store.NextFileNumber());
            const QStringList before = f.rows(mfileRows);
            // Caught by hand because the message matters as well as the type: a failure for
            // another reason must not pass as a full day. QFAIL leaves the function, so the
            // comparison after the block runs only once the refusal was seen.
            try {
                store.createFile("d", "m");
                QFAIL("a tenthousandth file of a day was made");
            } catch (const Failure& failure) {
                QCOMPARE(failure.message(), TransferTexts::FileNumbersFull);
            }
            QCOMPARE(f.rows(mfileRows), before);
        } else {
            QCOMPARE(store.NextFileNumber(), expected);
        }
    }

    void newFileHasOneZeroEntryPerEmployee()
    {
        TransferFixture f;
        // The employees are stored out of order, while the new file has to number its entries by
        // employee id: E01 gets 00001 and E04 gets 00004.
        for (const char* id : {"E03", "E01", "E04", "E02"})
            f.folder.addEmployee(id, "名", "0000000000");
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        QCOMPARE(store.createFile("十月's", "薪資's"), "0910200001");
        // Each entry starts at amount 0 and carries the same memo and description. The straight
        // apostrophe given to createFile is stored as the typographic one, in both texts.
        QCOMPARE(f.rows(mfileRows), (QStringList{
                                        "0910200001|00001|E01|0|薪資’s|十月’s",
                                        "0910200001|00002|E02|0|薪資’s|十月’s",
                                        "0910200001|00003|E03|0|薪資’s|十月’s",
                                        "0910200001|00004|E04|0|薪資’s|十月’s",
                                    }));
        // Four rows of mfile share one file number, so the list must show them as a single file.
        QCOMPARE(store.currentFiles().size(), 1);
        QCOMPARE(store.currentFiles().first().description, "十月’s");
    }

    void newFileWithoutEmployeesIsRefused()
    {
        TransferFixture f;
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        // A file exists only through its entries. With no employee there would be no row to carry
        // the number, so creation is refused and mfile stays empty.
        QVERIFY_THROWS_EXCEPTION(Failure, store.createFile("d", "m"));
        QVERIFY(f.rows(mfileRows).isEmpty());
    }

    void listsShowDescriptionsAndHistoryNewestFirst()
    {
        TransferFixture f;
        // Two entries of one file must give one line in the list, which is why three rows lead to
        // a size of 2 below.
        f.folder.addEntry("0910200001", "00001", "E01", 0, "m", "十月");
        f.folder.addEntry("0910200001", "00002", "E02", 0, "m", "十月");
        // The null QString stands for a missing description; the list has to show a fixed text in
        // its place.
        f.folder.addEntry("0910200002", "00001", "E01", 0, "m", QString());
        // The older history file is stored first, so a list that merely followed the order of
        // insertion would fail the newest-first check.
        f.folder.addHistory({{.date = "2009-09-30", .fileno = "0909300001", .seqno = "00001", .id = "E01", .amt = 1,
                              .memo = "m", .description = "九月"}});
        f.folder.addHistory({{.date = "2009-10-02", .fileno = "0910020001", .seqno = "00001", .id = "E01", .amt = 1,
                              .memo = "m", .description = "加班"}});
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        const auto current = store.currentFiles();
        QCOMPARE(current.size(), 2);
        QCOMPARE(current.at(0).fileno, "0910200001");
        QCOMPARE(current.at(0).description, "十月");
        QCOMPARE(current.at(1).description, TransferTexts::NullDescription);
        const auto history = store.historyFiles();
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0).fileno, "0910020001");
        QCOMPARE(history.at(0).date, QDate(2009, 10, 2));
        QCOMPARE(history.at(1).description, "九月");
    }

    void copyMemoRule_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("memo kept") << "" << QStringList{"", "A", "A"};
        QTest::newRow("memo given") << "M" << QStringList{"M", "M", "M"};
        // A memo given for the copy goes through the same apostrophe replacement as the
        // description, and it replaces the memo of each entry, the blank one included.
        QTest::newRow("quote rule on the given memo") << "it's" << QStringList{"it’s", "it’s", "it’s"};
    }

    void copyMemoRule()
    {
        QFETCH(QString, memo);
        QFETCH(QStringList, expected);
        TransferFixture f;
        f.folder.addEntry("0910190001", "00001", "E01", 100, "", "舊");
        f.folder.addEntry("0910190001", "00002", "E02", 200, "A", "舊");
        // The amount is NULL, not zero, and the copy has to keep that difference: it shows as NULL
        // in the expected row.
        f.folder.addEntry("0910190001", "00003", "E03", QVariant(), "B", "舊");
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        // The spaces around the number must be ignored when the source file is looked up. No
        // employee exists in this fixture, yet all three entries are copied: a current file is
        // copied without the employee check that a history file gets.
        QCOMPARE(store.copyFile(FileSource::Current, " 0910190001 ", "新's", memo), QString("0910200001"));
        const QString m0 = expected.at(0), m1 = expected.at(1), m2 = expected.at(2);
        // The three source rows come first because 0910190001 sorts before 0910200001; mid(3)
        // skips them and leaves only the copy.
        QCOMPARE(f.rows(mfileRows, {}).mid(3), (QStringList{
                                                   "0910200001|00001|E01|100|" + m0 + "|新’s",
                                                   "0910200001|00002|E02|200|" + m1 + "|新’s",
                                                   "0910200001|00003|E03|NULL|" + m2 + "|新’s",
                                               }));
    }

    void historyCopyKeepsOnlyExistingEmployees()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010001", .seqno = "00001", .id = "E01", .amt = 100,
                              .memo = "A", .description = "h"}});
        // E09 has no employee record, so this entry must not come back from history, where it
        // would ask for a payment to someone no longer on the list.
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010001", .seqno = "00002", .id = "E09", .amt = 300,
                              .memo = "B", .description = "h"}});
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010002", .seqno = "00001", .id = "E09", .amt = 300,
                              .memo = "B", .description = "h"}});
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        // No memo is given, so the entry keeps its own memo A. The description is always the new
        // one, not the h of the history file.
        QCOMPARE(store.copyFile(FileSource::History, "0910010001", "新"), QString("0910200001"));
        QCOMPARE(f.rows(mfileRows), QStringList{"0910200001|00001|E01|100|A|新"});

        // Here every entry belongs to a missing employee. The copy then returns no number rather
        // than an empty file, and the row count below shows that nothing was added.
        QCOMPARE(store.copyFile(FileSource::History, "0910010002", "新"), std::nullopt);
        QCOMPARE(f.rows(mfileRows).size(), 1);
    }

    void cutOffCopiesPaidEntriesWithCurrentEmployees()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "舊名", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        f.folder.addEntry("0212200001", "00001", "E01", 100, "it's", "十二月's");
        f.folder.addEntry("0212200001", "00002", "E02", 0);
        f.folder.addEntry("0212200001", "00003", "E03", 50);  // employee removed
        // An entry with a NULL amount counts as unpaid, just like the zero above it. Neither
        // reaches history, though E02 is a current employee.
        f.folder.addEntry("0212200001", "00004", "E02", QVariant());
        f.folder.addEntry("0212200002", "00001", "E01", 7);
        // Changed after the entry was made: history has to show the name and account as they are
        // at the cut-off, not those from when the file was filled.
        f.folder.exec("UPDATE employee SET em_name = '新名', em_acno = '3333333333' WHERE em_id = 'E01'");
        const FixedClock clock = on("2002-12-23");
        TransferFileStore store(f.connection.db(), clock);

        const CutOffResult closed = store.cutOff("0212200001");
        QCOMPARE(closed.outcome, CutOffResult::Outcome::Closed);
        // The history number takes the day of the cut-off, 021223, and not the day in the file's
        // own number, 021220.
        QCOMPARE(closed.historyNumber, QString("0212230001"));
        QCOMPARE(closed.historyRows, 2);
        // The sequence numbers are kept, so 00003 follows 00001 and the gap shows where an unpaid
        // entry was. E03 is paid but has no employee record, so its name and account are empty
        // text while its amount is still recorded.
        QCOMPARE(f.rows(hfileRows), (QStringList{
                                        "2002-12-23|0212230001|00001|E01|新名|3333333333|100|it’s|十二月’s",
                                        "2002-12-23|0212230001|00003|E03|||50|m|d",
                                    }));
        QCOMPARE(f.rows(mfileRows), QStringList{"0212200002|00001|E01|7|m|d"});

        // The first cut-off has put 0212230001 into history, so the second of the same day gets
        // 0002. It also takes the last rows out of mfile.
        QCOMPARE(store.cutOff("0212200002").historyNumber, QString("0212230002"));
        QVERIFY(f.rows(mfileRows).isEmpty());
    }

    void cutOffOfUnpaidOrEmptyFile()
    {
        TransferFixture f;
        f.folder.addEntry("0212200001", "00001", "E01", 0);
        f.folder.addEntry("0212200001", "00002", "E02", QVariant());
        const FixedClock clock = on("2002-12-23");
        TransferFileStore store(f.connection.db(), clock);
        // With no amount above zero there is nothing to record: the entries are deleted, no
        // history number is used up and the number in the result stays empty.
        const CutOffResult unpaid = store.cutOff("0212200001");
        QCOMPARE(unpaid.outcome, CutOffResult::Outcome::RemovedWithoutHistory);
        QVERIFY(unpaid.historyNumber.isEmpty());
        QVERIFY(f.rows(mfileRows).isEmpty());
        // The same call again finds no rows under that number. This is an outcome of its own,
        // reported without an exception.
        QCOMPARE(store.cutOff("0212200001").outcome, CutOffResult::Outcome::NoSuchFile);
        QVERIFY(f.rows(hfileRows).isEmpty());
    }

    // The count runs over the numbers in history. The test stores each history row with the date
    // 2002-12-23, whatever its number says, so numbering by hf_date would give 0212230006 in the
    // second row instead of 0212230001.
    void cutOffNumbering_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::newRow("first of 23 December 2002") << QStringList{} << "2002-12-23" << "0212230001";
        QTest::newRow("other days do not count")
            << QStringList{"0212220005"} << "2002-12-23" << "0212230001";
        // As a number 2201010002 is larger than 2147483647, the top of a signed 32-bit integer, so
        // the numbering must not pass through one.
        QTest::newRow("after 2201010001") << QStringList{"2201010001"} << "2022-01-01" << "2201010002";
        QTest::newRow("9999 is the last") << QStringList{"0212239999"} << "2002-12-23" << "";
    }

    void cutOffNumbering()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, today);
        QFETCH(QString, expected);
        TransferFixture f;
        for (const QString& fileno : history)
            f.folder.addHistory({{.date = "2002-12-23", .fileno = fileno, .seqno = "00001", .id = "E01", .amt = 5,
                                  .memo = "m", .description = "h"}});
        f.folder.addEntry("0212200001", "00001", "E01", 100);
        // Both tables are taken together, because a refused cut-off must neither add to history
        // nor remove entries.
        const QStringList before = f.rows(hfileRows) + f.rows(mfileRows);
        const FixedClock clock = on(today);
        TransferFileStore store(f.connection.db(), clock);
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Failure, store.cutOff("0212200001"));
            QCOMPARE(f.rows(hfileRows) + f.rows(mfileRows), before);
        } else {
            QCOMPARE(store.cutOff("0212200001").historyNumber, expected);
        }
    }

    void numbersAfterCutOff()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        const QString first = store.createFile("d", "m");
        // New files hold only zeros, and a cut-off of those would leave no history. The amount of
        // 10 makes the cut-off produce a number.
        f.folder.exec("UPDATE mfile SET mf_amt = 10");
        QCOMPARE(store.cutOff(first).historyNumber, QString("0910200001"));
        // The cut-off emptied mfile, so the current number 0910200001 is free and drawn again.
        // History keeps its row, so the next history number goes on to 0910200002.
        QCOMPARE(store.createFile("d", "m"), first);
        f.folder.exec("UPDATE mfile SET mf_amt = 10");
        QCOMPARE(store.cutOff(first).historyNumber, QString("0910200002"));
    }

    // Ten-digit amounts pass the cut-off whole, a history file copies back,
    // and the day's highest number, once freed, is drawn again.
    void tenDigitAmountsAndFreedNumbers()
    {
        TransferFixture f;
        f.folder.addEmployee("E02", "乙", "2222222222");
        f.folder.addEmployee("E01", "甲", "1111111111");
        const FixedClock clock = on("2009-10-20");
        TransferFileStore store(f.connection.db(), clock);
        QCOMPARE(store.createFile("十月", "薪資"), QStringLiteral("0910200001"));
        QCOMPARE(store.createFile("獎金", "獎金"), QStringLiteral("0910200002"));
        // E01 was added second but comes first by id, so entry 00001 is hers. The amount is the
        // largest of ten digits and does not fit 32 bits.
        FileEntryStore(f.connection.db()).setEntry("0910200001", "00001", 9'999'999'999, std::nullopt);
        const CutOffResult closed = store.cutOff("0910200001");
        QCOMPARE(closed.outcome, CutOffResult::Outcome::Closed);
        QCOMPARE(closed.historyNumber, QStringLiteral("0910200001"));
        QCOMPARE(f.rows("SELECT hf_seqno, hf_id, hf_amt FROM hfile"), QStringList{"00001|E01|9999999999"});
        // 0910200001 is free after the cut-off, but 0910200002 still stands, so the copy gets
        // 0910200003: gaps below the highest number are not filled. The fallback text makes a
        // missing number show up as a plain mismatch.
        QCOMPARE(store.copyFile(FileSource::History, "0910200001", "再付").value_or("none"), "0910200003");
        QCOMPARE(store.cutOff("0910200003").historyNumber, QStringLiteral("0910200002"));
        // Cutting off 0910200003 leaves 0910200002 as the highest current number, so 0910200003 is
        // given out once more.
        QCOMPARE(store.createFile("十一月", "薪資"), QStringLiteral("0910200003"));
    }

    // Clerks creating and cutting off files at the same moment, each on a
    // connection of its own: every number is given once, no file merged.
    void clerksNumberingAtOnceNeverShareANumber()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        // Eight clerks with twelve files each make 96 files. Each clerk cuts off those with an
        // even n, six of twelve, so 48 end in history and 48 stay current.
        constexpr int clerks = 8, files = 12;
        // Both vectors have their full size before a thread starts, and each thread writes only
        // its own element. They therefore never move in memory and need no lock.
        std::vector<QStringList> history(clerks);
        std::vector<QString> failures(clerks);
        std::vector<std::thread> threads;
        const FixedClock clock = on("2009-10-20");
        for (int i = 0; i < clerks; ++i) {
            threads.emplace_back([&, i] {
                // An exception that left a thread's function would end the whole program. Its
                // message is kept instead and compared on the main thread, where an empty text
                // means success.
                failures[i] = failureOf([&] {
                    // Opened inside the thread, so a failure to connect is reported with the
                    // others and the connection closes where it was used.
                    Connection connection(f.folder.strConn());
                    TransferFileStore store(connection.db(), clock);
                    FileEntryStore entries(connection.db());
                    for (int n = 0; n < files; ++n) {
                        const QString fileno = store.createFile("檔", "薪資");
                        // The amount is never zero, so each cut-off yields a history row and
                        // number that can be counted.
                        entries.setEntry(fileno, "00001", 100 + i, std::nullopt);
                        if (n % 2 == 0)
                            history[i] << store.cutOff(fileno).historyNumber;
                    }
                });
            });
        }
        // All threads are joined before the first QCOMPARE: a failed comparison returns at once,
        // and destroying a thread that still runs would terminate the program.
        for (std::thread& thread : threads)
            thread.join();
        QStringList all;
        for (int i = 0; i < clerks; ++i) {
            QCOMPARE(failures[i], QString());
            all += history[i];
        }
        const QString closed = QString::number(clerks * files / 2);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), clerks * files / 2);
        // With one employee each file is one row, so distinct numbers and rows must both be 48.
        // Two files merged under one number would make the first count smaller than the second.
        QCOMPARE(f.rows("SELECT count(DISTINCT hf_fileno), count(*) FROM hfile"), QStringList{closed + u'|' + closed});
        QCOMPARE(f.rows("SELECT count(DISTINCT mf_fileno), count(*) FROM mfile"), QStringList{closed + u'|' + closed});
    }

    // Two clerks' connections on one company: an entry changed by one is
    // not overwritten or deleted by the other's older view, and on a server
    // a file one holds for a cut-off is refused to the other at once.
    void collisionsAndHeldFiles()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        const FixedClock clock = on("2009-10-20");
        Connection first(f.folder.strConn()), second(f.folder.strConn());
        TransferFileStore store(first.db(), clock);
        const QString fileno = store.createFile("十月", "薪資");
        FileEntryStore one(first.db()), other(second.db());
        // Read before the change below, so this list plays the part of a grid that is out of date.
        const QList<FileEntry> shown = other.entries(fileno);

        one.remove(shown.at(1));
        QVERIFY_THROWS_EXCEPTION(Collision, other.setAmount(shown.at(1), 5));
        QVERIFY_THROWS_EXCEPTION(Collision, other.remove(shown.at(1)));
        // The cut-off is handed the old list of two entries while one is stored, and has to refuse
        // the whole file, not just the missing entry.
        QVERIFY_THROWS_EXCEPTION(Collision, TransferFileStore(second.db(), clock).cutOff(fileno, shown));
        QCOMPARE(f.rows("SELECT mf_seqno, mf_amt FROM mfile"), QStringList{"00001|0"});
        QCOMPARE(f.rows("SELECT hf_fileno FROM hfile"), QStringList());

        // SQLite has no row locks: there the holder's write lock makes the
        // other wait its busy time instead.
        if (!f.folder.onServer())
            return;
        // Held by the first for as long as its transaction lasts.
        {
            TransactionGuard holding(first.db());
            // The row locks last until the surrounding transaction ends. Without the guard they
            // would be gone as soon as the statement was done, and the refusals below would not
            // occur.
            one.lockEntries(fileno);
            const QString refused =
                failureOf([&] { TransferFileStore(second.db(), clock).cutOff(fileno, other.entries(fileno)); });
            QCOMPARE(refused, DbTexts::rowsInUse);
            QCOMPARE(failureOf([&] { other.setEntry(fileno, "00001", 7, std::nullopt); }), DbTexts::rowsInUse);
            QCOMPARE(failureOf([&] { other.remove(fileno, "00001"); }), DbTexts::rowsInUse);
        }
        QCOMPARE(f.rows("SELECT mf_seqno, mf_amt FROM mfile"), QStringList{"00001|0"});
        // The guard is gone, so the same call now goes through with a fresh list. The one entry
        // left still has the amount 0, hence a removal without history.
        QCOMPARE(TransferFileStore(second.db(), clock).cutOff(fileno, other.entries(fileno)).outcome,
                 CutOffResult::Outcome::RemovedWithoutHistory);
    }

    // The file as shown against the file as stored, compared entry by entry
    // as it is read: only a change of the file's own columns refuses a
    // cut-off or a deletion, and then nothing changes.
    void cutOffAndDeletionOfAFileChangedSinceShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unchanged") << "" << false;
        // The name comes from the employee table and is not a column of the file, so this change
        // must not count.
        QTest::newRow("employee renamed") << "UPDATE employee SET em_name = '丙' WHERE em_id = 'E02'" << false;
        QTest::newRow("amount changed") << "UPDATE mfile SET mf_amt = 9 WHERE mf_seqno = '00002'" << true;
        QTest::newRow("memo changed") << "UPDATE mfile SET mf_memo = 'x' WHERE mf_seqno = '00003'" << true;
        QTest::newRow("entry removed") << "DELETE FROM mfile WHERE mf_seqno = '00003'" << true;
        // The SELECT fills the columns by position: sequence number, id, amount, memo, file
        // number, description. That is the table's own order and not the order used in mfileRows.
        QTest::newRow("entry added") << "INSERT INTO mfile SELECT '00004', 'E01', 4, 'm', mf_fileno, mf_description "
                                        "FROM mfile WHERE mf_seqno = '00001'"
                                     << true;
        // The sequence number 00000 sorts ahead of the first shown entry, so the extra row turns
        // up at the start of the comparison; in the row above it is left over at the end.
        QTest::newRow("entry added before the first") << "INSERT INTO mfile SELECT '00000', 'E01', 4, 'm', mf_fileno, "
                                             "mf_description FROM mfile WHERE mf_seqno = '00001'"
                                          << true;
    }

    void cutOffAndDeletionOfAFileChangedSinceShown()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        // The entry 00001 belongs to E02 and the later ones to E01, so sorting by employee and
        // sorting by sequence number give different lists.
        f.folder.addEntry("0212200001", "00001", "E02", 100);
        f.folder.addEntry("0212200001", "00002", "E01", 0);
        f.folder.addEntry("0212200001", "00003", "E01", 50);
        // In the grid's order, not the sequence numbers'.
        const QList<FileEntry> shown = FileEntryStore(f.connection.db()).entries("0212200001");
        if (!change.isEmpty())
            f.folder.exec(change);
        // Taken after the change, so it holds the altered rows: a refusal has to leave the other
        // clerk's change in place too.
        const QStringList before = f.rows(hfileRows) + f.rows(mfileRows);
        const FixedClock clock = on("2002-12-23");
        TransferFileStore store(f.connection.db(), clock);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(Collision, store.cutOff("0212200001", shown));
            QVERIFY_THROWS_EXCEPTION(Collision, store.deleteFile("0212200001", shown));
            QCOMPARE(f.rows(hfileRows) + f.rows(mfileRows), before);
            return;
        }
        // The entries of 100 and 50 go to history and the zero entry is dropped, hence two rows
        // with a gap at 00002.
        QCOMPARE(store.cutOff("0212200001", shown).historyRows, 2);
        QCOMPARE(f.rows("SELECT hf_seqno, hf_amt FROM hfile ORDER BY hf_seqno"), (QStringList{"00001|100", "00003|50"}));
    }

    // A bank file being written holds its files until its record is in:
    // on a server another clerk's cut-off or change of them is refused
    // meanwhile, and a file held by a cut-off is refused to a bank file.
    // (On SQLite the writer's write lock makes the others wait instead.)
    void aBankFileBeingWrittenHoldsItsFiles()
    {
        TransferFixture f;
        if (!f.folder.onServer())
            QSKIP("row holds are the server's");
        f.folder.addEmployee("E01", "甲", "1234567893");
        const FixedClock clock = on("2009-10-20");
        QTemporaryDir out;
        // One connection writes the bank file, one plays the other clerk and the third controls
        // the pause. The third must be separate, since its lock has to block the writer's session.
        Connection writing(f.folder.strConn()), other(f.folder.strConn()), test(f.folder.strConn());
        const QString fileno = TransferFileStore(writing.db(), clock).createFile("十月", "薪資");
        FileEntryStore(writing.db()).setEntry(fileno, "00001", 36500, std::nullopt);
        // Composed before any lock is taken; the write gets this result as the plan, and the
        // finished file is compared with its bytes at the end.
        const DiskFileResult planned = DiskFileWriter(writing.db()).compose(DiskFileSource::Current, {fileno});
        const QString target = out.filePath("salary");
        const auto write = [&] {
            DiskFileKeeper(writing.db(), f.folder.strConn(), f.folder.path(), clock)
                .write(DiskFileSource::Current, {fileno}, target, planned);
        };
        {
            TransactionGuard cuttingOff(other.db());
            FileEntryStore(other.db()).lockEntries(fileno);
            QCOMPARE(failureOf(write), DbTexts::rowsInUse);
        }
        // The refusal must come before anything is put on disk, so no target file may be left
        // behind.
        QVERIFY(!QFileInfo::exists(target));

        // The writer stops at its record until the test lets it go on.
        Sql::exec(test.db(), "SELECT pg_advisory_lock(4242)");
        // The shared lock cannot be granted while the test holds the exclusive one, so the insert
        // waits inside the writer's transaction. Once granted it is released at once, and the
        // insert goes on.
        Sql::exec(test.db(), "CREATE FUNCTION wait_for_test() RETURNS trigger AS $$ BEGIN "
                             "PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); "
                             "RETURN NEW; END $$ LANGUAGE plpgsql");
        Sql::exec(test.db(), "CREATE TRIGGER wait_for_test BEFORE INSERT ON diskfile_log "
                             "FOR EACH ROW EXECUTE FUNCTION wait_for_test()");
        // Starts with a text that is not empty, so the final check passes only if the thread
        // really ran the write and it succeeded.
        QString writerFailure = "not run";
        std::thread writer([&] { writerFailure = failureOf(write); });
        // A request not yet granted in pg_locks shows that the writer has reached its record and
        // is waiting. Trying the other clerk's calls earlier could find the rows not yet held.
        QTRY_VERIFY_WITH_TIMEOUT(Sql::scalar(test.db(), "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                                        "AND objid = 4242 AND NOT granted")
                                         .toLongLong()
                                     == 1,
                                 20000);
        QCOMPARE(failureOf([&] { TransferFileStore(other.db(), clock).cutOff(fileno); }), DbTexts::rowsInUse);
        QCOMPARE(failureOf([&] { FileEntryStore(other.db()).setEntry(fileno, "00001", 1, std::nullopt); }),
                 DbTexts::rowsInUse);
        // Has to come before the join, because the writer cannot finish while this lock is held
        // and the join would wait for ever.
        Sql::exec(test.db(), "SELECT pg_advisory_unlock(4242)");
        writer.join();
        QCOMPARE(writerFailure, QString());
        QCOMPARE(fileBytes(target), planned.content);
        QCOMPARE(f.rows("SELECT dl_filenos FROM diskfile_log"), QStringList{fileno});
        QCOMPARE(f.rows("SELECT mf_amt FROM mfile"), QStringList{"36500"});
        // Finished, the file is free again.
        const CutOffResult closed = TransferFileStore(other.db(), clock).cutOff(fileno);
        QCOMPARE(closed.outcome, CutOffResult::Outcome::Closed);

        // A history file held for its bank file is not deleted meanwhile.
        {
            TransactionGuard writingHistory(writing.db());
            DiskFileWriter history(writing.db());
            // The hold lasts as long as the transaction around it. Both ways of deleting history
            // are then tried, by number and by a range of days that includes the cut-off on 20
            // October.
            history.holdAsPlanned(DiskFileSource::History, {closed.historyNumber},
                                  history.compose(DiskFileSource::History, {closed.historyNumber}));
            QCOMPARE(failureOf([&] { HistoryStore(other.db()).deleteFile(closed.historyNumber); }), DbTexts::rowsInUse);
            QCOMPARE(failureOf([&] { HistoryStore(other.db()).deleteRange(QDate(2009, 10, 1), QDate(2009, 10, 31)); }),
                     DbTexts::rowsInUse);
        }
        QCOMPARE(HistoryStore(other.db()).deleteFile(closed.historyNumber), 1);
    }

    void failedCutOffChangesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("condition");
        // The first insert succeeds and the second fails, so there is already a history row that
        // has to be undone.
        QTest::newRow("second history insert fails") << "INSERT ON hfile" << "NEW.hf_seqno = '00002'";
        // If the entries cannot be removed, no history of them may remain either, or the same
        // payments would stand in both tables.
        QTest::newRow("removal from mfile fails") << "DELETE ON mfile" << "";
    }

    void failedCutOffChangesNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, condition);
        TransferFixture f;
        f.folder.addEntry("0212200001", "00001", "E01", 100);
        f.folder.addEntry("0212200001", "00002", "E02", 200);
        f.folder.addHistory({{.date = "2002-12-23", .fileno = "0212230001", .seqno = "00001", .id = "E01", .amt = 5,
                              .memo = "m", .description = "h"}});
        f.folder.refuse(change, "injected", condition);
        const QStringList before = f.rows(hfileRows) + f.rows(mfileRows);
        const FixedClock clock = on("2002-12-23");
        TransferFileStore store(f.connection.db(), clock);
        // The file would have become 0212230002, as history already holds 0212230001. The
        // comparison below covers that older row as well as the entries.
        QVERIFY_THROWS_EXCEPTION(Failure, store.cutOff("0212200001"));
        QCOMPARE(f.rows(hfileRows) + f.rows(mfileRows), before);
    }

    void deleteFileRemovesAllItsEntries()
    {
        TransferFixture f;
        f.folder.addEntry("0910200001", "00001", "E01", 1);
        f.folder.addEntry("0910200001", "00002", "E02", 2);
        f.folder.addEntry("0910200002", "00001", "E01", 3);
        // Deleting goes by the file number alone, so the real clock does no harm here. No shown
        // list is passed, and the result is the number of entries removed.
        TransferFileStore store(f.connection.db(), Clock::system());
        QCOMPARE(store.deleteFile("0910200001"), 2);
        QCOMPARE(f.rows(mfileRows), QStringList{"0910200002|00001|E01|3|m|d"});
    }

    void descriptionChecks_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("refusal");
        // Both texts are blank, but only one refusal is returned, and it is the one for the
        // description. Text made only of spaces counts as blank.
        QTest::newRow("both blank: description first") << " " << "" << TransferTexts::DescriptionBlank;
        QTest::newRow("memo blank") << "十月" << "  " << TransferTexts::MemoBlank;
        QTest::newRow("both given") << "十月" << "薪資" << "";
    }

    void descriptionChecks()
    {
        QFETCH(QString, description);
        QFETCH(QString, memo);
        QFETCH(QString, refusal);
        const auto checked = TransferFileStore::checkDescription(description, memo);
        // The check returns nothing when both texts are acceptable. That case is turned into an
        // empty QString, which Qt treats as equal to the empty text in the data row.
        QCOMPARE(checked ? checked->text : QString(), refusal);
    }
};

// Runs the tests with a core application and no GUI, so no display is needed. The moc include
// follows because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_GUILESS_MAIN(tst_TransferFileStore)
#include "tst_TransferFileStore.moc"
