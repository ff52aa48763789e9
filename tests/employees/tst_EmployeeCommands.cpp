/*
 * Runs the employee commands of the command-line program and compares exit code, standard output
 * and standard error. Each test sets up its own TestProgramFolder, hands its path to `cli` with
 * the arguments, and often asks the `employees` command afterwards what is stored. In these tests
 * exit code 0 means done, 1 a refusal by the program's rules and 2 a usage error. Data refused
 * with code 1 must leave the stored list as it was.
 */
#include "platform/AnsiText.h"
#include "employees/EmployeeListFile.h"
#include "employees/ListAccountCheck.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"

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

class tst_EmployeeCommands : public QObject {
    Q_OBJECT

private slots:
    void addEmployeeChecksLikeTheDialog_data()
    {
        // The arguments stand in the order number, name, account.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("refusal");
        // Three things are wrong here: A1 exists, and name and account are empty. Expecting the
        // duplicate text fixes that check as the first one.
        QTest::newRow("duplicate first") << QStringList{"A1", "", ""} << EmployeeTexts::duplicateId;
        // A name of two blanks counts as missing. The account is one that passes, so the name
        // alone can cause the refusal.
        QTest::newRow("blank name") << QStringList{"B1", "  ", "1234567893"} << EmployeeTexts::missingName;
        QTest::newRow("empty account") << QStringList{"B1", "陳", ""} << EmployeeTexts::missingAcno;
        QTest::newRow("wrong account") << QStringList{"B1", "陳", "1234567890"} << EmployeeTexts::wrongAcno;
        const QString nameBreak = FieldLimits::lineBreakRefused.arg(EmployeeTexts::nameField);
        const QString idBreak = FieldLimits::lineBreakRefused.arg(EmployeeTexts::idField);
        // `employees` prints its fields with TABs between them, so a TAB inside a name would shift
        // the account into a fourth column.
        QTest::newRow("TAB in the name") << QStringList{"B1", "陳\t大", "1234567893"} << nameBreak;
        QTest::newRow("line break in the name") << QStringList{"B1", "陳\n大", "1234567893"} << nameBreak;
        QTest::newRow("CR in the number") << QStringList{"B\r1", "陳", "1234567893"} << idBreak;
    }

    void addEmployeeChecksLikeTheDialog()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, refusal);
        TestProgramFolder folder;
        // A1 is what the duplicate row collides with, and the last comparison finds it unchanged
        // and alone.
        folder.addEmployee("A1", "甲", "1234567893");
        const CliResult run = cli(folder, QStringList{"add-employee"} + args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, refusal + u'\n');
        QCOMPARE(cli(folder, {"employees"}).out, QStringLiteral("A1\t甲\t1234567893\n"));
    }

    void addListExportImport()
    {
        TestProgramFolder folder;
        // The straight apostrophe typed here is stored as U+2019, which is why the listing below
        // shows another character.
        QCOMPARE(cli(folder, {"add-employee", "9", "王'五", "1234567893"}).exitCode, 0);
        QCOMPARE(cli(folder, {"add-employee", "10", "林", "0510100001"}).exitCode, 0);
        // Numbers sort as text: "10" comes before "9", though 9 was added first.
        const QString listing = QStringLiteral("10\t林\t0510100001\n9\t王’五\t1234567893\n");
        QCOMPARE(cli(folder, {"employees"}).out, listing);

        const CliResult exported = cli(folder, {"export-employees", folder.path()});
        QCOMPARE(exported.exitCode, 0);
        // The command is given a folder and prints the full path of the file it wrote there.
        QCOMPARE(exported.out, folder.file("EmpData.csv") + u'\n');
        // Two employees give two CR LF pairs, so the last line is ended as well.
        QCOMPARE(folder.readBytes("EmpData.csv").count("\r\n"), 2);

        // With the table emptied, the listing below can come only from the exported file.
        folder.exec("DELETE FROM employee");
        const CliResult imported = cli(folder, {"import-employees", folder.file("EmpData.csv")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out, QStringLiteral("2\n"));
        QCOMPARE(cli(folder, {"employees"}).out, listing);
    }

    void numberLongerThanTheDialogTakesIsAUsageError()
    {
        TestProgramFolder folder;
        // The number has eleven characters while name and account are acceptable. Its length gives
        // exit code 2, unlike the refusals above, which give 1.
        QCOMPARE(cli(folder, {"add-employee", "12345678901", "甲", "1234567893"}).exitCode, 2);
        QCOMPARE(cli(folder, {"employees"}).out, QString());
    }

    void checkListNamesEachFailingRowAndImportsNothing()
    {
        TestProgramFolder folder;
        folder.addEmployee("A1", "甲", "1234567893");
        QFile list(folder.file("list.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(AnsiText::encode(u"B1\t乙\t1234567893\r\n\r\nB2\t丙\t1234567890\r\nB3\t丁\t\r\n"_qs));
        list.close();

        const CliResult run = cli(folder, {"check-list", list.fileName()});
        QCOMPARE(run.exitCode, 1);
        // Each failing row gives line, number, account and reason. B3 has no account, which leaves
        // two TABs side by side. B1 passes and is not named.
        QCOMPARE(run.out, u"3\tB2\t1234567890\t%1\n4\tB3\t\t%2\n"_qs.arg(EmployeeTexts::wrongAcno,
                                                                         EmployeeTexts::missingAcno));
        QCOMPARE(cli(folder, {"employees"}).out, QStringLiteral("A1\t甲\t1234567893\n"));

        // WriteOnly empties the file first, so nothing of the failing list is left in it.
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("B1\tx\t1234567893\r\n");
        list.close();
        const CliResult good = cli(folder, {"check-list", list.fileName()});
        QCOMPARE(good.exitCode, 0);
        QCOMPARE(good.out, QString());
    }

    // The import takes every account, and tells on stderr the same warning
    // the window shows after an import: each line the bank would refuse.
    void importWarnsOfTheAccountsTheBankRefuses()
    {
        TestProgramFolder folder;
        QFile list(folder.file("list.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(AnsiText::encode(u"B1\t乙\t1234567893\r\nB2\t丙\t1234567890\r\nB3\t丁\t\r\n"_qs));
        list.close();
        const CliResult run = cli(folder, {"import-employees", list.fileName()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("3\n"));
        const QString warning = ListAccountCheck::warning(
            ListAccountCheck::failures(EmployeeListFile::read(list.fileName())));
        // The expected text comes from the program's own functions, so its content is checked here
        // before it serves as the measure for stderr.
        QVERIFY(warning.contains(u"B2"_qs) && warning.contains(u"B3"_qs) && !warning.contains(u"B1"_qs));
        QCOMPARE(run.err, warning + u'\n');

        list.remove();
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("B1\tx\t1234567893\r\n");
        list.close();
        QCOMPARE(cli(folder, {"import-employees", list.fileName()}).err, QString());
    }

    void checkListOfABadFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("message");
        // The folder does not exist yet when the rows are built, so PATH holds the place until the
        // test puts in the real path.
        QTest::newRow("missing file") << QByteArray() << EmployeeTexts::noSuchFile.arg("PATH");
        QTest::newRow("short line") << QByteArray("B1\tx\r\n") << Failure::printable(EmployeeTexts::tooFewFields.arg(1).arg("B1\tx"));
    }

    void checkListOfABadFileIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestProgramFolder folder;
        const QString path = folder.file("list.txt");
        if (!content.isEmpty()) {
            // The file closes at the end of this block, so its bytes are written before the
            // command reads them.
            QFile list(path);
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(content);
        }
        const CliResult run = cli(folder, {"check-list", path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QString(message).replace("PATH", path) + u'\n');
    }

    void importOfAMissingFileIsRefused()
    {
        TestProgramFolder folder;
        folder.addEmployee("A1", "甲", "1234567893");
        const CliResult run = cli(folder, {"import-employees", folder.file("none.txt")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, EmployeeTexts::noSuchFile.arg(folder.file("none.txt")) + u'\n');
        QCOMPARE(cli(folder, {"employees"}).out, QStringLiteral("A1\t甲\t1234567893\n"));
    }
};

QTEST_MAIN(tst_EmployeeCommands)
#include "tst_EmployeeCommands.moc"
