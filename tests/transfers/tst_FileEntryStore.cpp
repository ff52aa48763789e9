/*
 * Checks how amounts are read and shown, and how the entry store checks, adds, changes, totals and
 * removes the entries of a file. Each store test starts from a fresh fixture, calls the store on
 * the fixture's connection and compares what it returns, or the mfile rows read back as text.
 * Several tests keep entries in a second file, to show that a call stays within the file it was
 * given.
 */
#include "TransferFixture.h"
#include "platform/Failure.h"
#include "rules/Amount.h"
#include "transfers/FileEntryStore.h"
#include "transfers/texts.h"

#include <QTest>

namespace {
// Sorted by file and then sequence number, so tests can pick a row by its place.
const QString mfileRows = QStringLiteral(
    "SELECT mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description FROM mfile ORDER BY mf_fileno, mf_seqno");
}

class tst_FileEntryStore : public QObject {
    Q_OBJECT

private slots:
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");  // -1 here: refused
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits") << "1500" << qint64(1500) << true;
        QTest::newRow("blanks around") << " 1500 " << qint64(1500) << true;
        QTest::newRow("grouped") << "1,500" << qint64(1500) << true;
        // One more than the largest signed 32-bit number.
        QTest::newRow("grouped millions") << "2,147,483,648" << qint64(2147483648LL) << true;
        QTest::newRow("zero decimals") << "1500.00" << qint64(1500) << true;
        // Reading lets a sign through; whether the amount is in range is a separate question.
        QTest::newRow("signs") << "-20" << qint64(-20) << true;
        QTest::newRow("plus") << "+7" << qint64(7) << true;
        QTest::newRow("zero") << "0" << qint64(0) << true;
        QTest::newRow("letters") << "12a" << qint64(-1) << false;
        // Decimals pass only when they are zero, as in the 1500.00 above; nothing is rounded.
        QTest::newRow("fraction") << "1500.50" << qint64(-1) << false;
        QTest::newRow("misplaced grouping") << "15,00" << qint64(-1) << false;
        QTest::newRow("empty") << "" << qint64(-1) << false;
        // Twenty digits, while the largest 64-bit number has nineteen; it is refused instead of
        // wrapped.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(-1) << false;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QFETCH(bool, accepted);
        // The leading :: is needed because the test slot of the same name would hide the function.
        const auto parsed = ::parseAmount(text);
        QCOMPARE(parsed.has_value(), accepted);
        // Reading the value of an empty optional is undefined, so a refused text stops at the
        // check above.
        if (accepted)
            QCOMPARE(*parsed, expected);
    }

    void formatAmount_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("thousands") << qint64(2600) << "2,600";
        QTest::newRow("past 32 bits") << qint64(4000000000LL) << "4,000,000,000";
        QTest::newRow("negative") << qint64(-1234) << "-1,234";
    }

    void formatAmount()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(::formatAmount(amount), text);
    }

    // Each row may have several faults, and the expected refusal shows which is told first:
    // employee number missing, number unknown, memo missing, then the amount. The field is where
    // the clerk has to correct it.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Field>("field");
        using namespace TransferTexts;
        QTest::newRow("all empty") << "  " << "" << "" << EnterEmployeeId << Field::EmployeeId;
        QTest::newRow("unknown number") << "E99" << "" << "" << NoSuchEmployee << Field::EmployeeId;
        // A blank memo counts as missing, and is told although the amount is missing too.
        QTest::newRow("memo before amount") << "E01" << "" << " " << EnterMemo << Field::Memo;
        QTest::newRow("amount empty") << "E01" << "  " << "m" << EnterAmount << Field::Amount;
        QTest::newRow("amount not a number") << "E01" << "12a" << "m" << BadAmount << Field::Amount;
        QTest::newRow("amount with a fraction") << "E01" << "1.5" << "m" << BadAmount << Field::Amount;
        QTest::newRow("accepted") << " E01 " << " 1500 " << "m" << "" << Field::None;
    }

    void checksInOrder()
    {
        QFETCH(QString, id);
        QFETCH(QString, amount);
        QFETCH(QString, memo);
        QFETCH(QString, refusal);
        QFETCH(Field, field);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        FileEntryStore store(f.connection.db());
        // Empty when the entry is accepted, which the comparisons below turn into an empty text
        // and Field::None.
        const auto checked = store.check({id, amount, memo});
        QCOMPARE(checked ? checked->text : QString(), refusal);
        QCOMPARE(checked ? checked->field : Field::None, field);
        if (checked) {
            // add() must refuse the same input by itself, for a caller that skipped check(), and
            // leave the table empty.
            QVERIFY_THROWS_EXCEPTION(Failure, store.add("0910200001", {id, amount, memo}, "d"));
            QVERIFY(f.rows(mfileRows).isEmpty());
        }
    }

    void addStoresTheTrimmedNumberAndAmount()
    {
        TransferFixture f;
        // The employee is stored with a typographic apostrophe but looked up below with a straight
        // one, so the store has to convert what is typed before it searches.
        f.folder.addEmployee("E’1", "甲", "0000000000");
        f.folder.addEntry("0910200001", "00012", "E02", 5);
        f.folder.addEntry("0910200001", "00001", "E03", 5);
        f.folder.addEntry("0910200002", "00040", "E03", 5);
        FileEntryStore store(f.connection.db());
        QCOMPARE(store.employeeName(" E'1 "), QString("甲"));
        // The highest number in this file is 00012, so the new one is 00013; the 00040 belongs to
        // another file and does not count.
        QCOMPARE(store.add("0910200001", {" E'1 ", " 1,500 ", "it's "}, " 十月's "), "00013");
        // The third row, after 00001 and 00012 of the same file. The memo keeps its trailing
        // blank, while the number, amount and description are trimmed.
        QCOMPARE(f.rows(mfileRows).at(2), "00013|E’1|1500|it’s |0910200001|十月’s");
    }

    void sequenceNumbers_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::newRow("first entry") << QStringList{} << "00001";
        QTest::newRow("gaps are not reused") << QStringList{"00001", "00012"} << "00013";
        // Sequence numbers have five digits, so nothing can follow 99999.
        QTest::newRow("99999 is the last") << QStringList{"99999"} << "";
    }

    void sequenceNumbers()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        for (const QString& seqno : existing)
            f.folder.addEntry("0910200001", seqno, "E01", 1);
        FileEntryStore store(f.connection.db());
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Failure, store.add("0910200001", {"E01", "1", "m"}, "d"));
            QCOMPARE(f.rows(mfileRows).size(), existing.size());
        } else {
            QCOMPARE(store.add("0910200001", {"E01", "1", "m"}, "d"), expected);
        }
    }

    void gridOrderEditsAndTotals()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        f.folder.addEntry("0910200001", "00001", "E02", 2500);
        f.folder.addEntry("0910200001", "00002", "E01", 100);
        // An entry whose number matches no employee is still listed, with an empty name and
        // account.
        f.folder.addEntry("0910200001", "00003", "E09", 0);  // employee removed
        f.folder.addEntry("0910200002", "00001", "E01", 999);
        FileEntryStore store(f.connection.db());

        const QList<FileEntry> entries = store.entries("0910200001");
        QCOMPARE(entries.size(), 3);
        // The grid goes by employee number, so E01 comes first although its sequence number is
        // 00002.
        QCOMPARE(entries.at(0).id, "E01");
        QCOMPARE(entries.at(1).name, "乙");
        QCOMPARE(entries.at(2).name, QString());
        QCOMPARE(entries.at(2).acno, QString());
        // 2500 + 100 + 0; the 999 lies in the other file.
        QCOMPARE(store.total("0910200001"), 2600);

        // An argument of nullopt leaves that field alone: here only the amount changes, and 3000 +
        // 100 gives 3100.
        store.setEntry("0910200001", "00001", 3000, std::nullopt);
        QCOMPARE(store.total("0910200001"), 3100);
        store.setEntry("0910200001", "00001", std::nullopt, "it's");
        QCOMPARE(store.entries("0910200001").at(1).memo, "it’s");
        QCOMPARE(store.total("0910200001"), 3100);
        QVERIFY_THROWS_EXCEPTION(Failure, store.setEntry("0910200001", "00099", 1, std::nullopt));

        // Each amount fits in 32 bits, but 2,000,000,000 twice plus 3000 does not, so the total
        // has to be summed in 64 bits.
        store.setEntry("0910200001", "00003", 2'000'000'000, std::nullopt);
        store.setEntry("0910200001", "00002", 2'000'000'000, std::nullopt);
        QCOMPARE(store.total("0910200001"), 4'000'003'000LL);
    }

    void removeOneEntry()
    {
        TransferFixture f;
        f.folder.addEntry("0910200001", "00001", "E01", 1);
        f.folder.addEntry("0910200001", "00002", "E02", 2);
        f.folder.addEntry("0910200002", "00001", "E01", 3);
        FileEntryStore store(f.connection.db());
        QVERIFY(store.remove("0910200001", "00001"));
        // Removing the entry again reports false instead of throwing. The other file's 00001
        // stays, so the sequence number alone does not pick the entry.
        QVERIFY(!store.remove("0910200001", "00001"));
        QCOMPARE(f.rows(mfileRows), (QStringList{"00002|E02|2|m|0910200001|d", "00001|E01|3|m|0910200002|d"}));
    }
};

// Runs without a GUI application, which is enough as long as no test here creates a widget.
QTEST_GUILESS_MAIN(tst_FileEntryStore)
#include "tst_FileEntryStore.moc"
