/*
 * Tests how an employee list is read, checked, exported and imported, partly by calling
 * EmployeeListFile and ListAccountCheck directly and partly through the buttons of the main
 * window. EmployeeWindow supplies a window in employee mode with two employees. A test queues its
 * answers in the ScriptedPrompts before it clicks, then compares the messages shown with what
 * `stored` reads from the database. An import replaces the whole list or, when refused, leaves the
 * previous one in place; an account that fails the check brings a warning but does not stop it.
 */
#include "platform/WholeFile.h"
#include "employees/EmployeeView.h"
#include "MainWindowGrids.h"
#include "platform/fileTexts.h"
#include <cerrno>
#include "db/Connection.h"
#include "db/Sql.h"
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeStore.h"
#include "employees/ListAccountCheck.h"
#include "transfers/texts.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/AnsiText.h"
#include "shell/frmMain.h"
#include "shell/texts.h"

#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"
#include "platform/SharedTexts.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads through a connection of its own, so the result is what the database holds and not what the
// window's grid shows. Comparisons with it depend on the order of `all()`, which sorts numbers as
// text: 10, 11, 9.
QList<Employee> stored(const TestProgramFolder& folder)
{
    Connection connection(folder.strConn());
    return EmployeeStore(connection.db()).all();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file closes when the function returns, so the bytes are on disk before an import opens
    // it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray big5(const QString& text)
{
    return AnsiText::encode(text);
}

// The order of the members matters: `w` is built from the path of `folder`, so the folder must
// come first. Destruction runs the other way round, and the window is gone before the prompts and
// the folder.
struct EmployeeWindow {
    TestProgramFolder folder;
    ScriptedPrompts prompts;
    frmMain w{folder.path()};

    EmployeeWindow()
    {
        // Both employees are added before the window starts, so the list holds them when the mode
        // opens. E2 has no name, which lets the export tests cover an empty field.
        folder.addEmployee(QStringLiteral("E1"), QStringLiteral("王小明"), QStringLiteral("1234567893"));
        folder.addEmployee(QStringLiteral("E2"), QString(), QStringLiteral("0510100001"));
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
    }

    void importFile(const QString& path)
    {
        // The answer must be queued before the click, because the click runs the import and asks
        // for the file within the same call.
        prompts.openFileAnswers << path;
        QTest::mouseClick(w.employeeView().cmdImport, Qt::LeftButton);
    }
};
} // namespace

class tst_EmployeeListFile : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("employees");  // line|id|name|acno
        QTest::newRow("crlf lines") << "1\t王\t1234567893\r\n2\t李\t0510100001\r\n"
                                    << QStringList{"1|1|王|1234567893", "2|2|李|0510100001"};
        QTest::newRow("blank lines skipped") << "\r\n1\t王\t1\r\n   \r\n\n2\t李\t2" << QStringList{"2|1|王|1", "5|2|李|2"};
        QTest::newRow("fourth field ignored") << "1\t王\t1\textra\tmore\r\n" << QStringList{"1|1|王|1"};
        // Blanks belong to the value: the number stays " 1 " with one on either side.
        QTest::newRow("fields not trimmed") << " 1 \t 王\t1 \r\n" << QStringList{"1| 1 | 王|1 "};
        // Two TABs make three fields, so the line is complete even though name and account are
        // empty.
        QTest::newRow("empty fields kept") << "1\t\t\r\n" << QStringList{"1|1||"};
        // Read as written: the store fixes the quotes (see the import test).
        QTest::newRow("apostrophes") << "O'1\tO'Neil\t1\r\n" << QStringList{"1|O'1|O'Neil|1"};
        QTest::newRow("empty file") << "" << QStringList{};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, employees);
        QStringList parsed;
        for (const ListedEmployee& listed : EmployeeListFile::parseLines(text))
            parsed << QString::number(listed.line) + u'|' + listed.employee.id + u'|' + listed.employee.name + u'|'
                    + listed.employee.acno;
        QCOMPARE(parsed, employees);
    }

    void exportWritesTabSeparatedBig5()
    {
        EmployeeWindow m;
        QTemporaryDir target;
        m.prompts.folderAnswers << target.path();
        QTest::mouseClick(m.w.employeeView().cmdExport, Qt::LeftButton);

        QCOMPARE(m.prompts.shown.size(), 1);
        QCOMPARE(m.prompts.shown.constFirst().text, EmployeeTexts::exportDone);
        QCOMPARE(m.prompts.shown.constFirst().title, SharedTexts::appTitle);
        QFile file(target.filePath(QStringLiteral("EmpData.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared byte for byte. The nameless E2 gives two TABs in a row, and
        // the last line ends in CR LF too.
        QCOMPARE(file.readAll(), "E1\t" + big5(QStringLiteral("王小明")) + "\t1234567893\r\nE2\t\t0510100001\r\n");
    }

    void exportCancelledSaysNothing()
    {
        EmployeeWindow m;
        // No folder answer is queued, which stands for a cancelled folder prompt.
        QTest::mouseClick(m.w.employeeView().cmdExport, Qt::LeftButton);
        QVERIFY(m.prompts.shown.isEmpty());
    }

    void exportRefusesWhatBig5CannotHold()
    {
        EmployeeWindow m;
        // Big5 has no code for the emoji, so this name cannot be written to the file.
        m.folder.addEmployee(QStringLiteral("E3"), QStringLiteral("林😀"), QStringLiteral("1234567893"));
        QTemporaryDir target;
        // An earlier export is already there. It must still read "old" at the end, so the refusal
        // may not cost the user the previous file.
        writeFile(target.filePath(QStringLiteral("EmpData.csv")), "old");
        m.prompts.folderAnswers << target.path();
        QTest::mouseClick(m.w.employeeView().cmdExport, Qt::LeftButton);

        QCOMPARE(m.prompts.shown.size(), 1);
        QCOMPARE(m.prompts.shown.constFirst().title, SharedTexts::errorTitle);
        QCOMPARE(m.prompts.shown.constFirst().text, EmployeeTexts::notBig5 + QStringLiteral("\nE3 林😀"));
        QFile file(target.filePath(QStringLiteral("EmpData.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void exportToAFolderThatCannotBeWrittenSaysWhy()
    {
        EmployeeWindow m;
        // The parent folders do not exist, so opening the target fails with ENOENT, and the
        // expected reason is built from that same error number.
        const QString missing = m.folder.file(QStringLiteral("no/such/folder"));
        m.prompts.folderAnswers << missing;
        QTest::mouseClick(m.w.employeeView().cmdExport, Qt::LeftButton);

        QCOMPARE(m.prompts.shown.size(), 1);
        QCOMPARE(m.prompts.shown.constFirst().title, SharedTexts::errorTitle);
        QCOMPARE(m.prompts.shown.constFirst().text,
                 FileTexts::notWritten.arg(missing + QStringLiteral("/EmpData.csv"), WholeFile::reason(ENOENT)));
    }

    void exportThenImportGivesTheSameEmployees()
    {
        EmployeeWindow m;
        // The name already holds U+2019. A straight apostrophe would come back from the import as
        // U+2019, and the lists would differ.
        m.folder.addEmployee(QStringLiteral("E3"), u"O\u2019Neil 林"_qs, QStringLiteral("1719000603"));
        const QList<Employee> before = stored(m.folder);
        QTemporaryDir target;
        m.prompts.folderAnswers << target.path();
        QTest::mouseClick(m.w.employeeView().cmdExport, Qt::LeftButton);
        // Emptying the table makes sure that the three employees compared below come from the
        // file.
        m.folder.exec(QStringLiteral("DELETE FROM employee"));
        m.importFile(target.filePath(QStringLiteral("EmpData.csv")));

        // The export message is the only one, so an import without problems says nothing.
        QCOMPARE(m.prompts.texts(), QStringList{EmployeeTexts::exportDone});
        QCOMPARE(stored(m.folder), before);
    }

    void importReplacesTheListAndShowsIt()
    {
        EmployeeWindow m;
        const QString path = m.folder.file(QStringLiteral("list.txt"));
        // Quotes, a backslash, commas, braces and the word NULL reach a
        // server inside one bound array: each stays the text it was.
        writeFile(path, big5(QStringLiteral("\r\n9\t陳'一\t1234567893\r\n10\t林\t0510100001\tnote\r\n"
                                            "11\t\"甲\\乙\",{丙} NULL\t1234567893\r\n")));
        // This entry pays E1, who is missing from the new list. That raises the question answered
        // on the next line.
        m.folder.addEntry("2612210001", "00001", "E1", 100, "", "");
        m.prompts.askAnswers << true;  // E1 is left out while the file still pays him
        m.importFile(path);

        QCOMPARE(m.prompts.openFileCalls.size(), 1);
        // Entry 2 of the recorded call holds the file filters, joined by two semicolons as Qt
        // expects them.
        QCOMPARE(m.prompts.openFileCalls.constFirst().at(2),
                 QStringLiteral("所有檔案 (*.*);;文字檔 (*.txt *.csv);;批次檔 (*.bat);;"
                                "UTF-8 文字檔，TAB 分隔 (*.txt);;UTF-8 CSV 檔，逗號分隔 (*.csv)"));
        QCOMPARE(m.prompts.openFileCalls.constFirst().at(3), EmployeeTexts::filterText);
        QCOMPARE(m.prompts.texts(), QStringList{TransferTexts::StillPaidSure.arg(u"員工 E1"_qs, u"2612210001"_qs)});
        // The fourth field "note" is dropped and the apostrophe has become U+2019, while quotes,
        // backslash, comma and braces come through unchanged.
        QCOMPARE(stored(m.folder),
                 QList<Employee>({{"10", "林", "0510100001"},
                                  {"11", u"\"甲\\乙\",{丙} NULL"_qs, "1234567893"},
                                  {"9", u"陳\u2019一"_qs, "1234567893"}}));
        QCOMPARE(m.w.mode(), Mode::Employees);
        QCOMPARE(m.w.statusText(), ShellTexts::modeEmployees);
        QVERIFY(m.w.employeeView().cmdImport->isVisible() && m.w.employeeView().cmdExport->isVisible() && dataGrid(m.w)->isVisible());
        QCOMPARE(dataGrid(m.w)->model()->rowCount(), 3);
        QCOMPARE(dataGrid(m.w)->model()->index(0, 0).data().toString(), QStringLiteral("10"));
        Connection connection(m.folder.strConn());
        // The entry that pays E1 stays although E1 has left the employee list.
        QCOMPARE(Sql::scalar(connection.db(), QStringLiteral("SELECT count(*) FROM mfile WHERE mf_id = 'E1'")).toInt(), 1);
    }

    void importWarnsOfFailingAccountsAndImportsAll()
    {
        EmployeeWindow m;
        const QString path = m.folder.file(QStringLiteral("list.txt"));
        writeFile(path, big5(QStringLiteral("A1\t甲\t1234567893\r\nA2\t乙\t1234567890\r\nA3\t丙\t0510100001\r\n")));
        m.importFile(path);

        QCOMPARE(m.prompts.shown.size(), 1);
        QCOMPARE(m.prompts.shown.constFirst().title, SharedTexts::warningTitle);
        QCOMPARE(m.prompts.shown.constFirst().text,
                 EmployeeTexts::importedAccountsFail + u'\n' + EmployeeTexts::importedAccountLine.arg("A2", "乙", "1234567890"));
        // A2 is stored with the account the warning names; the warning comes with the import and
        // does not hold it back.
        QCOMPARE(stored(m.folder), QList<Employee>({{"A1", "甲", "1234567893"}, {"A2", "乙", "1234567890"},
                                                    {"A3", "丙", "0510100001"}}));
        QCOMPARE(m.w.mode(), Mode::Employees);
        QCOMPARE(dataGrid(m.w)->model()->rowCount(), 3);
    }

    void accountWarningNamesTwentyAndCountsTheRest_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<int>("lines");  // after the heading
        QTest::addColumn<QString>("last");
        // Up to twenty failing accounts are named one by one. With 21 there are twenty names and a
        // line counting 1 more; with 45 the same twenty names and a line counting 45 - 20 = 25.
        QTest::newRow("twenty fit") << 20 << 20 << EmployeeTexts::importedAccountLine.arg("E20", "某", "20");
        QTest::newRow("twenty-one") << 21 << 21 << EmployeeTexts::importedAccountsMore.arg(1);
        QTest::newRow("many") << 45 << 21 << EmployeeTexts::importedAccountsMore.arg(25);
    }

    void accountWarningNamesTwentyAndCountsTheRest()
    {
        QFETCH(int, failing);
        QFETCH(int, lines);
        QFETCH(QString, last);
        // The first entry has an account that passes. It must be left out of the warning, which
        // therefore begins with E1.
        QList<ListedEmployee> listed{{1, {"OK", "好", "1234567893"}}};
        for (int i = 1; i <= failing; ++i)
            listed << ListedEmployee{i + 1, {u"E%1"_qs.arg(i), "某", QString::number(i)}};
        const QStringList warning = ListAccountCheck::warning(ListAccountCheck::failures(listed)).split(u'\n');
        // One line is added for the heading.
        QCOMPARE(warning.size(), lines + 1);
        QCOMPARE(warning.constFirst(), EmployeeTexts::importedAccountsFail);
        QCOMPARE(warning.at(1), EmployeeTexts::importedAccountLine.arg("E1", "某", "1"));
        QCOMPARE(warning.constLast(), last);
    }

    void importOfAnEmptyFileEmptiesTheList()
    {
        EmployeeWindow m;
        const QString path = m.folder.file(QStringLiteral("empty.txt"));
        // A file without bytes is a valid list of nobody. The two employees go without a question,
        // as no entry pays them here.
        writeFile(path, QByteArray());
        m.importFile(path);
        QVERIFY(m.prompts.shown.isEmpty());
        QVERIFY(stored(m.folder).isEmpty());
    }

    void failedImportKeepsThePreviousList_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty message marks a row whose text comes from the database and is only checked for
        // being there.
        QTest::addColumn<QString>("message");
        QTest::newRow("short line after good ones")
            << QByteArray("1\ta\t1\r\n2\tb\r\n3\tc\t3\r\n") << Failure::printable(EmployeeTexts::tooFewFields.arg(2).arg("2\tb"));
        // Both lines are well formed, and the clash is reported by the database itself. The old
        // list must still be there after that late failure.
        QTest::newRow("duplicate number") << QByteArray("1\ta\t1\r\n1\tb\t2\r\n") << QString();
        using namespace EmployeeTexts;
        QTest::newRow("CR-only line ends")
            << QByteArray("E01\ta\t3000079197\rB002\tb\t1234567893\r") << listHasLoneCr.arg(1);
        QTest::newRow("UTF-8") << QByteArray("E00\tabc\t1234567893\r\n") + u"E01\t王小明\t1234567893\r\n"_qs.toUtf8()
                               << listIsUtf8.arg(2);
        QTest::newRow("UTF-8 with a byte-order mark, not in Big5")
            << QByteArray("\xEF\xBB\xBF") + u"E01\t王小明\t1234567893\r\nE02\t这\t1\r\n"_qs.toUtf8()
            << listNotBig5Character.arg(2);
        // 0xA4 opens a two-byte character, but a blank cannot be its second byte.
        QTest::newRow("lead byte without its pair")
            << QByteArray("E01\ta\t1\r\nE02\t\xA4 \t1\r\n") << listNotBig5.arg(2);
        QTest::newRow("byte 0xFF") << QByteArray("E01\t\xFF\t1\r\n") << listNotBig5.arg(1);
        QTest::newRow("byte 0x80") << QByteArray("E01\tab\x80\t1\r\n") << listNotBig5.arg(1);
        // The length is passed because the constructor would otherwise stop at the NUL. The two
        // lines have 9 and 11 bytes, together 20.
        QTest::newRow("NUL") << QByteArray("E01\ta\t1\r\nE02\tb\0c\t1\r\n", 20) << listHasNul.arg(2);
        // The extra TAB makes 小明 the third field and pushes the account into the fourth. This is
        // refused, whereas a note after a complete line is ignored.
        QTest::newRow("TAB inside a name")
            << big5(u"E01\t王\t小明\t1234567893\r\n"_qs) << listTabInField.arg(1);
    }

    void failedImportKeepsThePreviousList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        EmployeeWindow m;
        const QList<Employee> before = stored(m.folder);
        const QString path = m.folder.file(QStringLiteral("bad.txt"));
        writeFile(path, content);
        m.importFile(path);

        QCOMPARE(m.prompts.shown.size(), 1);
        // These refusals carry the application title, not the error title that a failed export
        // uses.
        QCOMPARE(m.prompts.shown.constFirst().title, SharedTexts::appTitle);
        if (!message.isEmpty())
            QCOMPARE(m.prompts.shown.constFirst().text, message);
        else
            QVERIFY(!m.prompts.shown.constFirst().text.isEmpty());  // the engine's own words
        QCOMPARE(stored(m.folder), before);
    }

    void importNeedsAnExistingFile()
    {
        EmployeeWindow m;
        const QList<Employee> before = stored(m.folder);
        const QString path = m.folder.file(QStringLiteral("mistyped.txt"));
        m.importFile(path);
        QCOMPARE(m.prompts.texts(), QStringList{EmployeeTexts::noSuchFile.arg(path)});
        // The attempt to read a mistyped path must not leave an empty file behind under that name.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(stored(m.folder), before);
    }

    void importCancelledDeletesNothing()
    {
        EmployeeWindow m;
        const QList<Employee> before = stored(m.folder);
        QTest::mouseClick(m.w.employeeView().cmdImport, Qt::LeftButton);
        // Cancelling the import is answered with a message, unlike cancelling the export, which
        // stays silent.
        QCOMPARE(m.prompts.texts(), QStringList{EmployeeTexts::importCancelled});
        QCOMPARE(stored(m.folder), before);
    }
};

QTEST_MAIN(tst_EmployeeListFile)
#include "tst_EmployeeListFile.moc"
