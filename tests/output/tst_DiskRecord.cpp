/*
 * Checks how one DiskEntry becomes one fixed-width line of bytes, and which entries end in a
 * Failure instead. entry() builds the input around a constant file number and employee ID, line()
 * builds the expected bytes, and the two data-driven tests run their tables through them. The
 * worked example spells its bytes out in hex, so it holds even if line() or AnsiText::encode(),
 * which other rows lean on, should change.
 */
#include "output/DiskRecord.h"
#include "output/diskTexts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"

#include <QTest>

namespace {

DiskEntry entry(const QVariant& account, const QVariant& amount, const QVariant& memo)
{
    // These two constants come back as the first two arguments of the expected messages in
    // refusals_data(), so both places must change together.
    return DiskEntry{QStringLiteral("0910200001"), QStringLiteral("E01"), account, amount, memo};
}

// A line with the fixed parts of the record around the three fields.
QByteArray line(const QByteArray& account, const QByteArray& amount, const QByteArray& memo)
{
    // Pads nothing itself: callers pass each field at its full 10 bytes. The line is then 10 + 10
    // + 3 + 11 + 10 + 15 + 2 = 61 bytes long.
    return account + amount + "192" + QByteArray(11, ' ') + memo + QByteArray(15, ' ') + "\r\n";
}

// A null that still has the type QString, unlike a plain QVariant(), which has no type at all.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

} // namespace

class tst_DiskRecord : public QObject {
    Q_OBJECT

private slots:
    void workedExampleByteForByte()
    {
        const DiskRecord record(entry(QStringLiteral("1234567890"), 36500, QStringLiteral("十月薪資")));
        // The amount is filled with zeros on the left: 36500 becomes 0000036500. The memo's four
        // characters take two bytes each, 8 in all, so two blanks (2020) fill its 10 bytes.
        const QByteArray expected = QByteArray::fromHex(
            "31323334353637383930" "30303030303336353030" "313932" "2020202020202020202020"
            "A451A4EBC17EB8EA2020" "202020202020202020202020202020" "0D0A");
        // Compared as spaced hex so that a mismatch is readable even where the bytes are not
        // printable.
        QCOMPARE(record.bytes().toHex(' '), expected.toHex(' '));
        QCOMPARE(record.bytes().size(), DiskRecord::kLineBytes);
        QCOMPARE(record.amount(), 36500);
    }

    void fields_data()
    {
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("memo");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray acct = "1234567890";
        const QByteArray blanks(10, ' ');
        // Seven characters of two bytes make 14 bytes; the field holds 10, which is exactly five
        // characters.
        QTest::newRow("seven characters keep five") << QVariant(acct) << QVariant(1) << QVariant(u"十月份薪資獎金"_qs)
                                                    << line(acct, "0000000001", AnsiText::encode(u"十月份薪資"_qs));
        QTest::newRow("blank memo") << QVariant(acct) << QVariant(1) << QVariant(u"   "_qs)
                                    << line(acct, "0000000001", blanks);
        QTest::newRow("empty memo") << QVariant(acct) << QVariant(1) << QVariant(QString())
                                    << line(acct, "0000000001", blanks);
        QTest::newRow("null memo") << QVariant(acct) << QVariant(1) << kNull << line(acct, "0000000001", blanks);
        // Blanks are trimmed before the field is padded: the two leading ones go, and "ab" gets
        // eight behind it.
        QTest::newRow("memo trimmed of blanks") << QVariant(acct) << QVariant(1) << QVariant(u"  ab  "_qs)
                                                << line(acct, "0000000001", "ab        ");
        // The 10-byte cut falls inside the fifth character: a blank takes its place.
        QTest::newRow("split character becomes a blank")
            << QVariant(acct) << QVariant(1) << QVariant(u"A十月份薪資"_qs)
            << line(acct, "0000000001", AnsiText::encode(u"A十月份薪"_qs) + ' ');
        // What lies past the cut is never written, so it cannot refuse the entry.
        QTest::newRow("unmappable character past the cut")
            << QVariant(acct) << QVariant(1) << QVariant(u"0123456789😀"_qs)
            << line(acct, "0000000001", "0123456789");
        // A null account is no reason to refuse: ten blanks take its place, and the amount and
        // memo are written as usual.
        QTest::newRow("removed employee") << kNull << QVariant(2500) << QVariant(u"x"_qs)
                                          << line(blanks, "0000002500", "x         ");
        QTest::newRow("account trimmed and padded") << QVariant(u" 12345 "_qs) << QVariant(1) << kNull
                                                    << line("12345     ", "0000000001", blanks);
        // Twelve digits lose the last two without a refusal. An amount that is too long is treated
        // differently, see "eleven digits" in refusals_data().
        QTest::newRow("account cut after ten") << QVariant(u"123456789012"_qs) << QVariant(1) << kNull
                                               << line(acct, "0000000001", blanks);
        // The largest amount that fits the ten digits. It is past 32 bits, so the literal has to
        // be a 64-bit one.
        QTest::newRow("ten digit amount") << QVariant(acct) << QVariant(Q_INT64_C(9999999999)) << kNull
                                          << line(acct, "9999999999", blanks);
        QTest::newRow("zero amount") << QVariant(acct) << QVariant(0) << kNull << line(acct, "0000000000", blanks);
        // A floating-point amount is accepted as long as it is whole; 12.5 is refused further
        // down.
        QTest::newRow("whole real amount") << QVariant(acct) << QVariant(700.0) << kNull
                                           << line(acct, "0000000700", blanks);
    }

    void fields()
    {
        QFETCH(QVariant, account);
        QFETCH(QVariant, amount);
        QFETCH(QVariant, memo);
        QFETCH(QByteArray, expected);
        const DiskRecord record(entry(account, amount, memo));
        QCOMPARE(record.bytes(), expected);
        // Holds each row to the one line length, whatever was cut, padded or left blank.
        QCOMPARE(record.bytes().size(), DiskRecord::kLineBytes);
    }

    void refusals_data()
    {
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("memo");
        QTest::addColumn<QString>("message");

        const QVariant acct(u"1234567890"_qs);
        // Fills the message in the order file number, employee ID, amount, so a row names only the
        // amount as the message shows it.
        const auto amountRefused = [](const QString& amount) {
            return DiskTexts::kAmountRefused.arg(u"0910200001"_qs, u"E01"_qs, amount);
        };
        QTest::newRow("negative") << acct << QVariant(-500) << kNull << amountRefused(u"-500"_qs);
        QTest::newRow("eleven digits") << acct << QVariant(Q_INT64_C(12345678901)) << kNull
                                       << amountRefused(u"12345678901"_qs);
        QTest::newRow("fraction") << acct << QVariant(12.5) << kNull << amountRefused(u"12.5"_qs);
        // A null amount is refused, not taken as 0, and appears in the message as empty text.
        QTest::newRow("no amount") << acct << kNull << kNull << amountRefused(QString());
        QTest::newRow("text amount") << acct << QVariant(u"abc"_qs) << kNull << amountRefused(u"abc"_qs);
        // The two characters before the unmappable one take 4 bytes, so it lies inside the 10 that
        // would be written. That is what sets this row apart from "unmappable character past the
        // cut".
        QTest::newRow("unmappable memo") << acct << QVariant(1) << QVariant(u"獎金😀"_qs)
                                         << DiskTexts::kMemoRefused.arg(u"0910200001"_qs, u"E01"_qs, u"獎金😀"_qs);
        // Ten full-width digits are refused as an account, where twelve plain digits are merely
        // cut. The message repeats the text as it was entered.
        QTest::newRow("double-byte account")
            << QVariant(u"１２３４５６７８９０"_qs) << QVariant(1) << kNull
            << DiskTexts::kAccountRefused.arg(u"0910200001"_qs, u"E01"_qs, u"１２３４５６７８９０"_qs);
    }

    void refusals()
    {
        QFETCH(QVariant, account);
        QFETCH(QVariant, amount);
        QFETCH(QVariant, memo);
        QFETCH(QString, message);
        try {
            // The refusal comes out of the constructor, so getting past this line is already the
            // failure; QFAIL then shows the line that was built.
            DiskRecord record(entry(account, amount, memo));
            QFAIL(qPrintable(u"written as "_qs + QString::fromLatin1(record.bytes())));
        } catch (const Failure& failure) {
            QCOMPARE(failure.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(tst_DiskRecord)
#include "tst_DiskRecord.moc"
