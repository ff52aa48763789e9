/*
 * Drives history mode in a real main window: opening a range, moving through its files, deleting,
 * and leaving the mode again. Each test queues handlers for the dialogs it expects, and answers
 * for the questions, before pressing the toolbar button that brings them up. It then reads the
 * outcome from the two grids, the labels, the enabled buttons, the recorded prompts and the rows
 * in hfile. The upper grid dghis1 lists the summaries of the range and dghis2 the entries of the
 * selected one, so a change of selection or a deletion shows in both.
 */
#include "HistoryFixture.h"
#include "employees/EmployeeView.h"
#include "history/HistoryView.h"
#include "transfers/FileView.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"

#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "history/texts.h"
#include "platform/Clock.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
// Today for every window in these tests. It lies outside the sample dates, and at namespace scope
// it outlives each window that is started with it.
const FixedClock day(QDateTime(QDate(2009, 11, 3), QTime(9, 0)));

// Makes a handler that fills in the query dialog and confirms it. The optional counter is captured
// as a pointer, so the caller's variable has to live until the handler has run. The cast throws if
// some other dialog comes up in its place.
std::function<void(QDialog&)> query(QDate from, QDate to, int* shown = nullptr)
{
    return [=](QDialog& dialog) {
        auto& q = dynamic_cast<frmQuery&>(dialog);
        if (shown)
            ++*shown;
        q.DTStart->setDate(from);
        q.DTEnd->setDate(to);
        QTest::mouseClick(q.cmdQuery, Qt::LeftButton);
    };
}

std::function<void(QDialog&)> cancelQuery(int* shown = nullptr)
{
    return [=](QDialog& dialog) {
        if (shown)
            ++*shown;
        QTest::mouseClick(dynamic_cast<frmQuery&>(dialog).cmdCancel, Qt::LeftButton);
    };
}

// Presses OK without touching the options, which accepts the choice the dialog opens on: the
// selected file.
std::function<void(QDialog&)> deleteSelected()
{
    return [](QDialog& dialog) { QTest::mouseClick(dynamic_cast<frmDelHis&>(dialog).cmdOK, Qt::LeftButton); };
}

// Types the ends as text, so the spelling of the dates is part of what a test exercises.
std::function<void(QDialog&)> deleteRange(const QString& from, const QString& to)
{
    return [=](QDialog& dialog) {
        auto& d = dynamic_cast<frmDelHis&>(dialog);
        QTest::mouseClick(d.Option2, Qt::LeftButton);
        QTest::keyClicks(d.Text1, from);
        QTest::keyClicks(d.Text2, to);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    };
}

// Reads the model's values, not the text the grid paints: an amount comes back as 2000000000,
// without separators.
QStringList column(const QTableView* grid, int col)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, col).data().toString();
    return values;
}

QStringList captions(const QTableView* grid)
{
    QStringList result;
    for (int col = 0; col < grid->model()->columnCount(); ++col)
        result << grid->model()->headerData(col, Qt::Horizontal).toString();
    return result;
}

// Asks the cell's delegate for its text, since the thousands separators are added there and the
// model holds the plain number.
QString shownAmount(const QTableView* grid, int row, int col)
{
    const QModelIndex index = grid->model()->index(row, col);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(index));
    return delegate->displayText(index.data(), QLocale());
}

// Names the views that can be seen, in the fixed order of this list and not by their place on the
// screen; expected lists have to follow the same order. Views of employee and file mode are
// included, so one left showing in history mode is noticed.
QStringList visibleViews(const frmMain& w)
{
    QStringList names;
    for (QWidget* view : std::initializer_list<QWidget*>{w.historyView().lbTotal, w.historyView().Label1, w.historyView().Label4, w.employeeView().DataGrid1, w.historyView().dghis1,
                                                         w.historyView().dghis2, w.fileView().label2, w.fileView().labFDesrc, w.employeeView().cmdImport, w.employeeView().cmdExport,
                                                         w.fileView().lbTotal, w.fileView().Label1, w.fileView().DataGrid1})
        if (view->isVisible())
            names << view->objectName();
    return names;
}

QStringList enabledKeys(const frmMain& w)
{
    QStringList keys;
    // Actions without a key in their data are left out. The keys are sorted, so expected lists are
    // alphabetical and do not depend on the layout of the toolbar.
    for (const QAction* button : w.tbr()->actions())
        if (!button->data().toString().isEmpty() && button->isEnabled())
            keys << button->data().toString();
    keys.sort();
    return keys;
}

// The buttons enabled when no range is shown; delete, print and save join them once history mode
// is open.
const QStringList initButtons = {"employee", "exit", "file", "help", "history", "setSys"};
} // namespace

// History mode of the main window, driven through its toolbar as the clerk
// drives it, on closed files inserted as the cut-off leaves them.
class tst_frmMainHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<frmMain> w;

    void openHistory(QDate from, QDate to)
    {
        // The button press runs the query dialog before it returns, so the handler must be waiting
        // by then.
        prompts->dialogHandlers << query(from, to);
        w->tbr_ButtonClick(u"history"_s);
    }

private slots:
    void init()
    {
        folder = std::make_unique<TestProgramFolder>();
        folder->addHistory(sampleHistory());
        prompts = std::make_unique<ScriptedPrompts>();
        w = std::make_unique<frmMain>(folder->path());
        startMainWindow(*w, day);
        // Starting up shows no message, so whatever a test later finds in the list comes from its
        // own steps.
        QVERIFY(prompts->shown.isEmpty());
    }
    void cleanup()
    {
        // The window goes first, while the prompts and the folder it works with still exist.
        w.reset();
        prompts.reset();
        folder.reset();
    }

    void showsRangeTotalsAndFirstFileById()
    {
        QDate opened;
        // Notes the date the dialog opened with before the usual handler overwrites it.
        prompts->dialogHandlers << [&](QDialog& dialog) {
            opened = dynamic_cast<frmQuery&>(dialog).DTStart->date();
            query(QDate(2009, 10, 1), QDate(2009, 10, 5))(dialog);
        };
        w->tbr_ButtonClick(u"history"_s);

        QCOMPARE(opened, QDate(2009, 11, 3));
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(w->statusText(), HistoryTexts::ModeName);
        QCOMPARE(w->historyView().Label4->text(), QStringLiteral("查詢範圍： 2009/10/1 ～ 2009/10/5"));
        QCOMPARE(visibleViews(*w), (QStringList{"lbTotal", "Label1", "Label4", "dghis1", "dghis2"}));
        QCOMPARE(enabledKeys(*w), (QStringList{"delete", "employee", "exit", "file", "help", "history", "print",
                                               "save", "setSys"}));

        QCOMPARE(captions(w->historyView().dghis1), (QStringList{"日期", "序號", "說明", "金額合計"}));
        QCOMPARE(column(w->historyView().dghis1, 0), (QStringList{"2009/10/1", "2009/10/5", "2009/10/5"}));
        QCOMPARE(column(w->historyView().dghis1, 1), (QStringList{"0910010001", "0910050001", "0910050002"}));
        // The file number stays in the model although the clerk does not see it, which is why
        // other tests can tell files apart by column 1.
        QVERIFY(w->historyView().dghis1->isColumnHidden(1));
        QCOMPARE(w->historyView().dghis1->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
        QCOMPARE(shownAmount(w->historyView().dghis1, 1, 3), QStringLiteral("2,000,000,000"));
        QCOMPARE(w->historyView().dghis1->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Past the 32-bit range the total still adds up.
        QCOMPARE(w->historyView().lbTotal->text(), QStringLiteral("4,000,000,400"));

        QCOMPARE(captions(w->historyView().dghis2), (QStringList{"員工編號", "姓名", "帳號", "金額", "摘要"}));
        // On opening a range the first file's entries come sorted by id, although E003 is stored
        // first.
        QCOMPARE(column(w->historyView().dghis2, 0), (QStringList{"E001", "E003"}));
        QCOMPARE(shownAmount(w->historyView().dghis2, 1, 3), QStringLiteral("300"));
        QCOMPARE(w->historyView().dghis2->columnWidth(1), twips(2000));
        QCOMPARE(w->historyView().dghis2->columnWidth(4), twips(2900));
        QCOMPARE(w->historyView().dghis2->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void rangesOfOneDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("total");
        QTest::newRow("two files") << QDate(2009, 10, 5) << QStringList{"獎金", "獎金"} << "4,000,000,000";
        QTest::newRow("two descriptions") << QDate(2009, 10, 20) << QStringList{"乙", "甲"} << "30";
    }
    void rangesOfOneDay()
    {
        // Within this test the name means the fetched date and hides the clock declared at the
        // top.
        QFETCH(QDate, day);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, total);
        openHistory(day, day);
        QStringList shown = column(w->historyView().dghis1, 2);
        // The order within a day is not fixed, so the shown list is sorted. The expected one is
        // already written in QString order, where 乙 comes before 甲.
        shown.sort();
        QCOMPARE(shown, descriptions);
        QCOMPARE(column(w->historyView().dghis1, 0), QStringList(descriptions.size(), day.toString(u"yyyy/M/d")));
        QCOMPARE(w->historyView().lbTotal->text(), total);
    }

    void movingTheSelectionReplacesEntriesInStoredOrder()
    {
        openHistory(QDate(2009, 10, 1), QDate(2009, 10, 5));
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the grid itself.
        const QRect second = w->historyView().dghis1->visualRect(w->historyView().dghis1->model()->index(2, 0));
        QTest::mouseClick(w->historyView().dghis1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w->historyView().dghis1->currentIndex().row(), 2);
        // The third row is file 0910050002, whose single entry belongs to E001.
        QCOMPARE(column(w->historyView().dghis2, 0), QStringList{"E001"});
        QCOMPARE(column(w->historyView().dghis2, 3), QStringList{"2000000000"});

        // Back on the first file its entries come as stored, not by employee.
        QTest::keyClick(w->historyView().dghis1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w->historyView().dghis1->currentIndex().row(), 0);
        QCOMPARE(column(w->historyView().dghis2, 0), (QStringList{"E003", "E001"}));
        QCOMPARE(captions(w->historyView().dghis2).at(0), QStringLiteral("員工編號"));
        // The total belongs to the range, so moving between files leaves it as it was.
        QCOMPARE(w->historyView().lbTotal->text(), QStringLiteral("4,000,000,400"));
        QCOMPARE(column(w->historyView().dghis1, 1).size(), 3);
    }

    void emptyRangesAskAgainUntilCancelled()
    {
        int asked = 0;
        // A reversed range, then a day without files, then Cancel: three dialogs, but only the
        // first two lead to a message.
        prompts->dialogHandlers << query(QDate(2009, 11, 2), QDate(2009, 10, 1), &asked)
                                << query(QDate(2010, 1, 1), QDate(2010, 1, 1), &asked) << cancelQuery(&asked);
        w->tbr_ButtonClick(u"history"_s);
        QCOMPARE(asked, 3);
        QCOMPARE(prompts->texts(), (QStringList{HistoryTexts::NoData, HistoryTexts::NoData}));
        QCOMPARE(prompts->shown.at(0).title, SharedTexts::messageTitle);
        // Cancelling leaves the window as it was before history was pressed, with no view shown.
        QCOMPARE(visibleViews(*w), QStringList{});
        QCOMPARE(enabledKeys(*w), initButtons);
        QCOMPARE(w->statusText(), QString());
    }

    void deletingTheSelectedFileRemovesAllItsRows()
    {
        openHistory(QDate(2009, 10, 1), QDate(2009, 10, 20));
        // Both rows of 20 October belong to the same file and may come in either order, so the row
        // is looked up by its description.
        const int row = int(column(w->historyView().dghis1, 2).indexOf(u"乙"_s));
        w->historyView().dghis1->setCurrentIndex(w->historyView().dghis1->model()->index(row, 2));
        prompts->dialogHandlers << deleteSelected();
        prompts->askAnswers << true;
        w->tbr_ButtonClick(u"delete"_s);

        QCOMPARE(prompts->texts(), QStringList{HistoryTexts::DeleteFileSure.arg(u"0910200001"_s)});
        QVERIFY(prompts->shown.at(0).risky);
        QCOMPARE(historyRowCount(*folder, u"hf_fileno='0910200001'"_s), 0);
        QCOMPARE(historyRowCount(*folder), 5);
        // The file was selected through one of its two summaries, yet both are gone from the list.
        QCOMPARE(column(w->historyView().dghis1, 1), (QStringList{"0910010001", "0910050001", "0910050002"}));
        QCOMPARE(w->historyView().dghis1->currentIndex().row(), 0);
        QCOMPARE(column(w->historyView().dghis2, 0), (QStringList{"E003", "E001"}));  // as stored after a deletion
        // The label keeps the range that was asked for, although nothing is left on its last day.
        QCOMPARE(w->historyView().Label4->text(), QStringLiteral("查詢範圍： 2009/10/1 ～ 2009/10/20"));
        QCOMPARE(w->historyView().lbTotal->text(), QStringLiteral("4,000,000,400"));
    }

    void deletingARangeReachesBeyondTheShownRange()
    {
        openHistory(QDate(2009, 10, 1), QDate(2009, 10, 5));
        // The end lies past the shown range of 1 to 5 October, and neither date is typed in the
        // form the question uses.
        prompts->dialogHandlers << deleteRange(u"2009-10-5"_s, u"2009/11/02"_s);
        prompts->askAnswers << true;
        w->tbr_ButtonClick(u"delete"_s);

        // The typed dates, read as dates, bound the deletion, and the
        // question names them with what goes.
        QCOMPARE(prompts->texts(), QStringList{HistoryTexts::DeleteRangeSure.arg(u"2009/10/5"_s, u"2009/11/2"_s)
                                                   .arg(4)
                                                   .arg(u"4,000,000,080"_s)});
        prompts->shown.clear();
        QCOMPARE(historyRowCount(*folder, u"hf_date BETWEEN '2009-10-05' AND '2009-11-02'"_s), 0);
        QCOMPARE(historyRowCount(*folder), 2);
        // Just the first file is left within the shown range, and the total falls to its 300 +
        // 100.
        QCOMPARE(column(w->historyView().dghis1, 1), QStringList{"0910010001"});
        QCOMPARE(w->historyView().lbTotal->text(), QStringLiteral("400"));
        QVERIFY(prompts->shown.isEmpty());
    }

    // A reversed range, Cancel, or No to the question: nothing goes.
    void reversedRangeOrCancelDeletesNothing()
    {
        openHistory(QDate(2009, 10, 1), QDate(2009, 11, 2));
        prompts->dialogHandlers << deleteRange(u"2009/11/2"_s, u"2009/10/1"_s) << [](QDialog& dialog) {
            QTest::mouseClick(dynamic_cast<frmDelHis&>(dialog).cmdCancel, Qt::LeftButton);
        } << deleteRange(u"2009/10/1"_s, u"2009/11/2"_s);  // its question answered No
        w->tbr_ButtonClick(u"delete"_s);
        w->tbr_ButtonClick(u"delete"_s);
        w->tbr_ButtonClick(u"delete"_s);
        // Only the third attempt reaches the question; the reversed range and Cancel end before
        // it.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(historyRowCount(*folder), 7);
        // Seven rows make six summaries, because the two entries of 1 October are combined.
        QCOMPARE(column(w->historyView().dghis1, 1).size(), 6);
        QVERIFY(w->historyView().dghis1->isVisible());
    }

    void deletingTheLastShownFileAsksForANewRange()
    {
        openHistory(QDate(2009, 11, 2), QDate(2009, 11, 2));
        int asked = 0;
        // The deletion empties the shown range, so the query dialog opens again by itself and
        // needs a handler of its own.
        prompts->dialogHandlers << deleteSelected() << cancelQuery(&asked);
        prompts->askAnswers << true;
        w->tbr_ButtonClick(u"delete"_s);
        QCOMPARE(asked, 1);
        // The one prompt is the question before the deletion; the emptied range leads to the
        // dialog without a message.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(historyRowCount(*folder), 6);
        QCOMPARE(visibleViews(*w), QStringList{});
        QCOMPARE(enabledKeys(*w), initButtons);
    }

    void refusedStatementIsShownAndChangesNothing()
    {
        openHistory(QDate(2009, 10, 1), QDate(2009, 10, 5));
        // The table goes after the grids have been filled, so the deletion is the step that fails.
        folder->exec(u"drop table hfile"_s);
        prompts->dialogHandlers << deleteSelected();
        w->tbr_ButtonClick(u"delete"_s);
        // The question would be recorded here too, so a single entry with the error title means
        // the failure came before the clerk was asked.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.at(0).title, SharedTexts::errorTitle);
        QVERIFY(prompts->shown.at(0).text.contains(u"hfile"_s));
        // The grid still lists its three files and history mode stays open after the error.
        QCOMPARE(column(w->historyView().dghis1, 1).size(), 3);
        QVERIFY(w->historyView().dghis1->isVisible());
    }
};

QTEST_MAIN(tst_frmMainHistory)
#include "tst_frmMainHistory.moc"
