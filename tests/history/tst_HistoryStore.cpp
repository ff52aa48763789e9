/*
 * Tests the database side of history: reading typed dates, listing summaries and entries, totals,
 * and deleting by file or by range. Each test gets its own folder with the sample entries and one
 * connection to its database, on which it builds a HistoryStore. Results are checked against the
 * sample data, either through the store's own return values or by counting rows in hfile with
 * historyRowCount, which uses a connection of its own. One test also compares the hfile_summary
 * table with a grouping of the entries it stands for.
 */
#include "HistoryFixture.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "history/HistoryStore.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "rules/HistoryDate.h"
#include "transfers/TransferFileStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Turns a result set into one string per record with the fields joined by a bar, so that two
// queries can be compared as lists. A null field becomes empty text, and the order is that of the
// statement.
QStringList rows(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query = Sql::exec(db, statement);
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << query.value(i).toString();
        result << fields.join(u'|');
    }
    return result;
}

// Reads the whole history through the store, using a range wide enough for every date in these
// tests, and adds the range total as the last element. Two databases that read the same give equal
// lists.
QStringList everySummary(QSqlDatabase& db)
{
    QStringList result;
    const HistoryStore store(db);
    for (const HistorySummary& s : store.summaries(QDate(1900, 1, 1), QDate(2100, 1, 1)))
        result << s.date.toString(Qt::ISODate) + u'|' + s.fileno + u'|' + s.description + u'|'
                + QString::number(s.amtTotal);
    result << QString::number(store.rangeTotal(QDate(1900, 1, 1), QDate(2100, 1, 1)));
    return result;
}

// The description is part of the key because one file can give several summaries, as 0910200001
// does with its two descriptions.
QStringList filenos(const QList<HistorySummary>& summaries)
{
    QStringList result;
    for (const HistorySummary& s : summaries)
        result << s.fileno + u'/' + s.description;
    return result;
}
}

class tst_HistoryStore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<Connection> connection;

private slots:
    void init()
    {
        folder = std::make_unique<TestProgramFolder>();
        folder->addHistory(sampleHistory());
        connection = std::make_unique<Connection>(folder->strConn());
    }
    void cleanup()
    {
        // The connection is closed before the folder that holds its database goes away.
        connection.reset();
        folder.reset();
    }

    void parsesTypedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short") << "2009/10/5" << QDate(2009, 10, 5);
        QTest::newRow("padded") << "2002/02/03" << QDate(2002, 2, 3);
        QTest::newRow("dashes") << "2002-2-3" << QDate(2002, 2, 3);
        QTest::newRow("iso") << "2002-12-23" << QDate(2002, 12, 23);
        QTest::newRow("blanks around") << " 2002/12/23 " << QDate(2002, 12, 23);
        // An invalid QDate stands for text that cannot be read as a date.
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("month 13") << "2002/13/01" << QDate();
        QTest::newRow("30 February") << "2002/2/30" << QDate();
        // Dashes and slashes are both accepted, but not within one date.
        QTest::newRow("mixed separators") << "2002/2-3" << QDate();
        QTest::newRow("two-digit year") << "02/2/3" << QDate();
        QTest::newRow("trailing text") << "2002/2/3x" << QDate();
    }
    void parsesTypedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(HistoryDate::parse(typed), date);
    }

    void summariesOfRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("both ends included")
            << d("2009-10-01") << d("2009-10-05")
            << QStringList{"0910010001/十月薪資", "0910050001/獎金", "0910050002/獎金"};
        QTest::newRow("one day, two descriptions")
            << d("2009-10-20") << d("2009-10-20") << QStringList{"0910200001/乙", "0910200001/甲"};
        QTest::newRow("across months") << d("2009-10-06") << d("2009-11-30")
                                       << QStringList{"0910200001/乙", "0910200001/甲", "0911020001/十一月"};
        // A reversed range is empty; the ends are not swapped.
        QTest::newRow("start after end") << d("2009-10-05") << d("2009-10-01") << QStringList{};
        QTest::newRow("nothing closed") << d("2010-01-01") << d("2010-12-31") << QStringList{};
    }
    void summariesOfRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        const QList<HistorySummary> summaries = HistoryStore(connection->db()).summaries(from, to);
        QStringList got = filenos(summaries);
        // Files of one date may come in any order; the dates themselves must ascend.
        for (int i = 1; i < summaries.size(); ++i)
            QVERIFY(summaries.at(i - 1).date <= summaries.at(i).date);
        // Both lists are sorted, so the comparison does not depend on how files of one date were
        // ordered.
        got.sort();
        rows.sort();
        QCOMPARE(got, rows);
    }

    void summaryCarriesDateAndFileTotal()
    {
        const QList<HistorySummary> summaries = HistoryStore(connection->db()).summaries(d("2009-10-01"), d("2009-10-01"));
        QCOMPARE(summaries.size(), 1);
        QCOMPARE(summaries.at(0).date, QDate(2009, 10, 1));
        // The two entries of the file share a description and so form one summary: 300 + 100.
        QCOMPARE(summaries.at(0).amtTotal, 400);
    }

    void rangeTotalIsSummedIn64Bits()
    {
        const HistoryStore store(connection->db());
        // 400 + 2000000000 + 2000000000 + 30 + 50, well above the 32-bit maximum of 2147483647.
        QCOMPARE(store.rangeTotal(d("2009-10-01"), d("2009-11-02")), Q_INT64_C(4000000480));
        QCOMPARE(store.rangeTotal(d("2010-01-01"), d("2010-01-31")), 0);
    }

    void entriesInIdOrderOrAsStored()
    {
        const HistoryStore store(connection->db());
        auto ids = [&](HistoryStore::EntryOrder order) {
            QStringList result;
            for (const HistoryEntry& e : store.entries(QStringLiteral("0910010001"), order))
                result << e.id;
            return result;
        };
        QCOMPARE(ids(HistoryStore::EntryOrder::ById), (QStringList{"E001", "E003"}));
        // The sample inserts E003 ahead of E001, so the two orders give different lists and cannot
        // be mistaken for each other.
        QCOMPARE(ids(HistoryStore::EntryOrder::AsStored), (QStringList{"E003", "E001"}));
        const HistoryEntry first = store.entries(QStringLiteral("0911020001"), HistoryStore::EntryOrder::ById).at(0);
        QCOMPARE(first.name, QStringLiteral("王五"));
        QCOMPARE(first.acno, QStringLiteral("0000000019"));
        QCOMPARE(first.amt, 50);
        QCOMPARE(first.memo, QStringLiteral("it’s"));
    }

    void deleteFileRemovesEveryRowOfItOnly()
    {
        // The file has one entry under each of two descriptions; deleting goes by file number and
        // takes both.
        QCOMPARE(HistoryStore(connection->db()).deleteFile(QStringLiteral("0910200001")), 2);
        QCOMPARE(historyRowCount(*folder, QStringLiteral("hf_fileno='0910200001'")), 0);
        QCOMPARE(historyRowCount(*folder), 5);
    }

    void deleteRangeIncludesBothEnds()
    {
        HistoryStore store(connection->db());
        // Both files of the 5th lose their one row and the file of the 20th loses two, so rows on
        // each boundary date are counted.
        QCOMPARE(store.deleteRange(d("2009-10-05"), d("2009-10-20")), 4);
        // The neighbours on either side stay: two rows of 1 October and one of 2 November.
        QCOMPARE(historyRowCount(*folder, QStringLiteral("hf_date in ('2009-10-01','2009-11-02')")), 3);
        QCOMPARE(historyRowCount(*folder), 3);
        QCOMPARE(store.deleteRange(d("2009-11-02"), d("2009-10-01")), 0);
        QCOMPARE(historyRowCount(*folder), 3);
    }

    // The summary of closed files is kept by the database itself, whoever
    // writes hfile: after every kind of change it holds what grouping the
    // entries gives, and a database without it reads the same.
    void summaryOfClosedFilesFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        // An empty change leaves the data alone and checks the summary as the inserts built it.
        QTest::newRow("as made") << "";
        QTest::newRow("file deleted") << "delete from hfile where hf_fileno='0910200001'";
        QTest::newRow("range deleted") << "delete from hfile where hf_date>='2009-10-05' and hf_date<='2009-10-20'";
        // The group survives with less in it: 400 over two entries becomes 300 over one.
        QTest::newRow("one entry of a file deleted") << "delete from hfile where hf_fileno='0910010001' and hf_id='E001'";
        // The date is part of the grouping, so the old summary row must vanish and a new one
        // appear.
        QTest::newRow("date changed") << "update hfile set hf_date='2009-12-01' where hf_fileno='0911020001'";
        // One statement touches every group. The file of 1 October has two entries, so its total
        // rises by 2 to 402.
        QTest::newRow("amount changed") << "update hfile set hf_amt=hf_amt+1";
        QTest::newRow("entry without amount or description added")
            << "insert into hfile (hf_date,hf_fileno,hf_seqno,hf_id) values ('2009-10-01','0910010001','00009','E009')";
    }
    void summaryOfClosedFilesFollowsEveryChange()
    {
        QFETCH(QString, change);
        if (!change.isEmpty())
            folder->exec(change);
        QSqlDatabase& db = connection->db();
        // Both queries sort by date, file and description, so equal contents give equal lists. The
        // sum of a group whose amounts are all null is null, and coalesce turns it into the 0
        // expected of the summary.
        QCOMPARE(rows(db, "select hs_date,hs_fileno,hs_description,hs_amt,hs_entries from hfile_summary order by 1,2,3"),
                 rows(db, "select hf_date,hf_fileno,hf_description,CAST(coalesce(sum(hf_amt),0) AS BIGINT),count(*) from hfile "
                          "group by 1,2,3 order by 1,2,3"));
        // Taken while the summary table still exists, as the picture the rebuilt one has to match.
        const QStringList summaries = everySummary(db);
        const QList<TransferFileItem> files = TransferFileStore(db, Clock::system()).historyFiles();
        // A company file without the summary gets it back, built from its
        // entries, when it is next opened.
        folder->exec("drop table hfile_summary");
        Connection reopened(folder->strConn());
        QCOMPARE(everySummary(reopened.db()), summaries);
        QCOMPARE(TransferFileStore(reopened.db(), Clock::system()).historyFiles(), files);
    }

    void unreadableRangeIsRefusedAndDeletesNothing()
    {
        // An invalid QDate formats as empty text. A row with an empty date is one that a range
        // made of two such dates could match, so the unchanged count below means more than that
        // nothing happened to fit.
        folder->exec(QStringLiteral("update hfile set hf_date='' where hf_fileno='0911020001'"));
        HistoryStore store(connection->db());
        QVERIFY_THROWS_EXCEPTION(Failure, store.deleteRange(QDate(), QDate()));
        QCOMPARE(historyRowCount(*folder), 7);
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_HistoryStore.moc"
