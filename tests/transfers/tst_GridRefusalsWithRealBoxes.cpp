// Refused grid edits with real message boxes: each box runs its own event
// loop and is closed by a timer, as a clerk would press OK.
#include "StartedMainWindow.h"
#include "MainWindowGrids.h"
#include "TransferFixture.h"
#include "employees/texts.h"
#include "platform/Clock.h"
#include "platform/FieldLimits.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Qt's warnings while the test runs; the grid must give none.
QStringList g_warnings;
// The handler that was in place before the test; keepWarnings passes messages on to it and cleanup
// puts it back.
QtMessageHandler g_previousHandler = nullptr;
// A plain function because Qt's message hook takes no object, which is why the list it fills is
// global. Debug and info messages are passed on without being kept.
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}

// Scripted dialogs, but every message is a real modal box.
struct RealBoxPrompts : ScriptedPrompts {
    // The text is recorded first, because the real box blocks here until the closer's timer
    // presses a button.
    void tell(const QString& text, const QString& title = {}) override
    {
        ScriptedPrompts::tell(text, title);
        DesktopPrompts().tell(text, title);
    }
    bool realQuestions = false;  // questions too are real boxes, answered by the closer
    // A real question goes past ScriptedPrompts, so it is not in prompts.texts(); look for it in
    // BoxCloser::closed instead.
    bool ask(const QString& text, const QString& title = {}) override
    {
        if (!realQuestions)
            return ScriptedPrompts::ask(text, title);
        return DesktopPrompts().ask(text, title);
    }
    bool askRisky(const QString& text, const QString& title = {}) override
    {
        if (!realQuestions)
            return ScriptedPrompts::askRisky(text, title);
        return DesktopPrompts().askRisky(text, title);
    }
};

// Presses OK on whatever message box is up, and remembers its text.
struct BoxCloser {
    QStringList closed;
    // A box without this button gets OK instead, so a plain message still closes while the choice
    // is Cancel.
    QMessageBox::StandardButton press = QMessageBox::Ok;  // on a question
    QTimer timer;
    BoxCloser()
    {
        // The test code is stuck inside the box's event loop while a box is up, so a timer running
        // in that loop has to close it. It looks again after 20 ms, for as long as the fixture
        // lives.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Other modal dialogs, such as frmFileAdd, fail the cast and are left to their own
            // handlers.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Kept before the click, since the click ends the box. One entry is added per
                // press, so the length of the list tells how many boxes came up.
                closed << box->text();
                (box->button(press) ? box->button(press) : box->button(QMessageBox::Ok))->click();
            }
        });
        timer.start();
    }
};

// Members are destroyed in reverse order, so the window declared last goes first, while the clock,
// prompts and closer still exist. A member that the window uses belongs above it.
struct Fixture : TransferFixture {
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    RealBoxPrompts prompts;
    BoxCloser closer;
    frmMain w{folder.path()};

    Fixture()
    {
        folder.addEmployee("E01", "甲", "1111111111");
        folder.addEmployee("E02", "乙", "2222222222");
        folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        folder.addEntry("0910200001", "00002", "E02", 2500, "m", "十月");
        startMainWindow(w, clock);
        // QApplication::focusWidget() answers for the active window, and the focus checks depend
        // on it.
        QApplication::setActiveWindow(&w);
    }

    void openFile()
    {
        // Queued before the button click, because the dialog runs modally inside tbr_ButtonClick
        // and the call returns after it has closed.
        onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
            d.lstCurr->setCurrentRow(0);
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
        });
        w.tbr_ButtonClick(QStringLiteral("file"));
    }

    void openEmployees() { w.tbr_ButtonClick(QStringLiteral("employee")); }

    // Opens the cell's editor and replaces its content without committing. Gives null when the
    // grid opened no editor, which the test of a sent file counts on, so callers check the result
    // before using it.
    QLineEdit* typeInto(const QModelIndex& index, const QString& text)
    {
        QApplication::setActiveWindow(&w);
        dataGrid(w)->setCurrentIndex(index);
        dataGrid(w)->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(dataGrid(w)->indexWidget(index));
        if (editor) {
            editor->setFocus();
            editor->selectAll();
            // Inserted as text instead of typed, because a TAB or Enter key would leave the cell
            // and never reach the text. With the old value selected, "100" becomes "12a" and not
            // "10012a".
            editor->insert(text);
        }
        return editor;
    }

    // Leaves the editor by Enter, Tab or a click on another cell.
    void leave(QLineEdit* editor, const QString& how, const QModelIndex& elsewhere)
    {
        // Any word other than Enter or Tab means the click. It lands in the middle of the other
        // cell, outside the open editor, so the editor loses the focus to it.
        if (how == u"Enter")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (how == u"Tab")
            QTest::keyClick(editor, Qt::Key_Tab);
        else
            QTest::mouseClick(dataGrid(w)->viewport(), Qt::LeftButton, {},
                              dataGrid(w)->visualRect(elsewhere).center());
    }
};

} // namespace

// Qt Test runs init and cleanup around each data row, so every row has its own warnings as well as
// its own Fixture, database and window.
class tst_GridRefusalsWithRealBoxes : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_warnings.clear();
        g_previousHandler = qInstallMessageHandler(keepWarnings);
    }

    // Puts the old handler back also when a check has failed, since cleanup runs either way.
    void cleanup() { qInstallMessageHandler(g_previousHandler); }

    void refusedValueStaysOutAndTheCellStaysInEdit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString bad = TransferTexts::BadAmount;
        const QString range = TransferTexts::AmountOutOfRange;
        const QString name = FieldLimits::lineBreakRefused.arg(EmployeeTexts::nameField);
        const QString memo = FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField);
        // Held as an int because a data column takes exactly the type it was declared with, and
        // the enum value would not match.
        const int amount = FileEntryModel::Amount;
        // Five refused values times three ways of leaving the cell give 15 rows; the wording of
        // the refusal must not depend on the way out.
        for (const QString how : {"Enter", "Tab", "click"}) {
            QTest::addRow("12a, %s", qPrintable(how)) << "file" << amount << "12a" << how << bad << "100";
            QTest::addRow("19 digits, %s", qPrintable(how))
                << "file" << amount << "1234567890123456789" << how << range << "100";
            // One more than 9,999,999,999, the amount that goodEditsCommitOnceAndWalkOn gets
            // accepted.
            QTest::addRow("past the limit, %s", qPrintable(how))
                << "file" << amount << "10000000000" << how << range << "100";
            QTest::addRow("memo with a TAB, %s", qPrintable(how))
                << "file" << int(FileEntryModel::Memo) << "a\tb" << how << memo << "m";
            QTest::addRow("name with a line break, %s", qPrintable(how))
                << "employee" << 1 << "王\n小明" << how << name << "甲";
        }
    }

    void refusedValueStaysOutAndTheCellStaysInEdit()
    {
        QFETCH(QString, mode);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Fixture f;
        mode == u"file" ? f.openFile() : f.openEmployees();
        QAbstractItemModel* grid = dataGrid(f.w)->model();
        const QModelIndex cell = grid->index(0, column);

        QLineEdit* editor = f.typeInto(cell, typed);
        QVERIFY(editor);
        // Both grids have a second row, so the cell below in the same column can be clicked.
        f.leave(editor, how, grid->index(1, column));

        // Retried, since the box may come and be closed only once events run. Comparing the whole
        // list also fails on a second box.
        QTRY_COMPARE(f.closer.closed, QStringList{message});
        QCOMPARE(f.prompts.texts(), QStringList{message});
        // Back in the cell with what was typed; nothing written.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // It must be this cell's own editor, not just some line edit that happens to have the
        // focus.
        QCOMPARE(again, dataGrid(f.w)->indexWidget(cell));
        QCOMPARE(again->text(), typed);
        QCOMPARE(dataGrid(f.w)->currentIndex(), cell);
        // Escape gives up the typed text, so the checks below read the stored value. It must not
        // bring up the refusal again.
        QTest::keyClick(again, Qt::Key_Escape);
        QTest::qWait(50);  // any late commit or second box would come now
        QCOMPARE(f.closer.closed.size(), 1);
        QCOMPARE(cell.data(Qt::EditRole).toString(), stored);
        // Row 0 of the grid is entry 00001 or employee E01, so the query reads the same value from
        // the database that the cell shows.
        const QString table = mode == u"file"
            ? (column == FileEntryModel::Amount ? "SELECT mf_amt FROM mfile WHERE mf_seqno = '00001'"
                                                : "SELECT mf_memo FROM mfile WHERE mf_seqno = '00001'")
            : "SELECT em_name FROM employee WHERE em_id = 'E01'";
        QCOMPARE(f.rows(table), QStringList{stored});
        // Qt warns about commitData when a view is handed an editor it no longer owns, which
        // closing or reopening an editor at the wrong moment brings about.
        QVERIFY2(g_warnings.filter("commitData").isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    // A file whose bank file is written asks as the cell opens, with a real
    // box: Cancel opens no editor; OK lets the edit through and marks the
    // file, which is not asked about again.
    void aSentFileAsksBeforeTheCellOpens()
    {
        Fixture f;
        // Written before the file is opened, because the label is checked straight after opening
        // and must already show this state.
        f.folder.exec(u"INSERT INTO file_state VALUES ('current', '0910200001', 'written', '2009-10-20')"_qs);
        f.prompts.realQuestions = true;
        f.openFile();
        QCOMPARE(f.w.fileView().labFState->text(), TransferTexts::StateWritten.arg(u"2009/10/20"_qs));
        QAbstractItemModel* grid = dataGrid(f.w)->model();
        const QString question = TransferTexts::ChangeWrittenSure.arg(u"2009/10/20"_qs);

        f.closer.press = QMessageBox::Cancel;
        // The question is asked and answered inside typeInto, so no waiting is needed before
        // looking at the closer's list.
        QVERIFY(!f.typeInto(grid->index(0, FileEntryModel::Amount), u"200"_qs));
        QCOMPARE(f.closer.closed, QStringList{question});
        QCOMPARE(f.rows(u"SELECT fs_stage FROM file_state"_qs), QStringList{u"written"_qs});

        f.closer.press = QMessageBox::Ok;
        QLineEdit* editor = f.typeInto(grid->index(0, FileEntryModel::Amount), u"200"_qs);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(f.rows(u"SELECT mf_amt FROM mfile WHERE mf_seqno = '00001'"_qs), QStringList{u"200"_qs});
        // Saving the edit moved the stored stage from written to modified; the Cancel above left
        // it alone.
        QCOMPARE(f.rows(u"SELECT fs_stage FROM file_state"_qs), QStringList{u"modified"_qs});
        QCOMPARE(f.w.fileView().labFState->text(), TransferTexts::StateModified);

        // Another row and another column, to show that the one OK covers the file and not just the
        // cell.
        editor = f.typeInto(grid->index(1, FileEntryModel::Memo), u"n"_qs);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(f.rows(u"SELECT mf_memo FROM mfile WHERE mf_seqno = '00002'"_qs), QStringList{u"n"_qs});
        // Two boxes in all: the one cancelled and the one confirmed.
        QCOMPARE(f.closer.closed.size(), 2);
        // The offscreen platform's note on every real box is not the grid's.
        QStringList warnings = g_warnings;
        warnings.removeIf([](const QString& warning) { return warning.contains(u"propagateSizeHints"_qs); });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void goodEditsCommitOnceAndWalkOn()
    {
        Fixture f;
        f.openFile();
        QAbstractItemModel* grid = dataGrid(f.w)->model();
        // The highest accepted amount, typed with grouping commas that are not stored. The total,
        // 9,999,999,999 + 2,500 = 10,000,002,499, does not fit in 32 bits.
        QLineEdit* editor = f.typeInto(grid->index(0, FileEntryModel::Amount), "9,999,999,999");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run, so that a late second commit or box would show in the checks
        // below.
        QTest::qWait(50);
        QCOMPARE(dataGrid(f.w)->currentIndex().row(), 1);
        QCOMPARE(f.rows("SELECT mf_amt FROM mfile ORDER BY mf_seqno"), (QStringList{"9999999999", "2500"}));
        QCOMPARE(f.w.fileView().lbTotal->text(), "10,000,002,499");
        editor = f.typeInto(grid->index(1, FileEntryModel::Memo), "bonus");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::qWait(50);
        QCOMPARE(f.rows("SELECT mf_memo FROM mfile ORDER BY mf_seqno"), (QStringList{"m", "bonus"}));
        QVERIFY(f.closer.closed.isEmpty());
        QVERIFY2(g_warnings.filter("commitData").isEmpty(), qPrintable(g_warnings.join('\n')));
    }
};

QTEST_MAIN(tst_GridRefusalsWithRealBoxes)
#include "tst_GridRefusalsWithRealBoxes.moc"
