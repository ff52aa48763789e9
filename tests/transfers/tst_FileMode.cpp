/*
 * Drives a started main window through its file and employee modes and checks what the clerk sees
 * against what the database holds. Each test builds its own FileModeFixture, queues handlers for
 * the dialogs and answers for the questions that will come up, and only then clicks a toolbar
 * command, presses a button or types into the grid. The results are read back in three ways: from
 * the widgets and the grid's model, from the prompts that were recorded, and by SQL from mfile,
 * hfile, employee and the audit actions. The queues must be filled before the click, because the
 * dialogs and questions are served from them while the command runs.
 */
#include "StartedMainWindow.h"
#include "MainWindowGrids.h"
#include "employees/EmployeeView.h"
#include "TransferFixture.h"
#include "history/AmountDelegate.h"
#include "platform/Clock.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmDelete.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "db/texts.h"
#include "rules/Amount.h"
#include "settings/Backups.h"

using namespace TransferTexts;

namespace {
// Sorted by sequence number, while the grid sorts by employee number, so the same entry has a
// different index in each. In 0910200001, E02 is row 1 of the grid but at(0) here, and E01 is row
// 0 of the grid but at(1) here.
const QString mfileRows = QStringLiteral(
    "SELECT mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo FROM mfile ORDER BY mf_fileno, mf_seqno");

// A started main window on a company with two employees and two files:
// 0910200001 "十月" with 2,500 (E02), 100 (E01) and 0 (E09, removed), and
// 0910200002 "獎金" with 7 (E01).
struct FileModeFixture : TransferFixture {
    // Time stands still at this moment, which is why a cut-off can be compared with the literal
    // date 2009-10-20. The window is started with this clock, so it is declared before w and is
    // destroyed after it.
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    ScriptedPrompts prompts;
    // Built on the folder of the base class, which exists before any member here is constructed.
    frmMain w{folder.path()};

    FileModeFixture()
    {
        folder.addEmployee("E01", "甲", "1111111111");
        folder.addEmployee("E02", "乙", "2222222222");
        // Sequence order E02, E01, E09 differs on purpose from employee order, so a test can tell
        // which of the two a list follows. E09 gets an entry but no employee row.
        folder.addEntry("0910200001", "00001", "E02", 2500, "m", "十月");
        folder.addEntry("0910200001", "00002", "E01", 100, "m", "十月");
        folder.addEntry("0910200001", "00003", "E09", 0, "m", "十月");
        folder.addEntry("0910200002", "00001", "E01", 7, "m", "獎金");
        startMainWindow(w, clock);
        // Qt reports a focus widget only for an active window, and the typing helpers find the
        // cell editor through the focus.
        QApplication::setActiveWindow(&w);
    }

    // The clerk's hand in the file dialog: load the file with that number,
    // or cancel when it is empty.
    void willLoad(const QString& fileno)
    {
        // The handler runs later, inside the dialog, so it takes its own copy of the number rather
        // than a reference to the caller's string.
        onNextDialog<frmFileAdd>(prompts, [fileno](frmFileAdd& d) {
            // Numbers and visible lines sit in two parallel lists: the number is looked up in
            // lstCurrKey, and the same row is then selected in lstCurr. A number that is not
            // listed leaves the selection as the dialog made it. An empty number goes on to Cancel
            // below.
            for (int i = 0; i < d.lstCurrKey->count(); ++i)
                if (d.lstCurrKey->item(i)->text() == fileno)
                    d.lstCurr->setCurrentRow(i);
            QTest::mouseClick(fileno.isEmpty() ? d.cmdCancel : d.cmdLoad, Qt::LeftButton);
        });
    }

    void open(const QString& fileno)
    {
        // Queued first, since the click on the next line is what brings the dialog up.
        willLoad(fileno);
        w.tbr_ButtonClick(QStringLiteral("file"));
    }

    // Fetched anew on each call because each mode has its own grid. A model pointer kept from
    // before a change of mode would still belong to the other grid.
    QAbstractItemModel* grid() const { return dataGrid(w)->model(); }
    QString cell(int row, int column) const { return grid()->index(row, column).data().toString(); }
    // The employee numbers down the grid: column 1 of a file, 0 of the employee list.
    QStringList ids(int column = FileEntryModel::Id) const
    {
        // Read in the order of the rows, so comparing the list checks the sorting as well as the
        // content.
        QStringList ids;
        for (int row = 0; row < grid()->rowCount(); ++row)
            ids << cell(row, column);
        return ids;
    }

    // Opens the grid's editor of a cell and types over its text; the
    // editor stays open.
    QLineEdit* startTyping(int row, int column, const QString& text)
    {
        // A dialog may have been active since the last call, and without an active window
        // focusWidget() would return null.
        QApplication::setActiveWindow(&w);
        const QModelIndex index = grid()->index(row, column);
        dataGrid(w)->setCurrentIndex(index);
        dataGrid(w)->edit(index);
        // Null when the grid opened no line editor, for instance because the clerk refused to
        // change a written file. Callers have to check for that before they type.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        // With everything selected, insert() replaces the old text. Without the selection, 5 typed
        // over 100 would be joined to the old digits.
        editor->selectAll();
        editor->insert(text);
        return editor;
    }

    // Types into the grid's editor of a cell and commits with Enter.
    void typeIntoCell(int row, int column, const QString& text)
    {
        QLineEdit* editor = startTyping(row, column, text);
        QVERIFY(editor);
        // Return goes to the editor and not to the grid: it commits the text, and the grid then
        // moves on to the next row.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The clerk's answer in frmDelete: "single", "whole" or "cancel".
    void willDelete(const QString& choice)
    {
        // "single" has no branch of its own: it keeps the option that the dialog starts with and
        // presses OK. Only "whole" switches the option, and only "cancel" presses the other
        // button.
        onNextDialog<frmDelete>(prompts, [choice](frmDelete& d) {
            if (choice == "whole")
                d.Option2->setChecked(true);
            QTest::mouseClick(choice == "cancel" ? d.cmdCancel : d.cmdOK, Qt::LeftButton);
        });
    }

    // The key is the same one that tbr_ButtonClick takes, such as "file", "add" or "stop".
    bool enabled(const char* key) const { return w.tbrButton(QString::fromLatin1(key))->isEnabled(); }
};
} // namespace

class tst_FileMode : public QObject {
    Q_OBJECT

private slots:
    // Without employees the file command must warn and leave the window in employee mode with its
    // grid hidden. The employees are deleted after the window has started, so the command has to
    // look at the table when it is clicked.
    void noEmployeesNoFileMode()
    {
        FileModeFixture f;
        f.folder.exec("DELETE FROM employee");
        // Queued although it should not be used: a handler still waiting afterwards proves that
        // the dialog stayed away.
        f.willLoad("0910200001");
        f.w.tbr_ButtonClick("file");
        QCOMPARE(f.prompts.texts(), QStringList{NoEmployees});
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::warningTitle);
        QCOMPARE(f.prompts.dialogHandlers.size(), 1);  // no file dialog was opened
        QCOMPARE(f.w.mode(), Mode::Employees);
        QVERIFY(f.enabled("employee") && f.enabled("file") && !f.enabled("add") && !f.enabled("stop"));
        QVERIFY(!dataGrid(f.w)->isVisible());
    }

    // Covers the whole look of an opened file: description, total, visible widgets, toolbar, order
    // of rows, captions, hidden columns and which cells can be edited. The total is 2,500 + 100 +
    // 0 = 2,600.
    void fileShownWithColumnsDescriptionAndTotal()
    {
        FileModeFixture f;
        f.open("0910200001");
        QCOMPARE(f.w.fileView().fileno(), "0910200001");
        QCOMPARE(f.w.fileView().labFDesrc->text(), "十月");
        QCOMPARE(f.w.fileView().lbTotal->text(), "2,600");
        for (QWidget* shown : std::initializer_list<QWidget*>{f.w.fileView().cmdAddFile, f.w.fileView().cmdDelFile, dataGrid(f.w),
                                                              f.w.fileView().lbTotal, f.w.fileView().Label1, f.w.fileView().labFDesrc, f.w.fileView().label2})
            QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
        QVERIFY(f.enabled("add") && f.enabled("stop") && !f.enabled("file"));

        // Sorted by employee number, although E02 was entered first. E09 has no employee row and
        // is still listed.
        QCOMPARE(f.ids(), (QStringList{"E01", "E02", "E09"}));
        QCOMPARE(f.cell(2, FileEntryModel::Name), QString());  // a removed employee still counts
        QCOMPARE(f.cell(2, FileEntryModel::Acno), QString());
        QStringList captions;
        // The visible columns are 1 to 5. Columns 0, 6 and 7 exist in the model but are hidden, as
        // the next loop checks.
        for (int c = 1; c <= 5; ++c)
            captions << f.grid()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{"員工編號", "姓名", "帳號", "金額", "摘要"}));
        for (int c = 0; c < 8; ++c)
            QCOMPARE(dataGrid(f.w)->isColumnHidden(c), c == 0 || c == 6 || c == 7);
        QCOMPARE(dataGrid(f.w)->columnWidth(FileEntryModel::Name), twips(2000));
        // Amount is column 4 and memo column 5. The columns before them identify the employee and
        // must refuse editing.
        for (int c = 1; c < 6; ++c)
            QCOMPARE(bool(f.grid()->flags(f.grid()->index(0, c)) & Qt::ItemIsEditable), c >= 4);
        // The model holds the plain number and the delegate adds the thousands separator, so the
        // display text is asked of the delegate. Row 1 is E02 with 2500, shown as "2,500".
        auto* amounts = qobject_cast<AmountDelegate*>(dataGrid(f.w)->itemDelegateForColumn(FileEntryModel::Amount));
        QVERIFY(amounts);
        QCOMPARE(amounts->displayText(f.grid()->index(1, FileEntryModel::Amount).data(), QLocale()), "2,500");
    }

    // Runs several edits on one open file, each building on the amounts left by the one before, so
    // the order of the steps matters. After each accepted amount the total must follow at once.
    void inGridEditsAreWrittenAndTotalled()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.typeIntoCell(1, FileEntryModel::Amount, "3,000");
        // E02 goes from 2,500 to 3,000, so 3,000 + 100 + 0 = 3,100. The separator typed by the
        // clerk is accepted and is not stored.
        QCOMPARE(f.w.fileView().lbTotal->text(), "3,100");
        QCOMPARE(dataGrid(f.w)->currentIndex().row(), 2);  // Enter committed and moved on
        QCOMPARE(f.rows(mfileRows).at(0), "0910200001|00001|E02|3000|m");

        QApplication::setActiveWindow(&f.w);
        // This time the editor is not opened by the helper. The first key goes to the grid, which
        // opens the editor with it, and the later keys go to whatever then holds the focus. E09
        // gets 40, so the total is 3,140.
        dataGrid(f.w)->setFocus();
        dataGrid(f.w)->setCurrentIndex(f.grid()->index(2, FileEntryModel::Amount));
        QTest::keyClick(dataGrid(f.w), Qt::Key_4);  // typed over the cell, on into its editor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.w.fileView().lbTotal->text(), "3,140");
        // Puts E09 back to 0, which the 3,100 below and the sum of the two large amounts further
        // down rely on.
        f.typeIntoCell(2, FileEntryModel::Amount, "0");

        f.typeIntoCell(1, FileEntryModel::Memo, "it's");
        QCOMPARE(f.w.fileView().lbTotal->text(), "3,100");
        // The straight apostrophe is stored as a typographic one, so what is stored differs from
        // what was typed.
        QCOMPARE(f.rows(mfileRows).at(0), "0910200001|00001|E02|3000|it’s");

        // Not a number: the clerk is warned, and both the cell and the stored row keep 100. The
        // warning comes after the key press has returned, so the check has to wait for it.
        f.typeIntoCell(0, FileEntryModel::Amount, "12a");
        QTRY_COMPARE(f.prompts.texts(), QStringList{BadAmount});  // once the grid is done with its editor
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::warningTitle);
        QCOMPARE(f.cell(0, FileEntryModel::Amount), "100");
        QCOMPARE(f.rows(mfileRows).at(1), "0910200001|00002|E01|100|m");

        // The largest 32-bit value, entered twice. The total 4,294,967,294 no longer fits 32 bits,
        // so the sum has to be kept in a wider type than a single amount needs.
        f.typeIntoCell(0, FileEntryModel::Amount, "2,147,483,647");
        f.typeIntoCell(1, FileEntryModel::Amount, "2147483647");
        QCOMPARE(f.w.fileView().lbTotal->text(), "4,294,967,294");
        // The column has widened to show the longer amount whole.
        const QModelIndex longest = f.grid()->index(0, FileEntryModel::Amount);
        QVERIFY(dataGrid(f.w)->columnWidth(FileEntryModel::Amount) >= dataGrid(f.w)->sizeHintForIndex(longest).width());
    }

    // A toolbar command given while a cell editor is still open must first commit the text in it.
    // Otherwise the cut-off would carry the old 100 of E01 into history instead of 5000.
    void toolbarCommandsWriteTheCellBeingTyped()
    {
        FileModeFixture f;
        f.open("0910200001");
        // No Return follows, so at the time of the click 5000 exists only in the editor.
        f.startTyping(0, FileEntryModel::Amount, "5000");
        f.prompts.askAnswers << true << true;  // cut off, although never written
        f.w.tbr_ButtonClick("stop");
        // Two rows out of three entries: E09 with its amount of 0 leaves none in history. The
        // order is that of the sequence numbers, so E02 comes first.
        QCOMPARE(f.rows("SELECT hf_id, hf_amt FROM hfile ORDER BY hf_seqno"),
                 (QStringList{"E02|2500", "E01|5000"}));
    }

    // The window asks where the batch tool needs --force: no keeps the file
    // as it is, yes changes it with the override recorded before the change.
    void writtenFileChangesOnlyWhenTheClerkSaysSo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("action");
        // Four kinds of change times two answers give eight rows. The last column is the audit
        // action expected after a yes; the rows with no carry it too, but the test returns before
        // reading it.
        for (const bool yes : {false, true}) {
            const char* answer = yes ? "yes" : "no";
            QTest::addRow("add entry, %s", answer) << "add" << yes << "entry-added";
            QTest::addRow("change entry, %s", answer) << "set" << yes << "entry-changed";
            QTest::addRow("delete entry, %s", answer) << "delete" << yes << "entry-deleted";
            QTest::addRow("delete file, %s", answer) << "delete file" << yes << "file-deleted";
        }
    }
    void writtenFileChangesOnlyWhenTheClerkSaysSo()
    {
        QFETCH(QString, change);
        QFETCH(bool, yes);
        QFETCH(QString, action);
        FileModeFixture f;
        // Marked before the file is opened, so the window meets it as already written.
        f.markWritten("0910200001", QDate(2009, 10, 20));
        f.open("0910200001");
        const QStringList before = f.rows(mfileRows);
        // The first answer is for the question about the written file, the second for the
        // deletions, which ask once more. Adding and changing an entry need only the first.
        f.prompts.askAnswers << yes << true;  // then the deletion's own confirmation
        if (change == "add") {
            onNextDialog<frmAddFile>(f.prompts, [](frmAddFile& d) {
                d.txtID->setText("E01");
                d.txtAmt->setText("5");
                d.txtMemo->setText("m");
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            });
            f.w.tbr_ButtonClick("add");
        } else if (change == "set") {
            // Here the question comes when the editor is about to open and not when the text is
            // committed. After a no there is no editor at all, hence the comparison of the pointer
            // with yes.
            QLineEdit* editor = f.startTyping(0, FileEntryModel::Amount, "5");
            QCOMPARE(editor != nullptr, yes);
            if (editor)
                QTest::keyClick(editor, Qt::Key_Return);
        } else if (change == "delete") {
            // No row is picked first, because a grid just shown already stands on its first row.
            f.w.tbr_ButtonClick("delete");
        } else {
            // Once a whole file is deleted the file dialog opens again, and this handler cancels
            // it.
            f.willLoad(QString());
            QTest::mouseClick(f.w.fileView().cmdDelFile, Qt::LeftButton);
        }
        // Looks at the first prompt only, since the deletions show more of them afterwards.
        QCOMPARE(f.prompts.shown.constFirst().text, ChangeWrittenSure.arg("2009/10/20"));
        if (!yes) {
            // A no must leave no trace: the rows are the same as before, and not even the override
            // is recorded.
            QCOMPARE(f.rows(mfileRows), before);
            QCOMPARE(f.auditActions(), QStringList());
            return;
        }
        QVERIFY(f.rows(mfileRows) != before);
        QCOMPARE(f.auditActions(), (QStringList{"override force", action}));
    }

    // A cut-off asks a second question where its file does not match its
    // bank file, and says why; no leaves the file.
    void cutOffAsksByState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("question");  // empty: only the cut-off's own
        // A draft was not written to a bank file, a written one still matches it, and a modified
        // one was changed after it was written. Only the written one gets by with a single
        // question.
        QTest::newRow("draft") << "draft" << CutOffDraftSure;
        QTest::newRow("written") << "written" << QString();
        QTest::newRow("modified") << "modified" << CutOffModifiedSure.arg("2009/10/20");
    }
    void cutOffAsksByState()
    {
        QFETCH(QString, state);
        QFETCH(QString, question);
        FileModeFixture f;
        if (state != "draft")
            f.markWritten("0910200001", QDate(2009, 10, 20));
        // Changed by SQL after the file was marked, 100 becoming 150, so the difference has to be
        // found by comparing the contents.
        if (state == "modified")
            f.folder.exec("UPDATE mfile SET mf_amt = 150 WHERE mf_seqno = '00002'");
        f.open("0910200001");
        // Yes to the cut-off, no to the second question. In the written state the first yes is
        // enough, and the file is gone.
        f.prompts.askAnswers << true << false;
        f.willLoad(QString());
        f.w.tbr_ButtonClick("stop");
        const QStringList asked{CutOffSure, question};
        // Only the leading one or two prompts are compared, because a completed cut-off may be
        // followed by further messages.
        QCOMPARE(f.prompts.texts().mid(0, question.isEmpty() ? 1 : 2), asked.mid(0, question.isEmpty() ? 1 : 2));
        if (question.isEmpty()) {
            QCOMPARE(f.rows("SELECT count(*) FROM mfile WHERE mf_fileno = '0910200001'"), QStringList{"0"});
            return;
        }
        // Three entries of this file and one of the other: nothing was moved, and nothing was
        // recorded for the refused attempt.
        QCOMPARE(f.rows(mfileRows).size(), 4);
        QVERIFY(f.rows("SELECT * FROM hfile").isEmpty());
        QCOMPARE(f.auditActions(), QStringList());

        // The same command again, now with yes to both. The file dialog handler queued above was
        // not used by the refused attempt and is still there for this one.
        f.prompts.askAnswers << true << true;
        f.w.tbr_ButtonClick("stop");
        QCOMPARE(f.rows("SELECT count(*) FROM mfile WHERE mf_fileno = '0910200001'"), QStringList{"0"});
        QCOMPARE(f.auditActions(), (QStringList{"override force", "cut-off"}));
    }

    // The backup must hold the file as it was before the cut-off. The copy still has its 3 entries
    // while the live table has 0, which shows that the backup was made before the rows were
    // deleted.
    void cutOffIsBackedUpFirst()
    {
        FileModeFixture f;
        if (f.folder.onServer())
            QSKIP("backups copy the folder's company files: SQLite only");
        f.open("0910200001");
        f.prompts.askAnswers << true << true;
        f.w.tbr_ButtonClick("stop");
        const QList<BackupInfo> backups = Backups(f.folder.path()).list();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.constFirst().kind, BackupInfo::Kind::Automatic);
        Connection copy(ConnectionString::build(backups.constFirst().path, "ravarivo0.mdb"));
        QCOMPARE(Sql::scalar(copy.db(), "SELECT count(*) FROM mfile WHERE mf_fileno = '0910200001'").toInt(), 3);
        QCOMPARE(f.rows("SELECT count(*) FROM mfile WHERE mf_fileno = '0910200001'"), QStringList{"0"});
    }

    // Closing the window commits an open editor just as a toolbar command does. Row 0 of the grid
    // is E01, which is at(1) in sequence order.
    void closingTheWindowWritesTheCellBeingTyped()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.startTyping(0, FileEntryModel::Memo, "加班");
        f.w.close();
        QCOMPARE(f.rows(mfileRows).at(1), "0910200001|00002|E01|100|加班");
    }

    // Another clerk's change shows once the view reads its rows anew, and
    // the clerk stays on the cell he was on.
    void reloadShowsAnotherClerksChangeOnTheSameCell_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("file") << "file";
        QTest::newRow("employees") << "employee";
    }
    void reloadShowsAnotherClerksChangeOnTheSameCell()
    {
        QFETCH(QString, mode);
        FileModeFixture f;
        const bool file = mode == "file";
        if (file)
            f.open("0910200001");
        else
            f.w.tbr_ButtonClick(mode);
        QTableView* grid = dataGrid(f.w);
        // Memo in the file and name in the employee list. Neither decides the order of the rows,
        // so the changed row stays in place and row 1 can be checked again.
        const int column = file ? int(FileEntryModel::Memo) : 1;
        grid->setCurrentIndex(grid->model()->index(1, column));
        if (file) {
            // Read from a hidden column of the grid, because the row number says nothing about the
            // sequence number: row 1 is E02 with 00001.
            const QString seqno = f.cell(1, FileEntryModel::Seqno);
            // Written past the window, straight into the database, so the grid can only learn of
            // it through reload().
            f.folder.exec("UPDATE mfile SET mf_memo = '改過' WHERE mf_fileno = '0910200001' AND mf_seqno = ?", {seqno});
            f.w.fileView().reload();
        } else {
            f.folder.exec("UPDATE employee SET em_name = '改過' WHERE em_id = ?", {f.cell(1, 0)});
            f.w.employeeView().reload();
        }
        QCOMPARE(f.cell(1, column), "改過");
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->currentIndex().column(), column);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // The walk serves the grid in every mode, also when no file was shown
    // yet and after a file with more columns than the employee list.
    void enterWalksPastTheEndAndBackToTheFirst_data()
    {
        QTest::addColumn<QStringList>("modes");
        QTest::newRow("file") << QStringList{"file"};
        QTest::newRow("employees") << QStringList{"employee"};
        QTest::newRow("employees after a file") << QStringList{"file", "employee"};
    }

    // Return goes down one column row by row, then leaves the grid without a current cell, then
    // starts again at the first row in the same column. The column must therefore be remembered
    // while no cell is current.
    void enterWalksPastTheEndAndBackToTheFirst()
    {
        QFETCH(QStringList, modes);
        FileModeFixture f;
        for (const QString& mode : modes) {
            if (mode == "file")
                f.open("0910200001");
            else
                f.w.tbr_ButtonClick(mode);
            QTableView* grid = dataGrid(f.w);  // each mode's own
            grid->setFocus();
            // Clears the current cell as well as the selection, so the first Return has no place
            // to start from.
            grid->selectionModel()->clear();
            QTest::keyClick(grid, Qt::Key_Return);  // from nowhere: the first row, on a column that shows
            QCOMPARE(grid->currentIndex().row(), 0);
            QVERIFY(!grid->isColumnHidden(grid->currentIndex().column()));
            // A file has 8 columns, so 8 - 1 - 3 = 4, the amount. The employee list has no columns
            // to skip at the end, so its last one is taken.
            const int column = f.grid()->columnCount() - 1 - (mode == "file" ? 3 : 0);  // amount, or account
            grid->setCurrentIndex(f.grid()->index(0, column));
            QList<int> rows, expected;
            // One press more than there are rows, to get past the end and back. With 3 rows the
            // walk from row 0 is 1, 2, -1, 0, and with 2 employees it is 1, -1, 0; -1 stands for
            // no current cell.
            for (int i = 0; i <= f.grid()->rowCount(); ++i) {
                QTest::keyClick(grid, Qt::Key_Return);
                rows << (grid->currentIndex().isValid() ? grid->currentIndex().row() : -1);
                expected << (i + 1 < f.grid()->rowCount() ? i + 1 : i + 1 == f.grid()->rowCount() ? -1 : 0);
            }
            QCOMPARE(rows, expected);
            QCOMPARE(grid->currentIndex().column(), column);
        }
    }

    // Cancelling the dialog must leave the number, description, total and rows of the open file
    // untouched. Loading another file must replace them all, with nothing of the first file left
    // in the grid.
    void openFileButtonKeepsOrReplacesTheFile()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.willLoad(QString());
        QTest::mouseClick(f.w.fileView().cmdAddFile, Qt::LeftButton);
        QCOMPARE(f.w.fileView().fileno(), "0910200001");
        QCOMPARE(f.w.fileView().labFDesrc->text(), "十月");
        QCOMPARE(f.w.fileView().lbTotal->text(), "2,600");
        QCOMPARE(f.ids().size(), 3);

        f.willLoad("0910200002");
        QTest::mouseClick(f.w.fileView().cmdAddFile, Qt::LeftButton);
        QCOMPARE(f.w.fileView().labFDesrc->text(), "獎金");
        QCOMPARE(f.w.fileView().lbTotal->text(), "7");
        QCOMPARE(f.ids(), QStringList{"E01"});
    }

    // The new entry gets the next sequence number of its file, 00002, and the total becomes 7 +
    // 1,500 = 1,507. The focus must be back on the grid afterwards so that the clerk can type on.
    void addedEntryShowsInOrderAndInTheTotal()
    {
        FileModeFixture f;
        f.open("0910200002");
        onNextDialog<frmAddFile>(f.prompts, [](frmAddFile& d) {
            d.txtID->setText("E02");
            d.txtAmt->setText("1,500");
            d.txtMemo->setText("加班");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        f.w.tbr_ButtonClick("add");
        QCOMPARE(f.ids(), (QStringList{"E01", "E02"}));
        QCOMPARE(f.w.fileView().lbTotal->text(), "1,507");
        QCOMPARE(f.w.fileView().labFDesrc->text(), "獎金");
        QCOMPARE(f.rows(mfileRows).last(), "0910200002|00002|E02|1500|加班");
        QCOMPARE(f.w.focusWidget(), dataGrid(f.w));
    }

    // Goes from no selected row through a refused and a confirmed deletion down to the empty file.
    // Each step starts from the rows left by the one before.
    void deletingEntries()
    {
        FileModeFixture f;
        f.open("0910200001");
        // A fresh grid stands on its first row, so the current cell has to be cleared to reach the
        // case with nothing to delete.
        dataGrid(f.w)->selectionModel()->clear();
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.prompts.texts(), QStringList{NothingToDelete});
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::messageTitle);
        QCOMPARE(f.rows(mfileRows).size(), 4);

        dataGrid(f.w)->setCurrentIndex(f.grid()->index(1, FileEntryModel::Amount));  // E02, 2,500
        f.prompts.askAnswers << false;
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.prompts.shown.last().text, DeleteEntrySure);
        QCOMPARE(f.prompts.shown.last().title, SharedTexts::questionTitle);
        QCOMPARE(f.rows(mfileRows).size(), 4);

        f.prompts.askAnswers << true;
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.prompts.texts().last(), Deleted);
        QCOMPARE(f.ids(), (QStringList{"E01", "E09"}));
        QCOMPARE(f.w.fileView().lbTotal->text(), "100");
        // The rows were read anew after the deletion, and the hidden columns must have stayed
        // hidden.
        QVERIFY(dataGrid(f.w)->isColumnHidden(0));

        // Two passes for the two entries left, E01 and then E09, each time at row 0 because the
        // rows below move up. The last one reports that no data is left instead of a plain
        // deletion.
        for (int left = 1; left >= 0; --left) {
            dataGrid(f.w)->setCurrentIndex(f.grid()->index(0, FileEntryModel::Amount));
            f.prompts.askAnswers << true;
            f.w.tbr_ButtonClick("delete");
        }
        QCOMPARE(f.prompts.texts().last(), NoDataLeft);
        QCOMPARE(f.rows(mfileRows), QStringList{"0910200002|00001|E01|7|m"});
        QVERIFY(!dataGrid(f.w)->isVisible() && !f.w.fileView().lbTotal->isVisible());
        QVERIFY(!f.enabled("add") && !f.enabled("delete") && f.enabled("file"));
    }

    // A grid just shown stands on its first row, which delete then takes
    // once the clerk has confirmed.
    void deleteRightAfterShowingTakesTheFirstRow_data()
    {
        QTest::addColumn<bool>("employees");
        QTest::newRow("file") << false;
        QTest::newRow("employees") << true;
    }
    void deleteRightAfterShowingTakesTheFirstRow()
    {
        QFETCH(bool, employees);
        FileModeFixture f;
        f.open("0910200001");
        if (employees) {
            // Switching to the employee list gives another grid, so this checks that it too starts
            // on its first row.
            f.w.tbr_ButtonClick("employee");
            f.willDelete("single");
            f.prompts.askAnswers << true;  // still paid in the open file
        } else {
            f.prompts.askAnswers << true;
        }
        // Checked before the command, so that a wrong starting row is not mistaken for a fault of
        // the deletion.
        QCOMPARE(dataGrid(f.w)->currentIndex().row(), 0);
        f.w.tbr_ButtonClick("delete");
        if (employees) {
            QCOMPARE(f.ids(0), QStringList{"E02"});
        } else {
            QCOMPARE(f.prompts.texts(), (QStringList{DeleteEntrySure, Deleted}));
            QCOMPARE(f.ids(), (QStringList{"E02", "E09"}));
        }
    }

    // After a no, all 4 rows stay. After a yes only this file's entries go, and the file dialog
    // opens so that the clerk can go on with another file. The empty handler queue proves that it
    // did.
    void deletingTheWholeFileReopensTheFileDialog()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.prompts.askAnswers << false;
        QTest::mouseClick(f.w.fileView().cmdDelFile, Qt::LeftButton);
        QCOMPARE(f.prompts.shown.last().text, DeleteFileSure);
        QCOMPARE(f.prompts.shown.last().title, SharedTexts::warningTitle);
        QCOMPARE(f.rows(mfileRows).size(), 4);

        f.prompts.askAnswers << true;
        f.willLoad("0910200002");
        QTest::mouseClick(f.w.fileView().cmdDelFile, Qt::LeftButton);
        QCOMPARE(f.rows(mfileRows), QStringList{"0910200002|00001|E01|7|m"});
        QVERIFY(f.prompts.dialogHandlers.isEmpty());
        QCOMPARE(f.w.fileView().fileno(), "0910200002");
        QCOMPARE(f.w.fileView().lbTotal->text(), "7");
    }

    // Each history row takes its date from the clock, its name from the employee list and its
    // amount from the entry. A first no must change nothing, and after the second attempt the
    // other file is still in mfile.
    void cutOffMovesTheFileIntoHistory()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.prompts.askAnswers << false;
        f.w.tbr_ButtonClick("stop");
        QCOMPARE(f.prompts.shown.last().text, CutOffSure);
        QCOMPARE(f.prompts.shown.last().title, SharedTexts::warningTitle);
        QCOMPARE(f.rows(mfileRows).size(), 4);

        f.prompts.askAnswers << true << true;
        f.willLoad(QString());  // the file dialog comes back; the clerk cancels it
        f.w.tbr_ButtonClick("stop");
        QVERIFY(f.prompts.dialogHandlers.isEmpty());
        QCOMPARE(f.rows("SELECT hf_date, hf_fileno, hf_id, hf_name, hf_amt FROM hfile ORDER BY hf_seqno"),
                 (QStringList{"2009-10-20|0910200001|E02|乙|2500", "2009-10-20|0910200001|E01|甲|100"}));
        // Once the dialog is cancelled no file is open, so the grid is hidden and the cut-off
        // disabled, while the file command stays available.
        QCOMPARE(f.rows(mfileRows), QStringList{"0910200002|00001|E01|7|m"});
        QVERIFY(!dataGrid(f.w)->isVisible());
        QVERIFY(!f.enabled("stop") && f.enabled("file"));
    }

    // Another clerk's change since the grid read the file: history gets
    // nothing, nothing is deleted, the file stays as the other clerk left
    // it, and the grid shows what is stored now.
    void cutOffOrDeletionOfAFileChangedMeanwhileCollides_data()
    {
        QTest::addColumn<bool>("cutOff");  // else the whole file is deleted
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("left");  // the file's mf_seqno|mf_amt|mf_memo afterwards
        // Each of the four changes runs against both commands: all entries removed, an amount
        // changed, a memo changed, an entry added. Between them they show that comparing only the
        // number of rows or the total would not do, since the memo change alters neither.
        for (const bool cutOff : {true, false}) {
            const char* command = cutOff ? "cut off, " : "deleted, ";
            QTest::addRow("%sremoved", command) << cutOff << "DELETE FROM mfile WHERE mf_fileno = '0910200001'"
                                                << QStringList();
            QTest::addRow("%samount", command)
                << cutOff << "UPDATE mfile SET mf_amt = 300 WHERE mf_fileno = '0910200001' AND mf_seqno = '00003'"
                << QStringList{"00001|2500|m", "00002|100|m", "00003|300|m"};
            QTest::addRow("%smemo", command)
                << cutOff << "UPDATE mfile SET mf_memo = 'x' WHERE mf_fileno = '0910200001' AND mf_seqno = '00001'"
                << QStringList{"00001|2500|x", "00002|100|m", "00003|0|m"};
            QTest::addRow("%sadded", command)
                << cutOff << "INSERT INTO mfile VALUES ('00004', 'E01', 5, 'm', '0910200001', '十月')"
                << QStringList{"00001|2500|m", "00002|100|m", "00003|0|m", "00004|5|m"};
        }
    }

    void cutOffOrDeletionOfAFileChangedMeanwhileCollides()
    {
        QFETCH(bool, cutOff);
        QFETCH(QString, change);
        QFETCH(QStringList, left);
        FileModeFixture f;
        f.open("0910200001");
        // Must come after open(): the grid then holds the old rows while the database already
        // holds the new ones.
        f.folder.exec(change);
        f.prompts.askAnswers << true << cutOff;  // a cut-off of a draft asks twice
        if (cutOff)
            f.w.tbr_ButtonClick("stop");
        else
            QTest::mouseClick(f.w.fileView().cmdDelFile, Qt::LeftButton);
        QCOMPARE(f.prompts.shown.constLast().text, DbTexts::changedMeanwhile);
        QVERIFY(f.prompts.dialogHandlers.isEmpty());
        // History stays empty for both commands, so a cut-off that collides must not leave a part
        // of the file there.
        QVERIFY(f.rows("SELECT * FROM hfile").isEmpty());
        QCOMPARE(f.rows("SELECT mf_seqno, mf_amt, mf_memo FROM mfile WHERE mf_fileno = '0910200001' ORDER BY mf_seqno"),
                 left);
        // With the file gone there is nothing to show. In the other cases the grid must hold the
        // stored rows, for example 4 after the added entry.
        QCOMPARE(dataGrid(f.w)->isVisible(), !left.isEmpty());
        if (!left.isEmpty()) {
            QCOMPARE(f.grid()->rowCount(), left.size());
            // The expected total is computed from the database and not from the old rows: 2,900
            // after the changed amount, 2,605 after the added entry.
            QCOMPARE(f.w.fileView().lbTotal->text(),
                     formatAmount(f.rows("SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = '0910200001'").value(0).toLongLong()));
            QVERIFY(f.enabled("stop"));
        }
    }

    // The delete on mfile is made to fail in the middle of a cut-off. Copying into history and
    // deleting from mfile must stand or fall together: hfile is empty, all 4 rows remain, and the
    // clerk can still see the file and try again.
    void failedCutOffKeepsTheFileOnScreen()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.folder.refuse("DELETE ON mfile", "disk full");
        f.prompts.askAnswers << true << true;
        f.w.tbr_ButtonClick("stop");
        QCOMPARE(f.prompts.shown.last().title, SharedTexts::errorTitle);
        QVERIFY(f.prompts.shown.last().text.contains("disk full"));
        QVERIFY(f.rows("SELECT * FROM hfile").isEmpty());
        QCOMPARE(f.rows(mfileRows).size(), 4);
        QVERIFY(dataGrid(f.w)->isVisible());
        QCOMPARE(f.w.fileView().lbTotal->text(), "2,600");
        QVERIFY(f.enabled("stop"));
    }

    // Takes the employee list from two rows to none, through cancel, a refused question, a single
    // deletion and the whole table. The prompts are cleared between the steps so that each one is
    // checked by itself.
    void deletingEmployees()
    {
        FileModeFixture f;
        f.open("0910200001");
        f.w.tbr_ButtonClick("employee");
        QVERIFY(!dataGrid(f.w)->isColumnHidden(0));  // the file's hidden columns do not carry over
        QCOMPARE(f.ids(0), (QStringList{"E01", "E02"}));

        dataGrid(f.w)->setCurrentIndex(f.grid()->index(0, 1));
        f.willDelete("cancel");
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.ids(0).size(), 2);

        // E01 is still paid in two current files: asked, and No keeps him.
        f.willDelete("single");
        // No answer is queued for the question here, and that counts as a no.
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.prompts.texts(), QStringList{StillPaidSure.arg("員工 E01", "0910200001、0910200002")});
        QVERIFY(f.prompts.shown.at(0).risky);
        QCOMPARE(f.ids(0).size(), 2);
        f.prompts.shown.clear();

        f.willDelete("single");
        f.prompts.askAnswers << true;
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.ids(0), QStringList{"E02"});
        // Only the question was shown: unlike the deletion of an entry, the deletion of one
        // employee is not followed by a message.
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(dataGrid(f.w)->isVisible());
        f.prompts.shown.clear();

        f.willDelete("whole");
        f.prompts.askAnswers << true;
        f.w.tbr_ButtonClick("delete");
        // Only E02 is left by now, so the question names just him and the one file he is paid in.
        QCOMPARE(f.prompts.texts(), (QStringList{StillPaidSure.arg("員工 E02", "0910200001"), TableDeleted}));
        QCOMPARE(f.prompts.shown.at(1).title, SharedTexts::messageTitle);
        QVERIFY(f.rows("SELECT em_id FROM employee").isEmpty());
        QCOMPARE(f.rows(mfileRows).size(), 4);  // the entries stay
        QVERIFY(!dataGrid(f.w)->isVisible());
        QVERIFY(!f.enabled("add") && f.enabled("employee"));
    }

    // The table is emptied before the list is shown, so there is no current row. The single
    // deletion must then end in a message and not in a question about an employee.
    void deletingFromAnEmptyEmployeeList()
    {
        FileModeFixture f;
        f.folder.exec("DELETE FROM employee");
        f.w.tbr_ButtonClick("employee");
        f.willDelete("single");
        f.w.tbr_ButtonClick("delete");
        QCOMPARE(f.prompts.texts(), QStringList{NothingToDelete});
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::messageTitle);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_FileMode)
#include "tst_FileMode.moc"
