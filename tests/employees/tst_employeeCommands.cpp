/*
 * Runs the employee commands (add, list, export and import) against a fresh program folder and
 * checks exit code, output and the list left behind. The list is read back with the employees
 * command, so these tests also rest on its format: one line per employee, fields separated by TAB.
 * Exit code 1 marks input refused by the employee checks or a file that is not there, 2 a number
 * too long to be taken at all.
 */
#include "platform/AnsiText.h"
#include "employees/texts.h"

#include "CliRunner.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QTest>

namespace {
CliResult cli(const TestProgramFolder& folder, const QStringList& args)
{
    return runCli(folder.path(), args);
}
} // namespace

class tst_employeeCommands : public QObject {
    Q_OBJECT

private slots:
    void addEmployeeChecksLikeTheDialog_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("refusal");
        // Name and account are empty as well, so this row also fixes the order of the checks: the
        // duplicate number is reported first.
        QTest::newRow("duplicate first") << QStringList{"A1", "", ""} << EmployeeTexts::duplicateId;
        QTest::newRow("blank name") << QStringList{"B1", "  ", "1234567893"} << EmployeeTexts::missingName;
        QTest::newRow("empty account") << QStringList{"B1", "陳", ""} << EmployeeTexts::missingAcno;
        // Differs from the accepted 1234567893 only in its last digit.
        QTest::newRow("wrong account") << QStringList{"B1", "陳", "1234567890"} << EmployeeTexts::wrongAcno;
    }

    void addEmployeeChecksLikeTheDialog()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, refusal);
        TestProgramFolder folder;
        folder.addEmployee("A1", "甲", "1234567893");
        const CliResult run = cli(folder, QStringList{"add-employee"} + args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, refusal + u'\n');
        QCOMPARE(cli(folder, {"employees"}).out, QStringLiteral("A1\t甲\t1234567893\n"));
    }

    void addListExportImport()
    {
        TestProgramFolder folder;
        QCOMPARE(cli(folder, {"add-employee", "9", "王'五", "1234567893"}).exitCode, 0);
        QCOMPARE(cli(folder, {"add-employee", "10", "林", "0510100001"}).exitCode, 0);
        // The listing sorts numbers as text, so 10 comes before 9 although 9 was added first. The
        // apostrophe in the name comes back as a typographic one.
        const QString listing = QStringLiteral("10\t林\t0510100001\n9\t王’五\t1234567893\n");
        QCOMPARE(cli(folder, {"employees"}).out, listing);

        const CliResult exported = cli(folder, {"export-employees", folder.path()});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out, folder.file("EmpData.csv") + u'\n');
        // Two employees give two line ends, so the export writes no heading line.
        QCOMPARE(folder.readBytes("EmpData.csv").count("\r\n"), 2);

        // Emptied first, so that the listing below can only come from the imported file.
        folder.exec("DELETE FROM employee");
        const CliResult imported = cli(folder, {"import-employees", folder.file("EmpData.csv")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out, QStringLiteral("2\n"));
        QCOMPARE(cli(folder, {"employees"}).out, listing);
    }

    void numberLongerThanTheDialogTakesIsAUsageError()
    {
        TestProgramFolder folder;
        QCOMPARE(cli(folder, {"add-employee", "12345678901", "甲", "1234567893"}).exitCode, 2);
        QCOMPARE(cli(folder, {"employees"}).out, QString());
    }

    void importOfAMissingFileIsRefused()
    {
        TestProgramFolder folder;
        folder.addEmployee("A1", "甲", "1234567893");
        const CliResult run = cli(folder, {"import-employees", folder.file("none.txt")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, EmployeeTexts::noSuchFile.arg(folder.file("none.txt")) + u'\n');
        // The file is missed before the stored list is touched, so A1 stays.
        QCOMPARE(cli(folder, {"employees"}).out, QStringLiteral("A1\t甲\t1234567893\n"));
    }
};

QTEST_MAIN(tst_employeeCommands)
#include "tst_employeeCommands.moc"
