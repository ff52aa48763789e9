/*
 * Drives the dialog that writes bank files with simulated clicks, and checks what the clerk was
 * shown, what landed on disk and what the log table recorded. A scratch program folder, an output
 * folder and a prompts object are made anew before each test. Answers are queued on the prompts
 * ahead of the click that needs them, because a click on OK runs the whole exchange, from the name
 * box to the last message, before it returns. Some tests go through the main window's save command
 * instead, where a queued handler plays the clerk inside the dialog that opens.
 */
#include "DiskFixture.h"
#include "MainWindowGrids.h"
#include "folder/CompanyRegistry.h"
#include "platform/Failure.h"
#include "db/ConnectionString.h"
#include "ScriptedPrompts.h"

#include "db/Connection.h"
#include "db/texts.h"
#include "output/DiskFileKeeper.h"
#include "output/diskTexts.h"
#include "output/reviewTexts.h"
#include "output/frmSaveToDisk.h"
#include "history/frmQuery.h"
#include "platform/AnsiText.h"
#include "platform/Placement.h"
#include "platform/SharedTexts.h"
#include "platform/fileTexts.h"
#include "rules/Amount.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

// The items from top to bottom, so a comparison checks their order as well as their content.
QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// The input box's preset is part of what the clerk sees.
class PresetPrompts : public ScriptedPrompts {
public:
    // The preset is noted before the scripted answer is fetched, so it is kept even when the
    // answer is a cancel. It needs a list of its own because the entries of shown are compared by
    // kind, text and title.
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) override
    {
        presets << preset;
        return ScriptedPrompts::input(prompt, title, preset);
    }
    // Lets a test change the database at the one moment that matters: after the dialog has
    // gathered its data and before the clerk's answer comes back.
    bool askRisky(const QString& text, const QString& title) override
    {
        // The member is emptied before the function runs, so the change happens once. A later
        // question, or a second attempt in the same test, meets no further interference.
        if (whileAsked)
            std::exchange(whileAsked, {})();
        return ScriptedPrompts::askRisky(text, title);
    }
    QStringList presets;
    std::function<void()> whileAsked;  // what another clerk does while the next question is open
};

// Flattens the conversation to kind|text|title lines, so that one comparison covers which boxes
// came up, in which order and with which words. The risky flag is left out; a test that cares
// about it reads it from the entry itself.
QStringList shownAsText(const QList<ScriptedPrompts::Shown>& shown)
{
    QStringList result;
    for (const auto& s : shown)
        result << s.kind + u'|' + s.text + u'|' + s.title;
    return result;
}

// Builds one expected line for shownAsText, so the field order and the separator must stay the
// same in both functions.
QString shown(const QString& kind, const QString& text, const QString& title)
{
    return kind + u'|' + text + u'|' + title;
}

// Clears first, so that exactly the given rows end up selected; with no rows nothing is selected,
// which the bare "TR" step in moves_data relies on. The rows must exist, since item() gives null
// past the end and is used unchecked.
void selectRows(QListWidget* list, const QList<int>& rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Plain click first, then the double-click, as a real mouse delivers them. The item's rectangle is
// in viewport coordinates, which is why the events go to the viewport and not to the list.
void doubleClick(QListWidget* list, int row)
{
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Entry i describes the file numbered fileno(i), and moves() goes back from a description to its
// number by position. The descriptions must therefore stay distinct, and addFiles can make four
// files at most.
const QStringList kMonths{u"一月"_qs, u"二月"_qs, u"三月"_qs, u"四月"_qs};

// Counts from zero while the numbers start at one: fileno(0) is 0910200001. The pattern leaves
// room for one digit, so i may go up to 8; 9 would give an eleven-digit number.
QString fileno(int i)
{
    return u"091020000%1"_qs.arg(i + 1);
}

// The expected label text, built from the same template and amount format as the program uses. One
// literal string in controlTotalsFollowEveryMoveAndMatchTheFile pins what that comes to.
QString totals(int records, qint64 total)
{
    return DiskTexts::kControlTotals.arg(records).arg(formatAmount(total));
}

// Reads through a connection of its own, so it sees what has reached the database and not what a
// dialog holds in memory. The newest entry is at index 0.
QList<DiskFileLogEntry> logOf(const TestProgramFolder& folder)
{
    Connection connection(folder.strConn());
    return DiskFileLog(connection.db()).newestFirst();
}

// Lower-case hex, the form in which the log's own hash is compared with it.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Qt Test runs the private slots as tests, calling init and cleanup around each one and around
// each row of a _data table, so no test depends on files or log entries another has left.
class tst_frmSaveToDisk : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup. No test hands the prompts object to a dialog, yet
    // its queues answer the dialog's boxes, so it has to exist before a dialog asks anything.
    TestProgramFolder* folder = nullptr;
    QTemporaryDir* out = nullptr;
    PresetPrompts* prompts = nullptr;

    // Current files 0910200001.. described 一月, 二月, ...; one entry each.
    void addFiles(int count)
    {
        // The amounts are 100, 200, 300 and so on, so a sum tells which files went into it. The
        // month is passed twice: as the memo, which ends up in the bank file, and as the
        // description, which the list shows.
        for (int i = 0; i < count; ++i)
            folder->addEntry(fileno(i), u"00001"_qs, u"E01"_qs, 100 * (i + 1), kMonths.at(i), kMonths.at(i));
    }

    // Shows the dialog without exec, so the test keeps control and can click in it. A QDialog that
    // was never closed also has the result Rejected, so a test that means "still open" has to
    // check isVisible as well. The dates matter in history mode and stay null otherwise.
    std::unique_ptr<frmSaveToDisk> openDialog(Mode fun = Mode::File, QDate from = {}, QDate to = {})
    {
        auto dialog = std::make_unique<frmSaveToDisk>(folder->strConn(), folder->path(), fun, from, to);
        dialog->show();
        return dialog;
    }

    // Where writeFirstFile writes when it is called without arguments.
    QString target() const { return out->filePath(u"salary"_qs); }

    // Opens the dialog, moves the first file across, browses to out (or
    // into) and presses OK with the name given; the prompts answer as queued.
    std::unique_ptr<frmSaveToDisk> writeFirstFile(const QString& name = u"salary"_qs, const QString& into = {})
    {
        // Answers to the questions after the name box must be queued by the caller beforehand,
        // since the click on OK does not return until the write has succeeded or been given up.
        // The dialog is handed back so that the caller can look at its result and at what it still
        // shows.
        auto dialog = openDialog();
        selectRows(dialog->lstCurrent, {0});
        QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
        prompts->folderAnswers << (into.isEmpty() ? out->path() : into);
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        prompts->inputAnswers << name;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        return dialog;
    }

private slots:
    // E01 is the one employee on the list, with an account number the writer accepts; the tests
    // that expect a bank file pay this employee alone.
    void init()
    {
        folder = new TestProgramFolder;
        out = new QTemporaryDir;
        prompts = new PresetPrompts;
        folder->addEmployee(u"E01"_qs, u"王小明"_qs, u"1234567893"_qs);
    }

    // Also runs after a failed test. By then the dialogs and windows, being locals of the test
    // function, are gone and no longer use the folders.
    void cleanup()
    {
        delete prompts;
        delete out;
        delete folder;
    }

    void layoutAndCaptions()
    {
        addFiles(1);
        const auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), DiskTexts::kCaption);
        QCOMPARE(dialog->Label1->text(), DiskTexts::kChooseFolder);
        QCOMPARE(dialog->Frame1->title(), DiskTexts::kCurrentFrame);
        QCOMPARE(dialog->Frame2->title(), DiskTexts::kSelectedFrame);
        QCOMPARE(dialog->lblPath->text(), QString());
        QCOMPARE(dialog->lstCurrent->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The key lists hold the file numbers row for row beside the visible lists. The dialog is
        // on screen here, so isVisible would be true for them unless they are hidden.
        QVERIFY(!dialog->lstCurrKey->isVisible());
        QVERIFY(!dialog->lstSelKey->isVisible());
        QCOMPARE(texts(dialog->lstCurrent), QStringList{u"一月"_qs});
        QCOMPARE(texts(dialog->lstCurrKey), QStringList{fileno(0)});
        // findChild goes by object name, so this checks that the widgets carry these names at run
        // time, not just that the members exist.
        for (const char* name : {"cmdBrowser", "cmdTR", "cmdTL", "cmdOK", "cmdCancel", "lstSelected", "lblPath"})
            QVERIFY2(dialog->findChild<QWidget*>(QString::fromLatin1(name)), name);
    }

    // The laid-out size is the smallest; the lists share what the dialog
    // grows by, the buttons stay between and under them.
    void growsFromItsLaidOutSize()
    {
        addFiles(1);
        const auto dialog = openDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The geometries are taken before any resize, as the later checks are differences from
        // them.
        const QSize laidOut = dialog->size();
        const QRect current = dialog->lstCurrent->geometry();
        QCOMPARE(current, twipsRect(120, 240, 2895, 3120));  // where the layout put it
        const QRect selected = dialog->Frame2->geometry();
        const QRect toSelected = dialog->cmdTR->geometry();
        const QRect ok = dialog->cmdOK->geometry();
        const QRect browse = dialog->cmdBrowser->geometry();
        dialog->resize(laidOut + QSize(400, 200));
        // Of the 400 extra pixels in width each list gets 200, and both get the full 200 in
        // height. So the right frame starts 200 further right and ends 400 further right, and the
        // move button shifts by 200 across and by half the height, 100. The retrying compare gives
        // the event loop time to deliver the resize.
        QTRY_COMPARE(dialog->lstCurrent->size(), current.size() + QSize(200, 200));
        QCOMPARE(dialog->Frame2->geometry(), selected.adjusted(200, 0, 400, 200));
        QCOMPARE(dialog->cmdTR->geometry(), toSelected.translated(200, 100));
        QCOMPARE(dialog->cmdOK->geometry(), ok.translated(100, 200));
        QCOMPARE(dialog->cmdBrowser->geometry(), browse.translated(400, 0));
        // A size 100 smaller each way must end at the laid-out size, with the list back in the
        // exact place it started from.
        dialog->resize(laidOut - QSize(100, 100));
        QTRY_COMPARE(dialog->size(), laidOut);
        QCOMPARE(dialog->lstCurrent->geometry(), current);
    }

    // Steps: "TR 1 3" selects rows 1 and 3 of lstCurrent and clicks "=>",
    // "TL 0 1" the same with lstSelected and "<=", "DC 2" double-clicks row 2
    // of lstCurrent, "DS 0" row 0 of lstSelected.
    void moves_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("selected");

        // Rows 1 and 3 are 二月 and 四月. The lower row arrives first, so lstSelected reads 四月, 二月.
        QTest::newRow("second and fourth arrive fourth then second")
            << 4 << QStringList{u"TR 1 3"_qs} << QStringList{u"一月"_qs, u"三月"_qs}
            << QStringList{u"四月"_qs, u"二月"_qs};
        // Going back turns the order round once more, and the items are put after those that
        // stayed rather than into their old places: 一月, 三月, then 二月, 四月.
        QTest::newRow("and back again") << 4 << QStringList{u"TR 1 3"_qs, u"TL 0 1"_qs}
                                        << QStringList{u"一月"_qs, u"三月"_qs, u"二月"_qs, u"四月"_qs} << QStringList{};
        QTest::newRow("nothing selected moves nothing") << 4 << QStringList{u"TR"_qs} << kMonths << QStringList{};
        QTest::newRow("double-click the last of three")
            << 3 << QStringList{u"DC 2"_qs} << QStringList{u"一月"_qs, u"二月"_qs} << QStringList{u"三月"_qs};
        // The first double-click moves 一月, so row 0 is then 二月 and the second moves that one.
        // Double-clicking row 0 of lstSelected sends 一月 back, to the end: 三月, 一月.
        QTest::newRow("double-click back") << 3 << QStringList{u"DC 0"_qs, u"DC 0"_qs, u"DS 0"_qs}
                                           << QStringList{u"三月"_qs, u"一月"_qs} << QStringList{u"二月"_qs};
    }

    void moves()
    {
        QFETCH(int, files);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, current);
        QFETCH(QStringList, selected);
        addFiles(files);
        const auto dialog = openDialog();
        // The double-click steps aim at item rectangles, so the window has to be laid out and
        // exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        for (const QString& step : steps) {
            // The first word names the action and the rest are row numbers; "TR" alone leaves the
            // row list empty.
            QStringList words = step.split(u' ');
            const QString action = words.takeFirst();
            QList<int> rows;
            for (const QString& word : words)
                rows << word.toInt();
            if (action == u"TR") {
                selectRows(dialog->lstCurrent, rows);
                QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
            } else if (action == u"TL") {
                selectRows(dialog->lstSelected, rows);
                QTest::mouseClick(dialog->cmdTL, Qt::LeftButton);
            } else {
                // A double-click step uses its first row number; value(0) would give row 0 if the
                // step named none.
                doubleClick(action == u"DC" ? dialog->lstCurrent : dialog->lstSelected, rows.value(0));
            }
        }
        QCOMPARE(texts(dialog->lstCurrent), current);
        QCOMPARE(texts(dialog->lstSelected), selected);
        // Every key still stands beside its own item.
        const auto keysOf = [](const QStringList& items) {
            QStringList keys;
            for (const QString& item : items)
                keys << fileno(kMonths.indexOf(item));
            return keys;
        };
        // The expected keys are worked out from the expected items: 四月, 二月 must stand beside
        // 0910200004, 0910200002. A move that reordered one list and not its key list would pay a
        // different file from the one the clerk chose.
        QCOMPARE(texts(dialog->lstCurrKey), keysOf(current));
        QCOMPARE(texts(dialog->lstSelKey), keysOf(selected));
    }

    // The slots are called directly because a double-click by mouse would first make the row under
    // it current, and the case without a current row could not be reached.
    void doubleClickWithoutCurrentItemMovesNothing()
    {
        addFiles(2);
        const auto dialog = openDialog();
        dialog->lstCurrent->setCurrentRow(-1);
        dialog->lstCurrent_DblClick();
        dialog->lstSelected_DblClick();  // an empty list
        QCOMPARE(texts(dialog->lstCurrent), (QStringList{u"一月"_qs, u"二月"_qs}));
        QCOMPARE(texts(dialog->lstCurrKey), (QStringList{fileno(0), fileno(1)}));
        QCOMPARE(dialog->lstSelected->count(), 0);
        QCOMPARE(dialog->lstSelKey->count(), 0);
    }

    // The click inside doubleClick gives row 0 its tip first, so an empty tip afterwards shows
    // that the double-click cleared it. The item has moved across by then, and the other list must
    // not show a tip either.
    void clickShowsTheItemAsToolTipAndDoubleClickClearsIt()
    {
        addFiles(2);
        const auto dialog = openDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect second = dialog->lstCurrent->visualItemRect(dialog->lstCurrent->item(1));
        QTest::mouseClick(dialog->lstCurrent->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(dialog->lstCurrent->toolTip(), u"二月"_qs);
        doubleClick(dialog->lstCurrent, 0);
        QCOMPARE(dialog->lstCurrent->toolTip(), QString());
        QCOMPARE(dialog->lstSelected->toolTip(), QString());
    }

    // Both ends of the range are included; within a day the newest number
    // comes first; a file of several entries is listed once.
    void historyModeListsTheQueriedRange()
    {
        // One entry of amount 1 in a closed file.
        const auto entry = [](const QString& date, const QString& fileno, const QString& seqno, const QString& id,
                              const QString& description) {
            // The account "1" would not do for a bank file, but this test stops at the list and
            // writes none.
            return HistoryRow{.date = date, .fileno = fileno, .seqno = seqno, .id = id, .acno = u"1"_qs, .amt = 1,
                              .memo = QVariant(), .description = description};
        };
        // The first and last rows lie one day outside the range on either side. 0910010001 has two
        // entries and must still give one line.
        folder->addHistory({
            entry(u"2009-09-30"_qs, u"0909300001"_qs, u"00001"_qs, u"E01"_qs, u"九月"_qs),
            entry(u"2009-10-01"_qs, u"0910010001"_qs, u"00001"_qs, u"E01"_qs, u"甲"_qs),
            entry(u"2009-10-01"_qs, u"0910010001"_qs, u"00002"_qs, u"E02"_qs, u"甲"_qs),
            entry(u"2009-10-01"_qs, u"0910010002"_qs, u"00001"_qs, u"E01"_qs, u"乙"_qs),
            entry(u"2009-10-31"_qs, u"0910310001"_qs, u"00001"_qs, u"E01"_qs, u"十月"_qs),
            entry(u"2009-11-01"_qs, u"0911010001"_qs, u"00001"_qs, u"E01"_qs, u"十一月"_qs),
        });
        addFiles(1);  // current files are not offered in history mode

        const auto dialog = openDialog(Mode::History, QDate(2009, 10, 1), QDate(2009, 10, 31));
        // Days run upwards while the numbers within a day run downwards, so 0910010002 precedes
        // 0910010001. The shown date drops leading zeros: 2009-10-01 becomes 2009/10/1.
        QCOMPARE(texts(dialog->lstCurrent),
                 (QStringList{u"2009/10/1-乙"_qs, u"2009/10/1-甲"_qs, u"2009/10/31-十月"_qs}));
        QCOMPARE(texts(dialog->lstCurrKey), (QStringList{u"0910010002"_qs, u"0910010001"_qs, u"0910310001"_qs}));
    }

    void otherModesListNothing()
    {
        // A current file exists, so the empty list comes from the mode and not from a lack of
        // data.
        addFiles(1);
        QCOMPARE(openDialog(Mode::Employees)->lstCurrent->count(), 0);
    }

    // The folder given ends in a separator and gets no second one; the file
    // that exists is replaced after the question.
    void okWritesTheChosenFilesAndCloses()
    {
        addFiles(2);
        writeBytes(target(), "old\r\n");
        const auto dialog = openDialog();
        // Moved together, the two rows stand in lstSelected as 二月, 一月. The bank file compared
        // below still has 一月 first, so its lines do not follow the order of that list.
        selectRows(dialog->lstCurrent, {0, 1});
        QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
        prompts->folderAnswers << out->path() + u'/';
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        QCOMPARE(dialog->lblPath->text(), out->path() + u'/');
        prompts->inputAnswers << DiskTexts::kDefaultName;
        prompts->askAnswers << true;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);

        QCOMPARE(shownAsText(prompts->shown),
                 (QStringList{shown(u"input"_qs, DiskTexts::kNamePrompt, SharedTexts::inputTitle),
                              shown(u"ask"_qs, DiskTexts::kOverwrite, SharedTexts::questionTitle),
                              shown(u"tell"_qs, DiskTexts::kDone, SharedTexts::messageTitle)}));
        QCOMPARE(prompts->presets, QStringList{u"salary"_qs});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Amounts are padded with zeros to ten digits, 100 becoming 0000000100, and the old
        // content is replaced, not added to.
        QCOMPARE(fileBytes(target()), diskLine("1234567893", "0000000100", AnsiText::encode(u"一月"_qs))
                                          + diskLine("1234567893", "0000000200", AnsiText::encode(u"二月"_qs)));
        // Nothing but the bank file may be left in the folder, so a working file left behind would
        // fail here.
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
        QCOMPARE(dialog->lastResult()->records, 2);
        QCOMPARE(dialog->lastResult()->total, 300);
    }

    // The label under the lists follows every move with what the writer
    // would write, and the file written then holds exactly that.
    void controlTotalsFollowEveryMoveAndMatchTheFile()
    {
        addFiles(3);  // 100, 200, 300
        // Gives 一月 two more entries, one of 1234567 and one of 0. The zero entry must not be
        // counted, so 一月 stands for two records and 1234667.
        folder->addEntry(fileno(0), u"00002"_qs, u"E01"_qs, 1234567, {}, kMonths.at(0));
        folder->addEntry(fileno(0), u"00003"_qs, u"E01"_qs, 0, {}, kMonths.at(0));
        const auto dialog = openDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->lblTotals->isVisible());
        QCOMPARE(dialog->lblTotals->text(), totals(0, 0));

        selectRows(dialog->lstCurrent, {0, 2});
        QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
        // 一月 with 2 records and 1234667 plus 三月 with 1 and 300 makes 3 records and 1234967.
        QCOMPARE(dialog->lblTotals->text(), totals(3, 1234967));
        QCOMPARE(dialog->lblTotals->text(), u"筆數：3　總金額：1,234,967"_qs);
        doubleClick(dialog->lstCurrent, 0);
        // 二月 adds one record of 200. Taking 一月 away then leaves 300 + 200 = 500, taking 三月 away
        // leaves 200, and 一月 put back gives 200 + 1234667 = 1234867.
        QCOMPARE(dialog->lblTotals->text(), totals(4, 1235167));
        selectRows(dialog->lstSelected, {1});  // 一月
        QTest::mouseClick(dialog->cmdTL, Qt::LeftButton);
        QCOMPARE(dialog->lblTotals->text(), totals(2, 500));
        doubleClick(dialog->lstSelected, 0);
        QCOMPARE(dialog->lblTotals->text(), totals(1, 200));
        doubleClick(dialog->lstCurrent, 0);  // 一月 again
        QCOMPARE(dialog->lblTotals->text(), totals(3, 1234867));

        prompts->folderAnswers << out->path();
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        prompts->inputAnswers << u"salary"_qs;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QList<DiskFileLogEntry> log = logOf(*folder);
        QCOMPARE(log.size(), 1);
        QCOMPARE(totals(log.at(0).records, log.at(0).total), totals(3, 1234867));
        // A record takes 61 bytes, so the size shows three lines and none for the zero entry.
        QCOMPARE(fileBytes(target()).size(), 3 * 61);
        // The log keeps the file numbers in the order of lstSelected, where 二月 stayed while 一月
        // left and came back.
        QCOMPARE(log.at(0).filenos, QStringList({fileno(1), fileno(0)}));
    }

    // A selection the writer refuses says so in the label, and why in its tip.
    void controlTotalsOfARefusedEntry()
    {
        // A negative amount makes the writer refuse the file, so no sum can be promised. The tip
        // names the file, the employee and the amount.
        folder->addEntry(fileno(0), u"00001"_qs, u"E01"_qs, -5, {}, kMonths.at(0));
        const auto dialog = openDialog();
        doubleClick(dialog->lstCurrent, 0);
        QCOMPARE(dialog->lblTotals->text(), DiskTexts::kControlTotalsRefused);
        QCOMPARE(dialog->lblTotals->toolTip(), DiskTexts::kAmountRefused.arg(fileno(0), u"E01"_qs, u"-5"_qs));
    }

    // The second time the same run goes to disk the clerk is asked, naming
    // the day of the first: Cancel leaves everything as it was, OK writes
    // and records.
    void writingAFileAgainAsksFirst()
    {
        addFiles(1);
        const auto first = writeFirstFile();
        QCOMPARE(first->result(), int(QDialog::Accepted));
        const QByteArray firstBytes = fileBytes(target());
        const QList<DiskFileLogEntry> firstLog = logOf(*folder);
        QCOMPARE(firstLog.size(), 1);
        // The log points at a kept copy of the bank file, and its hash must match the file the
        // clerk received.
        QCOMPARE(QFileInfo(firstLog.at(0).copy).path(), keptCopiesFolder(*folder));
        QCOMPARE(sha256(fileBytes(firstLog.at(0).copy)), sha256(firstBytes));
        // The day is read back from the log entry rather than taken from today's date, so the
        // expected text holds even if midnight passes during the test.
        const QString again =
            DiskTexts::kSameRun.arg(fileno(0), firstLog.at(0).written.toString(u"yyyy/M/d"_qs)) + DiskTexts::kAskAgain;
        prompts->shown.clear();
        prompts->askAnswers << false;  // Cancel to writing again, asked before overwriting
        const auto cancelled = writeFirstFile();
        QCOMPARE(shownAsText(prompts->shown),
                 (QStringList{shown(u"input"_qs, DiskTexts::kNamePrompt, SharedTexts::inputTitle),
                              shown(u"ask"_qs, again, SharedTexts::questionTitle)}));
        // Rejected is also the result of a dialog nobody has closed, so visibility is what shows
        // that the clerk can go on.
        QVERIFY(cancelled->isVisible());
        QCOMPARE(fileBytes(target()), firstBytes);
        QCOMPARE(logOf(*folder).size(), 1);
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});

        prompts->shown.clear();
        // Two answers are needed, in the order of the questions: first writing again, then
        // overwriting the file that is there.
        prompts->askAnswers << true << true;
        const auto confirmed = writeFirstFile();
        QCOMPARE(prompts->shown.at(1).text, again);
        QCOMPARE(prompts->shown.at(2).text, DiskTexts::kOverwrite);
        QCOMPARE(confirmed->result(), int(QDialog::Accepted));
        QCOMPARE(prompts->shown.constLast().text, DiskTexts::kDone);
        const QList<DiskFileLogEntry> log = logOf(*folder);
        QCOMPARE(log.size(), 2);
        // The run has not changed, so the second bank file has the same bytes and therefore the
        // hash of the first.
        QCOMPARE(log.at(0).sha256, sha256(firstBytes));
        QCOMPARE(log.at(0).target, target());
        QCOMPARE(fileBytes(log.at(0).copy), firstBytes);
    }

    // The resend rule as the window asks it: the first bank file is
    // recorded as written days ago, then another is written.
    void resendRuleThroughTheWindow_data()
    {
        QTest::addColumn<int>("second");  // the file written the second time
        QTest::addColumn<int>("daysAgo");  // when the first was written
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("reviewed");  // the review against the last bank file asks too, answered yes
        QTest::newRow("monthly, unchanged") << 1 << 28 << false << false;
        QTest::newRow("semi-monthly, unchanged") << 1 << 15 << false << false;
        QTest::newRow("the same run, 5 days later") << 0 << 5 << true << false;
        QTest::newRow("a new run, same content, 3 days later") << 1 << 3 << true << false;
        QTest::newRow("a bonus, 3 days later") << 2 << 3 << false << true;
    }

    void resendRuleThroughTheWindow()
    {
        QFETCH(int, second);
        QFETCH(int, daysAgo);
        QFETCH(bool, asked);
        QFETCH(bool, reviewed);
        // Files 0 and 1 pay the same amount with the same memo to the same employee and differ
        // just in number and description, so they count as the same content. File 2 pays 999 and
        // plays the bonus.
        for (int i = 0; i < 3; ++i)
            folder->addEntry(fileno(i), u"00001"_qs, u"E01"_qs, i == 2 ? 999 : 100, kMonths.at(0), kMonths.at(i));
        const auto writeFile = [&](int file, const QString& name) {
            auto dialog = openDialog();
            // The row is looked up by file number in the hidden key list, so the test does not
            // depend on the order in which the files are listed.
            const int row = texts(dialog->lstCurrKey).indexOf(fileno(file));
            dialog->lstCurrent->item(row)->setSelected(true);
            QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
            prompts->folderAnswers << out->path();
            QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
            prompts->inputAnswers << name;
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            return dialog->result() == QDialog::Accepted;
        };
        QVERIFY(writeFile(0, u"first"_qs));
        // The log entry is moved into the past instead of the clock being moved forward. The
        // statement needs no WHERE because the first write left a single entry.
        folder->exec(u"UPDATE diskfile_log SET dl_written = ?"_qs,
                     {QDateTime::currentDateTime().addDays(-daysAgo).toString(Qt::ISODateWithMs)});
        prompts->shown.clear();
        // The answer is queued just when the review is expected, since a spare yes would otherwise
        // be used up by the resend question and let the write through.
        if (reviewed)
            prompts->askAnswers << true;
        // No answer is queued for the resend question; the test counts on an unanswered one being
        // a No, so a run that is asked about is not written.
        QCOMPARE(writeFile(second, u"second"_qs), !asked);
        QStringList questions;
        bool reviewAsked = false;
        // Tells the review apart by its heading. Any other question must be marked risky, so that
        // it is put to the clerk through askRisky.
        for (const auto& s : prompts->shown) {
            if (s.kind == u"ask" && s.text.startsWith(ReviewTexts::kHeading)) {
                reviewAsked = true;
            } else if (s.kind == u"ask") {
                QVERIFY(s.risky);
                questions << s.text;
            }
        }
        QCOMPARE(reviewAsked, reviewed);
        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(questions.at(0).endsWith(DiskTexts::kAskAgain));
        QCOMPARE(logOf(*folder).size(), asked ? 1 : 2);
    }

    // A bank file that cannot be created leaves no record and no copy.
    void failedWriteKeepsNoRecord()
    {
        addFiles(1);
        // The output folder has no subfolder called "no", so the file cannot be created there.
        const auto dialog = writeFirstFile(u"no/salary"_qs);
        QVERIFY(dialog->isVisible());
        QCOMPARE(prompts->shown.constLast().title, SharedTexts::errorTitle);
        QCOMPARE(logOf(*folder).size(), 0);
        // Not even the folder for kept copies may appear when no bank file came about.
        QVERIFY(!QFileInfo::exists(folder->file(u"sent"_qs)));
        QCOMPARE(filesIn(out->path()), QStringList());
    }

    // A company file from before the record is brought up to date when it
    // is opened: the bank file is written, recorded and kept like any other.
    void bankFileOfAnOlderCompanyFileIsRecorded()
    {
        const QStringList titles{SharedTexts::inputTitle, SharedTexts::messageTitle};
        addFiles(1);
        // Stands in for an older company file; opening the dialog has to bring the table back
        // before the write can be recorded.
        folder->exec(u"DROP TABLE diskfile_log"_qs);
        const auto dialog = writeFirstFile();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Questions are skipped here. What remains must be the name box and the closing message,
        // so an error box would show up as a wrong title.
        QStringList seen;
        for (const auto& s : prompts->shown)
            if (s.kind != u"ask")
                seen << s.title;
        QCOMPARE(seen, titles);
        QCOMPARE(fileBytes(target()), diskLine("1234567893", "0000000100", AnsiText::encode(u"一月"_qs)));
        QCOMPARE(logOf(*folder).size(), 1);
        QCOMPARE(filesIn(keptCopiesFolder(*folder)).size(), 1);
    }

    // A bank file without its record would lose the question before paying
    // twice: a record the database refuses is an error, the old file stays.
    void recordRefusedKeepsTheOldFile()
    {
        addFiles(1);
        // The table is there with its columns, so it is not taken for an older company file, but
        // the CHECK turns away a row whose dl_id is not negative. The failure thus comes when the
        // record is inserted.
        folder->execInOne({u"DROP TABLE diskfile_log"_qs,
                           u"CREATE TABLE diskfile_log (dl_id INTEGER CHECK (dl_id < 0), dl_written TEXT, "
                           "dl_mode TEXT, dl_filenos TEXT, dl_target TEXT, dl_records INTEGER, "
                           "dl_total INTEGER, dl_sha256 TEXT, dl_copy TEXT)"_qs});
        writeBytes(target(), "old\r\n");
        prompts->askAnswers << true;  // overwrite
        const auto dialog = writeFirstFile();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(prompts->shown.constLast().title, SharedTexts::errorTitle);
        // The clerk had agreed to overwrite, yet the old content must survive, with no working
        // file beside it and no kept copy left over.
        QCOMPARE(fileBytes(target()), QByteArray("old\r\n"));
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
        QCOMPARE(filesIn(keptCopiesFolder(*folder)), QStringList());
    }

    // The bank file never goes over one of the program's own files nor over
    // anything but a file; the clerk is told before any question.
    void programFilesAndFoldersAreRefused_data()
    {
        QTest::addColumn<bool>("programFolder");  // else the output folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("company database") << true << u"ravarivo0.mdb"_qs << FileTexts::programFile;
        QTest::newRow("registry") << true << u"ravarivo.ini"_qs << FileTexts::programFile;
        QTest::newRow("a folder") << false << u"sub"_qs << FileTexts::notRegularFile;
    }

    void programFilesAndFoldersAreRefused()
    {
        QFETCH(bool, programFolder);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addFiles(1);
        QVERIFY(QDir(out->path()).mkdir(u"sub"_qs));
        const QString into = programFolder ? folder->path() : out->path();
        // In the "sub" row the name is a folder and has no bytes to compare, so the company
        // database is watched instead.
        const QByteArray before = folder->readBytes(name == u"sub"_qs ? u"ravarivo0.mdb"_qs : name);

        const auto dialog = writeFirstFile(name, into);

        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(prompts->shown.constLast().text, message.arg(into + u'/' + name));
        QCOMPARE(prompts->shown.constLast().title, SharedTexts::errorTitle);
        QCOMPARE(folder->readBytes(name == u"sub"_qs ? u"ravarivo0.mdb"_qs : name), before);
        QCOMPARE(logOf(*folder).size(), 0);
    }

    void refusedWritesKeepTheDialogOpen_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QVariant>("name");  // invalid: the input box is cancelled
        QTest::addColumn<int>("amount");
        QTest::addColumn<QStringList>("expected");

        // The expected boxes of the rows also fix the order of the checks: a file chosen, then the
        // name, then the folder.
        const QString input = shown(u"input"_qs, DiskTexts::kNamePrompt, SharedTexts::inputTitle);
        const QString ask = shown(u"ask"_qs, DiskTexts::kOverwrite, SharedTexts::questionTitle);
        // Stops before the name box, so the queued name goes unused.
        QTest::newRow("nothing chosen") << false << true << QVariant(u"salary"_qs) << 100
                                        << QStringList{shown(u"tell"_qs, DiskTexts::kNoFileSelected,
                                                             SharedTexts::warningTitle)};
        QTest::newRow("name cancelled") << true << true << QVariant() << 100 << QStringList{input};
        // A name of spaces ends the attempt as quietly as a cancelled box, with no message after
        // it.
        QTest::newRow("blank name") << true << true << QVariant(u"   "_qs) << 100 << QStringList{input};
        QTest::newRow("no folder browsed")
            << true << false << QVariant(u"salary"_qs) << 100
            << QStringList{input, shown(u"tell"_qs, DiskTexts::kPathNotFound, SharedTexts::warningTitle)};
        QTest::newRow("overwrite declined") << true << true << QVariant(u"old"_qs) << 100 << QStringList{input, ask};
        QTest::newRow("entry refused")
            << true << true << QVariant(u"salary"_qs) << -5
            << QStringList{input, shown(u"tell"_qs, DiskTexts::kAmountRefused.arg(fileno(0), u"E01"_qs, u"-5"_qs),
                                        SharedTexts::errorTitle)};
    }

    void refusedWritesKeepTheDialogOpen()
    {
        QFETCH(bool, choose);
        QFETCH(bool, browse);
        QFETCH(QVariant, name);
        QFETCH(int, amount);
        QFETCH(QStringList, expected);
        folder->addEntry(fileno(0), u"00001"_qs, u"E01"_qs, amount, {}, kMonths.at(0));
        writeBytes(out->filePath(u"old"_qs), "old\r\n");

        const auto dialog = openDialog();
        if (choose) {
            selectRows(dialog->lstCurrent, {0});
            QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
        }
        if (browse) {
            prompts->folderAnswers << out->path();
            QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        }
        // An invalid QVariant becomes an empty optional, the scripted form of a cancelled box; a
        // blank name is still a given answer and is passed on as text.
        prompts->inputAnswers << (name.isValid() ? std::optional(name.toString()) : std::nullopt);
        // Queued for every row although just the declined overwrite uses it. Being a No, it cannot
        // let a bank file through in the others.
        prompts->askAnswers << false;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);

        QCOMPARE(shownAsText(prompts->shown), expected);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The chosen file and the folder must still be there, so the clerk can put one thing right
        // and press OK again.
        QCOMPARE(texts(dialog->lstSelKey), choose ? QStringList{fileno(0)} : QStringList{});
        QCOMPARE(dialog->lblPath->text(), browse ? out->path() : QString());
        QCOMPARE(filesIn(out->path()), QStringList{u"old"_qs});
        QCOMPARE(fileBytes(out->filePath(u"old"_qs)), QByteArray("old\r\n"));
        QCOMPARE(logOf(*folder).size(), 0);
        QVERIFY(!QFileInfo::exists(folder->file(u"sent"_qs)));
    }

    // The save command opens the dialog on the range of the last history query.
    void saveCommandOffersTheLastQueriedRange()
    {
        // Two days with one file each, of which the query below takes the first. A dialog that
        // ignored the queried range would list both.
        folder->addHistory({{.date = u"2009-10-20"_qs, .fileno = u"0910200001"_qs, .seqno = u"00001"_qs,
                             .id = u"E01"_qs, .acno = u"1"_qs, .amt = 1, .memo = QVariant(),
                             .description = u"甲"_qs}});
        folder->addHistory({{.date = u"2009-10-21"_qs, .fileno = u"0910210001"_qs, .seqno = u"00001"_qs,
                             .id = u"E01"_qs, .acno = u"1"_qs, .amt = 1, .memo = QVariant(),
                             .description = u"乙"_qs}});
        frmMain w(folder->path());
        w.openCompany(CompanyRegistry::databaseFileName(0), folder->strConn());
        // Must be queued before enterMode, which opens the query dialog. The cast to a reference
        // throws if some other dialog comes up, so the handler cannot go astray unnoticed.
        prompts->dialogHandlers << [](QDialog& dialog) {
            auto& query = dynamic_cast<frmQuery&>(dialog);
            query.DTStart->setDate(QDate(2009, 10, 20));
            query.DTEnd->setDate(QDate(2009, 10, 20));
            QTest::mouseClick(query.cmdQuery, Qt::LeftButton);
        };
        w.enterMode(Mode::History);
        QStringList listed;
        // If another kind of dialog opened, listed would stay empty and the comparison below would
        // fail.
        prompts->dialogHandlers << [&](QDialog& dialog) {
            if (auto* disk = qobject_cast<frmSaveToDisk*>(&dialog))
                listed = texts(disk->lstCurrent);
        };
        w.SaveToDiskCommand();
        QCOMPARE(listed, QStringList{u"2009/10/20-甲"_qs});
    }

    // In file mode the grid is read again first, and an amount still being
    // typed into it reaches the database and the bank file.
    // Another clerk changes the file while the clerk is asked whether to
    // overwrite: nothing is written, the totals are shown anew, the clerk is
    // told and can write again.
    void aFileChangedWhileAskedIsNotWritten()
    {
        addFiles(1);
        writeBytes(target(), "old");
        prompts->askAnswers << true;
        // Runs inside the overwrite question, so the amount goes from 100 to 150 after the dialog
        // has read it and before the file is written.
        prompts->whileAsked = [this] { folder->exec(u"UPDATE mfile SET mf_amt = 150"_qs); };
        auto dialog = writeFirstFile();
        QCOMPARE(prompts->shown.constLast().text, DbTexts::changedMeanwhile);
        QCOMPARE(fileBytes(target()), QByteArray("old"));
        QVERIFY(logOf(*folder).isEmpty());
        // The label has been worked out again from the database, 150 in place of 100, so the clerk
        // decides the next time on the right sum.
        QCOMPARE(dialog->lblTotals->text(), totals(1, 150));
        QVERIFY(dialog->isVisible());

        // The second attempt goes undisturbed because whileAsked was emptied when it ran. The
        // folder is still set in the dialog, so the name and the overwrite question are what needs
        // answering.
        prompts->askAnswers << true;
        prompts->inputAnswers << u"salary"_qs;
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        // The amount takes the ten bytes after the ten-digit account, so 150 reads 0000000150.
        QCOMPARE(fileBytes(target()).mid(10, 10), QByteArray("0000000150"));
    }

    // Two things must happen in this order: the open editor is committed, then the grid is read
    // again. Reading first would bring back the stored 100 and lose the 777 being typed.
    void saveCommandInFileModeRereadsTheGrid()
    {
        addFiles(1);
        folder->addEntry(fileno(0), u"00002"_qs, u"E02"_qs, 5, u"m"_qs, kMonths.at(0));
        frmMain w(folder->path());
        w.openCompany(CompanyRegistry::databaseFileName(0), folder->strConn());
        w.setMode(Mode::File);
        w.show();
        w.fileView().openFile(fileno(0));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QModelIndex amount = dataGrid(w)->model()->index(0, FileEntryModel::Amount);
        dataGrid(w)->setCurrentIndex(amount);
        dataGrid(w)->edit(amount);
        QWidget* editor = QApplication::focusWidget();
        // Without this check the keys would go to the grid itself if no editor had opened, and the
        // test would fail later for a less obvious reason.
        QVERIFY(editor && editor != dataGrid(w));
        // Selects the old amount so that typing replaces it; otherwise the digits could be added
        // to the 100. No Enter or Tab follows, which leaves the edit open when the command runs.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, u"777"_qs);
        // Another clerk's change of another entry.
        folder->exec(u"UPDATE mfile SET mf_memo='stored' WHERE mf_fileno=? AND mf_seqno='00002'"_qs, {fileno(0)});

        QStringList listed;
        prompts->dialogHandlers << [&](QDialog& dialog) {
            if (auto* disk = qobject_cast<frmSaveToDisk*>(&dialog))
                listed = texts(disk->lstCurrent);
        };
        w.SaveToDiskCommand();
        QCOMPARE(listed, QStringList{u"一月"_qs});
        // The other clerk's memo reaches row 1 just by reading the grid again, while row 0 must
        // keep the amount typed here.
        QCOMPARE(dataGrid(w)->model()->index(1, FileEntryModel::Memo).data().toString(), u"stored"_qs);
        QCOMPARE(dataGrid(w)->model()->index(0, FileEntryModel::Amount).data(Qt::EditRole).toInt(), 777);
    }

    void saveCommandReportsADatabaseThatCannotBeOpened()
    {
        frmMain w(folder->path());
        // The window's own connection fails first; the command must tell it too.
        QVERIFY_THROWS_EXCEPTION(Failure, w.openCompany(u"ravarivo7.mdb"_qs, ConnectionString::forCompany(
                                                                                folder->path(), u"ravarivo7.mdb"_qs,
                                                                                folder->service())));
        w.setMode(Mode::File);
        // Goes in by the toolbar button, the clerk's own way. Exactly one box is expected: the
        // failed opening above threw without showing any, and the command must report the failure
        // once with a text.
        w.tbr_ButtonClick(u"save"_qs);
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.at(0).title, SharedTexts::errorTitle);
        QVERIFY(!prompts->shown.at(0).text.isEmpty());
    }

    void cancelledBrowserKeepsTheFolder()
    {
        const auto dialog = openDialog();
        // One folder is queued for two clicks; the second finds the queue empty, which stands for
        // a browser closed without a choice.
        prompts->folderAnswers << out->path();
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);  // cancelled
        QCOMPARE(dialog->lblPath->text(), out->path());
    }

    void cancelWritesNothing()
    {
        addFiles(1);
        const auto dialog = openDialog();
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Rejected alone would prove little, as an untouched dialog has that result too; being
        // hidden shows that Cancel did close it.
        QVERIFY(!dialog->isVisible());
        QVERIFY(prompts->shown.isEmpty());
    }
};

QTEST_MAIN(tst_frmSaveToDisk)
#include "tst_frmSaveToDisk.moc"
