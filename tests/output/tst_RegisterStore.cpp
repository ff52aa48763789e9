/*
 * Checks which entries RegisterStore reads for one file, in which order, and how they are counted
 * and summed. Each test writes its rows into a fresh TestProgramFolder, opens a Connection on that
 * folder and reads through the store. currentFile() takes name and account from the employee
 * table, while historyFile() takes them from the history rows themselves, and the fixtures are
 * made so that a mix-up of the two would show.
 */
#include "DiskFixture.h"
#include "TestProgramFolder.h"
#include "db/Connection.h"
#include "output/RegisterStore.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order and the repeats of the rows, so one comparison covers selection, sorting and
// double entries.
QStringList ids(const RegisterData& data)
{
    QStringList found;
    for (const RegisterRow& row : data.rows)
        found << row.id;
    return found;
}

} // namespace

class tst_RegisterStore : public QObject {
    Q_OBJECT

private slots:
    // Zero amounts are left out, lines come in employee ID order whatever
    // the entry order, an employee with two entries counts once, and an
    // entry whose employee was removed prints with blank name and account.
    void currentFile()
    {
        TestProgramFolder folder;
        folder.addEmployee(u"E03"_s, u"王小明"_s, u"1234567890"_s);
        folder.addEmployee(u"E01"_s, u"陳大華"_s, u"0012345678"_s);
        folder.addEmployee(u"E02"_s, u"林美麗"_s, u"9876543210"_s);
        folder.addEntry(u"0910200001"_s, u"00001"_s, u"E03"_s, 1000, u"薪資"_s);
        folder.addEntry(u"0910200001"_s, u"00002"_s, u"E01"_s, 200000, u"獎金"_s);
        // E02 has an employee record but only an amount of 0 in this file, so the ID must be
        // missing from the result.
        folder.addEntry(u"0910200001"_s, u"00003"_s, u"E02"_s, 0, QVariant());
        folder.addEntry(u"0910200001"_s, u"00004"_s, u"E03"_s, 34567, u"加班"_s);
        folder.addEntry(u"0910200001"_s, u"00005"_s, u"E99"_s, 500, u"離職"_s);
        // Belongs to another file. If it slipped in, E02 would appear among the IDs and the total
        // would be 777 too high.
        folder.addEntry(u"0910200002"_s, u"00001"_s, u"E02"_s, 777, u"別的檔"_s);

        Connection connection(folder.strConn());
        const RegisterData data = RegisterStore(connection.db()).currentFile(u"0910200001"_s);

        QCOMPARE(ids(data), QStringList({u"E01"_s, u"E03"_s, u"E03"_s, u"E99"_s}));
        // Four lines but three persons, E01, E03 and E99: E03 counts once, and the removed
        // employee still counts.
        QCOMPARE(data.headCount, 3);
        QCOMPARE(data.total(), qint64(200000 + 1000 + 34567 + 500));
        QCOMPARE(data.rows[0].name.toString(), u"陳大華"_s);
        QCOMPARE(data.rows[0].acno.toString(), u"0012345678"_s);
        QCOMPARE(data.rows[0].memo.toString(), u"獎金"_s);
        // Row 3 is E99, last in ID order. Its name and account are null, not merely empty text.
        QVERIFY(data.rows[3].name.isNull());
        QVERIFY(data.rows[3].acno.isNull());
    }

    void allZeroFileIsEmpty()
    {
        TestProgramFolder folder;
        folder.addEmployee(u"E01"_s, u"陳大華"_s, u"0012345678"_s);
        folder.addEntry(u"0910200001"_s, u"00001"_s, u"E01"_s, 0, QVariant());

        Connection connection(folder.strConn());
        const RegisterData data = RegisterStore(connection.db()).currentFile(u"0910200001"_s);

        QVERIFY(data.rows.isEmpty());
        // With no rows left, head count and total are plain zeros and reading does not fail.
        QCOMPARE(data.headCount, 0);
        QCOMPARE(data.total(), qint64(0));
    }

    // History lines carry the name and account kept at cut-off, not the
    // employee's present ones, and only the chosen file's entries.
    void historyFile()
    {
        TestProgramFolder folder;
        // E01 now has another name and account than in the history row below. E02 and E03 are no
        // employees at all, so names looked up in the employee table would come out wrong or
        // missing.
        folder.addEmployee(u"E01"_s, u"改名後"_s, u"1111111111"_s);
        // Entered before E01's row and with the higher sequence number, yet expected second.
        folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200002"_s, .seqno = u"00002"_s, .id = u"E02"_s,
                            .name = u"林美麗"_s, .acno = u"9876543210"_s, .amt = 300, .memo = u""_s,
                            .description = u"十月"_s}});
        folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200002"_s, .seqno = u"00001"_s, .id = u"E01"_s,
                            .name = u"陳大華"_s, .acno = u"0012345678"_s, .amt = 200, .memo = u""_s,
                            .description = u"十月"_s}});
        folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200001"_s, .seqno = u"00001"_s, .id = u"E03"_s,
                            .name = u"王小明"_s, .acno = u"1234567890"_s, .amt = 100, .memo = u""_s,
                            .description = u"十月"_s}});

        Connection connection(folder.strConn());
        // Kept in a variable for two lookups. The second key contains quotes: pasted into a quoted
        // literal it would read 'x' OR 'a'='a', which is true for any row, so an empty result
        // shows that it was bound as a value.
        const RegisterStore store(connection.db());
        const RegisterData data = store.historyFile(u"0910200002"_s);

        QCOMPARE(ids(data), QStringList({u"E01"_s, u"E02"_s}));
        QCOMPARE(data.headCount, 2);
        QCOMPARE(data.total(), qint64(500));
        QCOMPARE(data.rows[0].name.toString(), u"陳大華"_s);
        QCOMPARE(data.rows[0].acno.toString(), u"0012345678"_s);
        // The key is a value, never SQL text.
        QVERIFY(store.historyFile(u"x' OR 'a'='a"_s).rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_RegisterStore)
#include "tst_RegisterStore.moc"
