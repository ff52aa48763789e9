/*
 * Checks the company registry kept in a folder's own file: how the stored company count is turned
 * into a number, and how a company's index leads to its section and database file. Each test
 * starts from an empty temporary folder, so no registry exists until a write or a setter makes it.
 */
#include "folder/CompanyRegistry.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CompanyRegistry : public QObject {
    Q_OBJECT
private slots:
    void countConversion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");  // -99999: an error
        QTest::newRow("plain") << "2" << 2;
        QTest::newRow("blanks") << "  5 " << 5;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-3" << -3;
        // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
        QTest::newRow("half rounds to even") << "2.5" << 2;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("not a number") << "two" << -99999;
        QTest::newRow("trailing text") << "3x" << -99999;
        // One more than a qint16 can hold, so there is no count; the value is not wrapped to a
        // negative one.
        QTest::newRow("too big") << "32768" << -99999;
        QTest::newRow("largest") << "32767" << 32767;
    }
    void countConversion()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        QTemporaryDir dir;
        CompanyRegistry registry(dir.path());
        registry.write("var", "comps", stored);
        const auto count = registry.count();
        // No qint16 can be -99999, so the mark for an error cannot be mistaken for a count.
        QCOMPARE(count.has_value() ? int(*count) : -99999, expected);
    }

    void missingRegistryHasNoCount()
    {
        QTemporaryDir dir;
        QVERIFY(!CompanyRegistry(dir.path()).count().has_value());
    }

    void companiesByIndex()
    {
        QTemporaryDir dir;
        CompanyRegistry registry(dir.path());
        registry.setCount(3);
        registry.setCompanyValue(0, "name", QStringLiteral("許功蓋公司"));
        registry.setCompanyValue(1, "name", "B");
        QCOMPARE(registry.companyValue(0, "name"), QStringLiteral("許功蓋公司"));
        // Reads the section directly to show that index 1 is stored under cmp1.
        QCOMPARE(registry.read("cmp1", "name"), QStringLiteral("B"));
        QCOMPARE(registry.companyValue(2, "name"), QString());  // a missing section reads empty
        QCOMPARE(*registry.count(), qint16(3));
        QCOMPARE(CompanyRegistry::sectionOf(12), QStringLiteral("cmp12"));
        QCOMPARE(CompanyRegistry::databaseFileName(2), QStringLiteral("ravarivo2.mdb"));
    }
};

QTEST_GUILESS_MAIN(tst_CompanyRegistry)
#include "tst_CompanyRegistry.moc"
