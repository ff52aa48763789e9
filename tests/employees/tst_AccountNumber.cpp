/*
 * Runs CheckAccountNumber over a table of account numbers and compares its answer with the
 * expected one. check_data supplies the rows and Qt Test calls check once for each. Many accepted
 * numbers have a refused neighbour that differs only in the last digit.
 */
#include "employees/AccountNumber.h"

#include <QTest>

class tst_AccountNumber : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QString>("acno");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("general rule") << "1234567893" << true;
        QTest::newRow("general rule, wrong digit") << "1234567890" << false;
        QTest::newRow("05101 rewritten, general") << "0510100001" << true;
        QTest::newRow("05190 rewritten, range rule") << "0519000126" << true;
        QTest::newRow("range rule") << "1719000603" << true;
        // Differs from the accepted row above only in the last digit, 0 for 3.
        QTest::newRow("range rule wins over general") << "1719000600" << false;
        QTest::newRow("rule a") << "0126000001" << true;
        QTest::newRow("rule a, wrong digit") << "0126000002" << false;
        QTest::newRow("rule b1") << "0127800005" << true;
        QTest::newRow("rule b2") << "0127000008" << true;
        QTest::newRow("rule b2, wrong digit") << "0127000007" << false;
        QTest::newRow("rule a with A=21") << "2126000001" << true;
        QTest::newRow("05 passes general") << "0531234567" << true;
        // Two last digits pass for the same first nine here, 7 and 9, while 8 in the next refused
        // row does not.
        QTest::newRow("05 second try as 12") << "0531234569" << true;
        QTest::newRow("05 fails both") << "0531234568" << false;
        QTest::newRow("05290 rewritten, no second try") << "0529000127" << false;
        QTest::newRow("052083 rewritten") << "0520830000" << false;
        QTest::newRow("all zero") << "0000000000" << false;
        QTest::newRow("nine digits") << "123456789" << false;
        QTest::newRow("eleven digits") << "12345678930" << false;
        QTest::newRow("letter") << "123456789A" << false;
        // Ten characters like a real number, so a length check alone would let it through; blanks
        // are refused and not trimmed.
        QTest::newRow("blank") << "123456789 " << false;
        QTest::newRow("leading blank") << " 123456789" << false;
        QTest::newRow("sign") << "+123456789" << false;
        QTest::newRow("decimal point") << "12345678.9" << false;
        // The same digits as the accepted first row. QChar::isDigit is true for them, so only a
        // test for 0 to 9 keeps them out.
        QTest::newRow("fullwidth digits") << QStringLiteral("１２３４５６７８９３") << false;
        QTest::newRow("empty") << "" << false;
    }
    void check()
    {
        QFETCH(QString, acno);
        QFETCH(bool, accepted);
        QCOMPARE(CheckAccountNumber(acno), accepted);
    }
};

QTEST_GUILESS_MAIN(tst_AccountNumber)
#include "tst_AccountNumber.moc"
