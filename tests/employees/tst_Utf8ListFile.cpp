/*
 * Checks how employee lists in UTF-8 CSV, UTF-8 TAB and Big5 TAB form are read, and which lines
 * are refused. Two data-driven tests call EmployeeListFile::parse on raw bytes, one comparing the
 * employees it returns, the other the message of the Failure it throws. The remaining tests go the
 * whole way, through the import command and through the main window's import button, and read the
 * stored list back with the employees command.
 */
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeView.h"
#include "employees/texts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "shell/frmMain.h"

#include "CliRunner.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

// Makes ListFormat known to Qt's meta-type system, through which addColumn and QFETCH store and
// fetch the test columns.
Q_DECLARE_METATYPE(ListFormat)

namespace {

const QByteArray bom("\xEF\xBB\xBF");

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// A failed QVERIFY returns only from this helper, not from the test that called it. The failure is
// recorded, but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList listed(const QByteArray& bytes, ListFormat format)
{
    QStringList parsed;
    for (const ListedEmployee& l : EmployeeListFile::parse(bytes, format))
        parsed << QString::number(l.line) + u'|' + l.employee.id + u'|' + l.employee.name + u'|' + l.employee.acno;
    return parsed;
}

CliResult cli(const TestProgramFolder& folder, const QStringList& args)
{
    return runCli(folder.path(), args);
}

} // namespace

class tst_Utf8ListFile : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<ListFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("employees");  // line|id|name|acno
        QTest::newRow("CSV with a byte-order mark, detected")
            << ListFormat::Detect << bom + utf8(u"1,王小明,1234567893\r\n2,\"李, 大\",0510100001\r\n"_qs)
            << QStringList{"1|1|王小明|1234567893", "2|2|李, 大|0510100001"};
        // The doubled quote stands for one quote, so the first field reads A"1. The empty name is
        // kept here, since parsing does not judge whether a field is filled in.
        QTest::newRow("CSV quotes doubled, empty quoted field, fourth field ignored")
            << ListFormat::Utf8Csv << utf8(u"\"A\"\"1\",\"\",\"0510100001\",note\n"_qs)
            << QStringList{"1|A\"1||0510100001"};
        QTest::newRow("CSV blank records skipped, last line without an end")
            << ListFormat::Utf8Csv << utf8(u"\r\n , \r\n3,陳'一,1"_qs) << QStringList{"3|3|陳'一|1"};
        QTest::newRow("CSV fields not trimmed") << ListFormat::Utf8Csv << utf8(u" 1 , 王,1 \r\n"_qs)
                                                << QStringList{"1| 1 | 王|1 "};
        QTest::newRow("UTF-8 TAB with a byte-order mark, detected")
            << ListFormat::Detect << bom + utf8(u"1\t王, 小明\t1234567893\r\n"_qs)
            << QStringList{"1|1|王, 小明|1234567893"};
        QTest::newRow("UTF-8 TAB chosen, no mark") << ListFormat::Utf8Tab << utf8(u"1\t王\t1\r\n\r\n2\t李\t2\r\n"_qs)
                                                  << QStringList{"1|1|王|1", "3|2|李|2"};
        QTest::newRow("byte-order mark only") << ListFormat::Detect << bom << QStringList{};
        QTest::newRow("CSV heading row of a spreadsheet")
            << ListFormat::Detect << bom + utf8(u"編號,姓名,帳號\r\n1,王小明,1234567893\r\n"_qs)
            << QStringList{"2|1|王小明|1234567893"};
        QTest::newRow("CSV English heading after a blank line, any case")
            << ListFormat::Utf8Csv << utf8(u"\r\nid,name, ACNO \r\n1,王,1\r\n"_qs) << QStringList{"3|1|王|1"};
        QTest::newRow("UTF-8 TAB heading") << ListFormat::Utf8Tab << utf8(u"ID\tName\tAccount\n2\t李\t2\n"_qs)
                                           << QStringList{"2|2|李|2"};
        QTest::newRow("only the first line is a heading")
            << ListFormat::Utf8Csv << utf8(u"1,王,1\r\nid,name,acno\r\n"_qs)
            << QStringList{"1|1|王|1", "2|id|name|acno"};
        QTest::newRow("the Big5 TAB list has no heading: its first line is an employee")
            << ListFormat::Big5Tab << AnsiText::encode(u"編號\t姓名\t帳號\r\n"_qs) << QStringList{"1|編號|姓名|帳號"};
    }

    void reads()
    {
        QFETCH(ListFormat, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, employees);
        QCOMPARE(listed(bytes, format), employees);
    }

    void refusesNamingTheLine_data()
    {
        using namespace EmployeeTexts;
        QTest::addColumn<ListFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not UTF-8") << ListFormat::Utf8Csv << QByteArray("1,a,1\r\n2,\xA4\xA4,2\r\n")
                                   << listNotUtf8.arg(2);
        QTest::newRow("not in Big5") << ListFormat::Utf8Csv << bom + utf8(u"1,a,1\r\n2,b,2\r\n3,这,3\r\n"_qs)
                                     << listNotBig5Character.arg(3);
        QTest::newRow("emoji in a TAB list") << ListFormat::Utf8Tab << utf8(u"1\t😀\t1\r\n"_qs)
                                             << listNotBig5Character.arg(1);
        // The open quote runs into the line end, so this is refused as a line break inside a
        // field. In the next row the data ends before any line break, and the same mistake is
        // refused as bad quotes.
        QTest::newRow("quote never closed") << ListFormat::Utf8Csv << QByteArray("1,a,1\r\n2,\"b,2\r\n")
                                            << listLineBreakInField.arg(2);
        QTest::newRow("quote never closed at the end") << ListFormat::Utf8Csv << QByteArray("1,\"a,1")
                                                       << listBadQuotes.arg(1);
        QTest::newRow("text after a closing quote") << ListFormat::Utf8Csv << QByteArray("1,\"a\"b,1\r\n")
                                                    << listBadQuotes.arg(1);
        QTest::newRow("quote inside a bare field") << ListFormat::Utf8Csv << QByteArray("1,a\"b,1\r\n")
                                                   << listBadQuotes.arg(1);
        QTest::newRow("TAB in a quoted field") << ListFormat::Utf8Csv << QByteArray("1,\"a\tb\",1\r\n")
                                               << listTabInQuotedField.arg(1);
        // The test compares the printable form of the message, so the expected text goes through
        // Failure::printable too.
        QTest::newRow("too few fields") << ListFormat::Utf8Csv << QByteArray("1,a,1\r\n2,b\r\n")
                                        << Failure::printable(tooFewFields.arg(2).arg("2,b"));
        QTest::newRow("lone CR") << ListFormat::Utf8Csv << QByteArray("1,a,1\r2,b,2\r\n") << listHasLoneCr.arg(1);
        // The length is given because a QByteArray made from a bare literal would stop at the
        // first NUL.
        QTest::newRow("NUL") << ListFormat::Utf8Tab << QByteArray("1\ta\t1\n2\tb\0\t1\n", 14) << listHasNul.arg(2);
        // The program's own format keeps refusing what is not Big5.
        QTest::newRow("Big5 chosen, byte-order mark") << ListFormat::Big5Tab << bom + utf8(u"E01\t王小明\t1\r\n"_qs)
                                                     << listHasBom;
        // Detect takes UTF-8 only on the strength of the mark. Without it the bytes are treated as
        // Big5, and the refusal says that the list is UTF-8.
        QTest::newRow("no mark, UTF-8 read as Big5") << ListFormat::Detect << utf8(u"E01\t王小明\t1\r\n"_qs)
                                                     << listIsUtf8.arg(1);
    }

    void refusesNamingTheLine()
    {
        QFETCH(ListFormat, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            EmployeeListFile::parse(bytes, format);
            // Reached only when parse throws nothing, which would mean a bad list was accepted.
            QFAIL("accepted");
        } catch (const Failure& failure) {
            QCOMPARE(Failure::printable(failure.message()), message);
        }
    }

    // A spreadsheet's CSV of a list and the program's own export of it give
    // the same employees.
    void csvWithMarkAndQuotesImportsAsTheBig5List()
    {
        TestProgramFolder folder;
        const QList<Employee> list{{"E01", "王小明", "1234567893"},
                                   {"E02", "李, 大同", "0510100001"},
                                   {"E03", "\"阿\"強", "3000079197"},
                                   {"E04", "O'Neil", "1234567893"}};
        const QString big5List = folder.file("big5.txt");
        writeFile(big5List, EmployeeListFile::format(list));
        const QString csvList = folder.file("sheet.csv");
        // Quotes appear here both where the content needs them and where it does not, as around
        // E02. In E03 the outer pair encloses the field and each doubled quote inside gives one,
        // so the name reads "阿"強.
        writeFile(csvList, bom + utf8(u"E01,王小明,1234567893\r\n\"E02\",\"李, 大同\",0510100001\r\n"
                                      "E03,\"\"\"阿\"\"強\",3000079197\r\nE04,O'Neil,\"1234567893\"\r\n"_qs));

        QCOMPARE(cli(folder, {"import-employees", big5List}).out, QStringLiteral("4\n"));
        const QString fromBig5 = cli(folder, {"employees"}).out;
        // The second import reports four again and the listing stays the same, so it replaced the
        // first four employees.
        QCOMPARE(cli(folder, {"import-employees", csvList}).out, QStringLiteral("4\n"));
        QCOMPARE(cli(folder, {"employees"}).out, fromBig5);
        // The plain apostrophe of O'Neil is stored as U+2019, whichever format brought it in.
        QVERIFY(fromBig5.contains(u"O\u2019Neil"_qs));
        // And when the sheet comes without its mark, the clerk says what it is.
        writeFile(csvList, folder.readBytes("sheet.csv").mid(bom.size()));
        // Detect would take the unmarked sheet for Big5, so the format has to be named on the
        // command line.
        QCOMPARE(cli(folder, {"import-employees", "--format", "csv", csvList}).exitCode, 0);
        QCOMPARE(cli(folder, {"employees"}).out, fromBig5);
        // An unknown format name ends with exit code 2, as wrong usage, and not with the 1 of a
        // refused list.
        QCOMPARE(cli(folder, {"import-employees", "--format=latin1", csvList}).exitCode, 2);
    }

    void openDialogsFileTypeChoosesTheFormat()
    {
        TestProgramFolder folder;
        // Declared before the window, so the scripted answers outlive it.
        ScriptedPrompts prompts;
        frmMain w{folder.path()};
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        const QString path = folder.file("sheet.csv");
        // Written without a mark, so that only the chosen file type can tell the import that this
        // is UTF-8 CSV.
        writeFile(path, utf8(u"E01,\"王, 小明\",1234567893\r\n"_qs));
        // Both answers must be queued before the click, because the click runs the import, which
        // asks for the file at once.
        prompts.openFileAnswers << path;
        prompts.openFileFilterAnswers << EmployeeTexts::filterUtf8Csv;
        QTest::mouseClick(w.employeeView().cmdImport, Qt::LeftButton);
        // The third recorded argument holds the file types, separated by two semicolons as Qt's
        // file dialogs expect. The two UTF-8 types must come last, in this order.
        QVERIFY(prompts.openFileCalls.constFirst().at(2).endsWith(EmployeeTexts::filterUtf8Text + u";;"_qs
                                                                  + EmployeeTexts::filterUtf8Csv));
        // No message was shown, so the import neither failed nor asked anything.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(cli(folder, {"employees"}).out, u"E01\t王, 小明\t1234567893\n"_qs);
    }
};

QTEST_MAIN(tst_Utf8ListFile)
#include "tst_Utf8ListFile.moc"
