/*
 * Checks how the register prints accounts, amounts and sums. Each of the three tests passes the
 * values of its table to one RegisterFormat function and compares the text that comes back, with
 * null, negative, overlong and non-numeric values among them.
 */
#include "output/RegisterFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_RegisterFormat : public QObject {
    Q_OBJECT

private slots:
    void account_data()
    {
        QTest::addColumn<QVariant>("acno");
        QTest::addColumn<QString>("printed");
        QTest::newRow("ten digits") << QVariant(u"1234567890"_s) << u"12-3-4567890"_s;
        QTest::newRow("leading zeros kept") << QVariant(u"0012345678"_s) << u"00-1-2345678"_s;
        // Filled with zeros on the left to ten digits before it is split: 12345 becomes
        // 0000012345, then 00-0-0012345.
        QTest::newRow("short padded") << QVariant(u"12345"_s) << u"00-0-0012345"_s;
        // The groups are counted from the right: the last seven digits, the one before them, then
        // whatever is left, here 123.
        QTest::newRow("long widens first group") << QVariant(u"12345678901"_s) << u"123-4-5678901"_s;
        QTest::newRow("removed employee") << QVariant() << QString();
        QTest::newRow("empty") << QVariant(QString()) << QString();
        // Text that is not all digits is printed as it stands, neither padded nor split.
        QTest::newRow("not a number") << QVariant(u"12-AB"_s) << u"12-AB"_s;
    }
    void account()
    {
        QFETCH(QVariant, acno);
        QFETCH(QString, printed);
        QCOMPARE(RegisterFormat::account(acno), printed);
    }

    void amount_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("zero") << QVariant(0) << u"0"_s;
        QTest::newRow("below a thousand") << QVariant(999) << u"999"_s;
        QTest::newRow("thousands") << QVariant(36500) << u"36,500"_s;
        // Past 32 bits, hence the qint64.
        QTest::newRow("billions") << QVariant(qint64(12345678901)) << u"12,345,678,901"_s;
        QTest::newRow("negative") << QVariant(-36500) << u"-36,500"_s;
        // A null amount prints as nothing, where a real 0 prints "0".
        QTest::newRow("null") << QVariant() << QString();
    }
    void amount()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, printed);
        QCOMPARE(RegisterFormat::amount(value), printed);
    }

    void sum_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("zero") << qint64(0) << u"$0"_s;
        QTest::newRow("grouped") << qint64(1234567) << u"$1,234,567"_s;
        QTest::newRow("past 32 bits") << qint64(3000000000) << u"$3,000,000,000"_s;
        // The minus sign goes before the dollar sign, not between it and the digits.
        QTest::newRow("negative") << qint64(-1500) << u"-$1,500"_s;
    }
    void sum()
    {
        QFETCH(qint64, value);
        QFETCH(QString, printed);
        QCOMPARE(RegisterFormat::sum(value), printed);
    }
};

QTEST_GUILESS_MAIN(tst_RegisterFormat)
#include "tst_RegisterFormat.moc"
