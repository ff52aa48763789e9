/*
 * Drives the employee mode of the main window and its add dialog as a clerk would. Toolbar buttons
 * are pressed through `tbr_ButtonClick`, names are edited through the grid's model, and the dialog
 * is filled by handlers queued in ScriptedPrompts. A handler must be queued before "add" is
 * pressed, because the dialog opens and ends within that call. Results are then checked in the
 * prompts, in the grid and, through `stored`, in the database. The key tests at the end use the
 * dialog alone, without a window or database.
 */
#include "employees/EmployeeGridModel.h"
#include "employees/EmployeeView.h"
#include "history/HistoryView.h"
#include "transfers/FileView.h"
#include "employees/frmAddEmp.h"
#include "employees/texts.h"
#include "shell/frmMain.h"
#include "shell/texts.h"

#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include "db/Connection.h"
#include "db/texts.h"
#include "employees/EmployeeStore.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace {
// Goes past the window's model with a fresh connection, so a name that merely shows in the grid
// does not pass for a stored one.
QList<Employee> stored(const TestProgramFolder& folder)
{
    Connection connection(folder.strConn());
    return EmployeeStore(connection.db()).all();
}

QStringList gridColumn(const QTableView* grid, int column)
{
    // Takes the displayed text row by row, so the result also shows the order in which the grid
    // lists the employees.
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

// Fills the dialog as a clerk would and presses OK; when it is refused, notes
// where the focus went and cancels.
std::function<void(QDialog&)> typeAndConfirm(const QString& id, const QString& name, const QString& acno,
                                             QString* focusAfter = nullptr)
{
    // The handler runs after this function has returned, so it captures by copy. Of `focusAfter`
    // only the pointer is copied: the caller's string must live until the dialog has closed.
    return [=](QDialog& dialog) {
        auto& add = dynamic_cast<frmAddEmp&>(dialog);
        // The dialog has to open with the focus in the number field; the key tests further down
        // rely on the same starting point.
        QCOMPARE(add.focusWidget(), add.txtEmpID);
        add.txtEmpID->insert(id);  // as typed; keyClicks knows only ASCII
        add.txtEmpName->insert(name);
        add.txtEmpAcno->insert(acno);
        QTest::mouseClick(add.cmdOK, Qt::LeftButton);
        // An accepted dialog is finished. After a refusal it is still open, and the handler has to
        // close it itself.
        if (add.result() == QDialog::Accepted)
            return;
        // Read before Cancel is clicked, since that click can move the focus away from the field
        // the refusal chose.
        if (focusAfter)
            *focusAfter = add.focusWidget()->objectName();
        QTest::mouseClick(add.cmdCancel, Qt::LeftButton);
    };
}
} // namespace

class tst_EmployeeMode : public QObject {
    Q_OBJECT

private slots:
    void employeeButtonShowsTheSortedList()
    {
        TestProgramFolder folder;
        // 9 is added before 10, so the order 10, 9 expected below comes from sorting the numbers
        // as text and not from the order of adding.
        folder.addEmployee(QStringLiteral("9"), QStringLiteral("王小明"), QStringLiteral("1234567893"));
        folder.addEmployee(QStringLiteral("10"), QStringLiteral("李四"), QStringLiteral("0510100001"));
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));

        QCOMPARE(w.mode(), Mode::Employees);
        QCOMPARE(w.statusText(), ShellTexts::modeEmployees);
        QStringList enabled;
        // Collects the keys of the enabled buttons in toolbar order. Comparing the full list
        // catches a button that is wrongly on as well as one that is wrongly off; "employee"
        // itself is off while its mode is active.
        for (QAction* a : w.tbr()->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled << a->data().toString();
        QCOMPARE(enabled, QStringList({"file", "history", "add", "delete", "setSys", "help", "exit"}));
        QVERIFY(w.employeeView().DataGrid1->isVisible() && w.employeeView().cmdImport->isVisible() && w.employeeView().cmdExport->isVisible());
        // These widgets belong to the history and file modes. The list names its element type
        // because the widgets are of different classes.
        for (QWidget* hidden : std::initializer_list<QWidget*>{w.historyView().lbTotal, w.historyView().Label1, w.fileView().labFDesrc, w.fileView().label2,
                                                               w.historyView().dghis1, w.historyView().dghis2, w.fileView().cmdAddFile, w.fileView().cmdDelFile,
                                                               w.fileView().lbTotal, w.fileView().Label1, w.fileView().DataGrid1})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        QCOMPARE(gridColumn(w.employeeView().DataGrid1, 0), QStringList({"10", "9"}));
        QCOMPARE(gridColumn(w.employeeView().DataGrid1, 1), QStringList({"李四", "王小明"}));
        QAbstractItemModel* model = w.employeeView().DataGrid1->model();
        QStringList captions;
        for (int c = 0; c < model->columnCount(); ++c) {
            captions << model->headerData(c, Qt::Horizontal).toString();
            // Tests the one bit, so a vertical alignment may be combined with it.
            QVERIFY(model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
        }
        QCOMPARE(captions, QStringList({"員工編號", "姓名", "帳號"}));
        // Of the three columns, the name is the one that can be edited in the grid.
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(prompts.shown.isEmpty());
    }

    void employeeModeWithoutItsDatabaseSaysWhy()
    {
        TestProgramFolder folder;
        // On a server there is no company file to take away, so the case cannot be set up there.
        if (folder.onServer())
            QSKIP("a company file removed from the folder: SQLite only");
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        // The file goes after the window has started, so it is entering the employee mode that
        // meets the missing database.
        QVERIFY(QFile::remove(folder.databasePath(0)));
        w.tbr_ButtonClick(QStringLiteral("employee"));
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.constFirst().title, SharedTexts::errorTitle);
        QVERIFY(prompts.shown.constFirst().text.contains(folder.databasePath(0)));
        // SQLite creates a missing file when it opens one in its default mode. An empty database
        // left here would hide the loss the next time.
        QVERIFY(!QFile::exists(folder.databasePath(0)));
    }

    void nameEditIsWrittenAtOnceWithTypographicApostrophe()
    {
        TestProgramFolder folder;
        folder.addEmployee(QStringLiteral("1"), QStringLiteral("王"), QStringLiteral("1234567893"));
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        QAbstractItemModel* model = w.employeeView().DataGrid1->model();
        // No save step follows: a successful `setData` has already written the name.
        QVERIFY(model->setData(model->index(0, 1), QStringLiteral("O'Neil")));
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("2")));
        // The model refuses to add or remove rows, so an edit in the grid cannot change who is on
        // the list.
        QVERIFY(!model->insertRows(0, 1));
        QVERIFY(!model->removeRows(0, 1));
        QCOMPARE(stored(folder), QList<Employee>({{"1", u"O\u2019Neil"_qs, "1234567893"}}));
        // The grid must show the name as stored, with U+2019, and not as it was typed.
        QCOMPARE(model->index(0, 1).data().toString(), u"O\u2019Neil"_qs);
    }

    // Another clerk's change of the employee since the list was read: the
    // name typed over it is not written, the list shows what is stored now.
    void nameOfAnEmployeeChangedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");  // the grid's names afterwards
        QTest::newRow("renamed") << "UPDATE employee SET em_name = '李' WHERE em_id = '1'" << QStringList{"李", "陳"};
        // The name is the same as before and only the account differs, yet the edit is refused.
        // Comparing the old name alone would miss this change.
        QTest::newRow("account") << "UPDATE employee SET em_acno = '1234567890' WHERE em_id = '1'"
                                 << QStringList{"王", "陳"};
        // The row being edited no longer exists, so after the refusal the grid holds one name.
        QTest::newRow("removed") << "DELETE FROM employee WHERE em_id = '1'" << QStringList{"陳"};
    }

    void nameOfAnEmployeeChangedMeanwhileIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        TestProgramFolder folder;
        folder.addEmployee(QStringLiteral("1"), QStringLiteral("王"), QStringLiteral("1234567893"));
        folder.addEmployee(QStringLiteral("2"), QStringLiteral("陳"), QStringLiteral("1234567893"));
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        const QList<Employee> before = stored(folder);
        // Runs after the window has read its list, so the grid still holds the old employee when
        // the name is typed.
        folder.exec(change);
        const QList<Employee> changed = stored(folder);
        QAbstractItemModel* model = w.employeeView().DataGrid1->model();
        QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("張")));
        // Lets pending events run before the message and the refreshed grid are examined.
        QCoreApplication::processEvents();
        QCOMPARE(prompts.texts(), QStringList{DbTexts::changedMeanwhile});
        QCOMPARE(stored(folder), changed);
        QCOMPARE(gridColumn(w.employeeView().DataGrid1, 1), names);
        // Guards the test itself: a statement that changed no row would make the other comparisons
        // meaningless.
        QVERIFY(changed != before);
    }

    void addRefusals_data()
    {
        using namespace EmployeeTexts;
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("acno");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // Name and account are empty as well, so this row fixes the order: the duplicate is
        // reported before the missing fields. The last column names the field that must have the
        // focus after the refusal.
        QTest::newRow("duplicate before everything empty") << "A1" << "" << "" << duplicateId << SharedTexts::errorTitle << "txtEmpID";
        QTest::newRow("duplicate with good rest") << "A1" << "陳" << "1234567893" << duplicateId << SharedTexts::errorTitle
                                                  << "txtEmpID";
        QTest::newRow("name of blanks") << "B1" << "   " << "1234567893" << missingName << SharedTexts::warningTitle
                                        << "txtEmpName";
        QTest::newRow("account of blanks") << "B1" << "陳" << "  " << missingAcno << SharedTexts::warningTitle << "txtEmpAcno";
        QTest::newRow("wrong check digit") << "B1" << "陳" << "1234567890" << wrongAcno << SharedTexts::warningTitle
                                           << "txtEmpAcno";
        // Too few digits get the same text as a wrong check digit.
        QTest::newRow("nine digits") << "B1" << "陳" << "123456789" << wrongAcno << SharedTexts::warningTitle << "txtEmpAcno";
        // A blank and nine digits make ten characters, so a check of the length alone would let
        // this through.
        QTest::newRow("account with a blank") << "B1" << "陳" << " 234567893" << wrongAcno << SharedTexts::warningTitle
                                              << "txtEmpAcno";
        // Pasted: a TAB would split the line of the employee list.
        QTest::newRow("TAB in the name") << "B1" << "陳\t大" << "1234567893"
                                         << FieldLimits::lineBreakRefused.arg(nameField) << SharedTexts::warningTitle
                                         << "txtEmpName";
        QTest::newRow("TAB in the number") << "B\t1" << "陳" << "1234567893"
                                           << FieldLimits::lineBreakRefused.arg(idField) << SharedTexts::warningTitle
                                           << "txtEmpID";
    }

    void addRefusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, acno);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        TestProgramFolder folder;
        // The rows with a duplicate need A1 to exist, and the count of 1 at the end shows that
        // nobody was added beside it.
        folder.addEmployee(QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("1234567893"));
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        QString focusAfter;
        // `focusAfter` is filled while "add" is being handled below, so it can be read as soon as
        // that call returns.
        prompts.dialogHandlers << typeAndConfirm(id, name, acno, &focusAfter);
        w.tbr_ButtonClick(QStringLiteral("add"));

        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.constFirst().text, text);
        QCOMPARE(prompts.shown.constFirst().title, title);
        QCOMPARE(focusAfter, focus);
        QCOMPARE(stored(folder).size(), 1);
    }

    void addedEmployeeIsStoredAsTypedAndListedInTextOrder()
    {
        TestProgramFolder folder;
        folder.addEmployee(QStringLiteral("9"), QStringLiteral("甲"), QStringLiteral("1234567893"));
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        // Two leading blanks and a straight apostrophe: the blanks must be kept, while the
        // apostrophe is stored as U+2019.
        prompts.dialogHandlers << typeAndConfirm(QStringLiteral("10"), QStringLiteral("  林'一"),
                                                 QStringLiteral("0510100001"));
        w.tbr_ButtonClick(QStringLiteral("add"));

        QVERIFY(prompts.shown.isEmpty());
        // The new employee comes first because "10" sorts before "9" as text.
        QCOMPARE(stored(folder).constFirst(), Employee({"10", u"  林\u2019一"_qs, "0510100001"}));
        QCOMPARE(gridColumn(w.employeeView().DataGrid1, 0), QStringList({"10", "9"}));
        // Checked after the add, so the refreshed list must still have its captions.
        QCOMPARE(w.employeeView().DataGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("帳號"));
        // Once the dialog has closed, the focus must be in the grid again.
        QCOMPARE(w.focusWidget(), w.employeeView().DataGrid1);
    }

    void apostropheNumberIsADuplicateTheSecondTime()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        // One handler for each of the two clicks on "add". The first stores O'1 with U+2019 in it,
        // so the second attempt is recognised as a duplicate only if the typed number is compared
        // in its stored form.
        prompts.dialogHandlers << typeAndConfirm(QStringLiteral("O'1"), QStringLiteral("甲"),
                                                 QStringLiteral("1234567893"))
                               << typeAndConfirm(QStringLiteral("O'1"), QStringLiteral("乙"),
                                                 QStringLiteral("1234567893"));
        w.tbr_ButtonClick(QStringLiteral("add"));
        w.tbr_ButtonClick(QStringLiteral("add"));

        QCOMPARE(prompts.texts(), QStringList{EmployeeTexts::duplicateId});
        QCOMPARE(stored(folder), QList<Employee>({{u"O\u2019\u0031"_qs, "甲", "1234567893"}}));
    }

    void cancelAndCloseBoxLeaveTheListAlone()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        prompts.dialogHandlers << [](QDialog& d) {
            auto& add = dynamic_cast<frmAddEmp&>(d);
            QTest::keyClicks(add.txtEmpID, QStringLiteral("1"));
            // Escape rejects a QDialog, so the number already typed must be dropped. The list
            // started empty and has to stay so.
            QTest::keyClick(&add, Qt::Key_Escape);
        };
        w.tbr_ButtonClick(QStringLiteral("add"));
        QVERIFY(stored(folder).isEmpty());
    }

    void enterAllTheWayAddsTheEmployee()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.tbr_ButtonClick(QStringLiteral("employee"));
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto& add = dynamic_cast<frmAddEmp&>(dialog);
            // The dialog is shown first, so that keys and focus behave as they do on screen.
            dialog.show();
            // The focus is never set by hand. Each Return has to move it on, or the next text
            // would land in the wrong field. Three Returns lead from the number to OK, and the
            // fourth one presses it.
            for (const char* typed : {"7", "Lin", "1234567893"}) {
                QTest::keyClicks(add.focusWidget(), QString::fromLatin1(typed));
                QTest::keyClick(add.focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(add.focusWidget(), add.cmdOK);
            QTest::keyClick(add.focusWidget(), Qt::Key_Return);  // the focused OK
            QCOMPARE(add.result(), int(QDialog::Accepted));
        };
        w.tbr_ButtonClick(QStringLiteral("add"));
        QVERIFY(prompts.shown.isEmpty());
        QCOMPARE(stored(folder), QList<Employee>({{"7", "Lin", "1234567893"}}));
    }

    void keyMoves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const QStringList fields = {"txtEmpID", "txtEmpName", "txtEmpAcno", "cmdOK"};
        // Three fields with three keys give nine rows. `fields` has cmdOK as a fourth name, so i +
        // 1 stays in range for the last field.
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s Enter", qPrintable(fields[i])) << fields[i] << int(Qt::Key_Return) << fields[i + 1];
            QTest::addRow("%s Down", qPrintable(fields[i])) << fields[i] << int(Qt::Key_Down) << fields[i + 1];
            // Up in the first field wraps round to OK; elsewhere it goes one back. For i = 1,
            // txtEmpName, Up leads to txtEmpID while Enter and Down lead to txtEmpAcno.
            QTest::addRow("%s Up", qPrintable(fields[i])) << fields[i] << int(Qt::Key_Up)
                                                          << (i == 0 ? QStringLiteral("cmdOK") : fields[i - 1]);
        }
    }

    void keyMoves()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        // An empty Store is enough, because no row presses OK and so nothing is to be stored.
        frmAddEmp add(nullptr, frmAddEmp::Store{});
        add.show();
        // The names in the rows are the object names of the widgets, so one string serves both to
        // find the field and to compare the focus.
        auto* field = add.findChild<QLineEdit*>(from);
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(add.focusWidget()->objectName(), to);
        QVERIFY(add.isVisible());  // Enter moved on, it pressed no button
    }
};

QTEST_MAIN(tst_EmployeeMode)
#include "tst_EmployeeMode.moc"
