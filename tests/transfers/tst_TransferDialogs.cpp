/*
 * Drives the dialogs for choosing, creating and copying files, adding entries and deleting, using
 * simulated clicks and keys. A test queues a handler with onNextDialog, then calls the code that
 * opens the dialog; the handler plays the clerk while the dialog is up, and the call returns once
 * it has closed. Handlers are used up in order, so they must be queued before the call and in the
 * order the dialogs open. ScriptedPrompts also holds the answers to questions and keeps the
 * messages shown. The tests then compare those messages, the focus, the file chosen and the rows
 * in the database.
 */
#include "TransferFixture.h"
#include "platform/Clock.h"
#include "platform/SharedTexts.h"
#include "shell/frmMain.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmDelete.h"
#include "transfers/frmDesrc.h"
#include "transfers/frmFileAdd.h"
#include "folder/CompanyRegistry.h"
#include "transfers/FileView.h"
#include "platform/FieldLimits.h"
#include "transfers/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TransferTexts;

namespace {
// A row comes back as one string with "|" between the columns. The order by file and then by entry
// number lets tests pick rows by position.
const QString mfileRows = QStringLiteral(
    "SELECT mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description FROM mfile ORDER BY mf_fileno, mf_seqno");

// A main window that only lends its state to the dialogs.
struct DialogFixture : TransferFixture {
    // Fixes today at 2009-10-20, from which new files get the number 0910200001.
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    frmMain window{folder.path()};
    ScriptedPrompts prompts;
    bool chosen = false;  // the last file dialog handed back a file

    DialogFixture()
    {
        // Gives the window the test database and the fixed clock before a dialog asks it for
        // either.
        window.openCompany(CompanyRegistry::databaseFileName(0), folder.strConn());
        window.setClock(clock);
    }

    // Runs the main window's file dialog with the clerk's hand; Accepted
    // when it handed back a file.
    int runFileAdd(std::function<void(frmFileAdd&)> clerk)
    {
        onNextDialog<frmFileAdd>(prompts, std::move(clerk));
        // onNextDialog appends, but a test has often queued the handler of an inner dialog
        // already, and the file dialog opens before that one. Moving the last to the front turns
        // frmDesrc, frmFileAdd into frmFileAdd, frmDesrc.
        prompts.dialogHandlers.move(prompts.dialogHandlers.size() - 1, 0);  // before those it opens
        chosen = window.fileView().chooseFile();
        return chosen ? QDialog::Accepted : QDialog::Rejected;
    }

    // Queues the answer for a frmDesrc that opens later; call it before runFileAdd.
    void typeIntoDesrc(const QString& description, const QString& memo)
    {
        onNextDialog<frmDesrc>(prompts, [description, memo](frmDesrc& d) {
            d.txtDesrc->insert(description);
            d.txtMemo->insert(memo);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
    }
};

// Clicks an option on its caption, where a clerk clicks.
void choose(QRadioButton* option)
{
    // A click in the middle of the widget could miss, since a radio button reacts on its mark and
    // caption and may be laid out much wider.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

void select(QListWidget* list, int row)
{
    list->setCurrentRow(row);
}

// Sets the focus first, so a check does not depend on where the key before it led. Gives the name
// of the widget that has the focus after the key.
QString keyAfter(QWidget* from, Qt::Key key)
{
    from->setFocus();
    QTest::keyClick(from, key);
    return focusedName();
}
} // namespace

class tst_TransferDialogs : public QObject {
    Q_OBJECT

private slots:
    void fileListsAndOptions()
    {
        DialogFixture f;
        f.folder.addEntry("0910190001", "00001", "E01", 0, "m", "九月薪資");
        // A file whose description is null still gets a line in the list, under a text of its own.
        f.folder.addEntry("0910190002", "00001", "E01", 0, "m", QString());
        f.folder.addHistory({{.date = "2009-09-01", .fileno = "0909010001", .seqno = "00001", .id = "E01", .amt = 5,
                              .memo = "m", .description = "八月"}});
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010001", .seqno = "00001", .id = "E01", .amt = 5,
                              .memo = "m", .description = "九月"}});
        f.runFileAdd([](frmFileAdd& d) {
            QCOMPARE(d.windowTitle(), FileAddCaption);
            QCOMPARE(d.Option1->text(), CurrentOption);
            QCOMPARE(d.cmdLoad->text(), LoadButton + u"(&L)"_qs);
            QCOMPARE(d.lstCurr->count(), 2);
            QCOMPARE(d.lstCurr->item(0)->text(), "九月薪資");
            QCOMPARE(d.lstCurr->item(1)->text(), NullDescription);
            // The hidden list holds the file numbers in the same order as the visible one, so a
            // row in one is the same row in the other. Sorting or filling just one of them would
            // load the wrong file.
            QCOMPARE(d.lstCurrKey->item(1)->text(), "0910190002");
            QCOMPARE(d.lstHis->item(0)->text(), "九月");
            // History is listed with the newest first: the file of October stands in row 0 and
            // that of September in row 1.
            QCOMPARE(d.lstHisKey->item(1)->text(), "0909010001");
            QVERIFY(!d.lstCurrKey->isVisible() && !d.lstHisKey->isVisible());
            QVERIFY(d.Option1->isChecked() && d.lstCurr->isEnabled() && !d.lstHis->isEnabled());

            select(d.lstCurr, 0);
            choose(d.Option2);
            // Changing the option clears the choice in the list being left, so the two lists
            // cannot both have a file selected.
            QVERIFY(d.lstCurr->selectedItems().isEmpty());
            // Load works for current files; with the history option on, the button is disabled.
            QVERIFY(!d.lstCurr->isEnabled() && d.lstHis->isEnabled() && !d.cmdLoad->isEnabled());
            select(d.lstHis, 0);
            choose(d.Option1);
            QVERIFY(d.lstHis->selectedItems().isEmpty());
            QVERIFY(d.lstCurr->isEnabled() && !d.lstHis->isEnabled() && d.cmdLoad->isEnabled());
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        QVERIFY(!f.chosen);
        // Cancelling leaves the window without an open file, as it was.
        QCOMPARE(f.window.fileView().fileno(), QString());
    }

    void loadNeedsASelection()
    {
        DialogFixture f;
        f.folder.addEntry("0910190001", "00001", "E01", 0, "m", "九月薪資");
        bool openAfterRefusal = false;
        const int result = f.runFileAdd([&](frmFileAdd& d) {
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
            // Noted while the dialog is up, since it is gone when runFileAdd returns. The refusal
            // must neither close it nor leave a file chosen.
            openAfterRefusal = d.isVisible() && d.result() == QDialog::Rejected && !d.chosenFile();
            select(d.lstCurr, 0);
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
        });
        QVERIFY(openAfterRefusal);
        QCOMPARE(f.prompts.shown.at(0).text, NothingToLoad);
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::warningTitle);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(f.chosen);
        QCOMPARE(f.window.fileView().fileno(), "0910190001");
    }

    void newFileAfterTheDescriptionChecks()
    {
        DialogFixture f;
        for (const char* id : {"E01", "E02", "E03", "E04"})
            f.folder.addEmployee(id, "名", "0000000000");
        QStringList refusedFocus;
        // Three tries at OK in one dialog: nothing filled in, then a blank memo, then both filled.
        // The focus after each refusal shows which field was refused.
        onNextDialog<frmDesrc>(f.prompts, [&](frmDesrc& d) {
            QCOMPARE(d.windowTitle(), DesrcCaption);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            refusedFocus << focusedName();
            d.txtDesrc->insert("十月's");
            // Two blanks count as no memo, yet they stay in the box, so the text inserted next
            // follows them.
            QTest::keyClicks(d.txtMemo, "  ");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            refusedFocus << focusedName();
            d.txtMemo->insert("薪資");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(f.runFileAdd([](frmFileAdd& d) { QTest::mouseClick(d.cmdAdd, Qt::LeftButton); }),
                 int(QDialog::Accepted));

        QCOMPARE(refusedFocus, (QStringList{"txtDesrc", "txtMemo"}));
        QCOMPARE(f.prompts.texts(), (QStringList{DescriptionBlank, MemoBlank, Created}));
        QCOMPARE(f.prompts.shown.at(2).title, SharedTexts::messageTitle);
        QCOMPARE(f.window.fileView().fileno(), "0910200001");
        QVERIFY(f.chosen);
        const QStringList rows = f.rows(mfileRows);
        QCOMPARE(rows.size(), 4);
        // One entry with amount 0 per employee. The memo keeps its leading blanks, and the
        // straight apostrophe of the description is stored as a curved one.
        QCOMPARE(rows.at(3), "0910200001|00004|E04|0|  薪資|十月’s");
    }

    void cancelledDescriptionKeepsTheDialogOpen()
    {
        DialogFixture f;
        f.folder.addEmployee("E01", "名", "0000000000");
        onNextDialog<frmDesrc>(f.prompts, [](frmDesrc& d) {
            d.txtDesrc->insert("十月");
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        // Cancelling the inner dialog returns to the file dialog, so the clerk can still choose
        // something else there.
        bool stillOpen = false;
        f.runFileAdd([&](frmFileAdd& d) {
            QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
            stillOpen = d.isVisible();
            QVERIFY(d.desrc.isEmpty() && !d.bln);
        });
        QVERIFY(stillOpen);
        QVERIFY(f.rows(mfileRows).isEmpty());
        QVERIFY(!f.chosen);
    }

    void copyAsksForDescriptionAndMemo_data()
    {
        QTest::addColumn<bool>("changeMemo");
        QTest::addColumn<QStringList>("memos");
        QTest::newRow("memo kept, description from the input box") << false << QStringList{"", "A", "A"};
        QTest::newRow("memo typed into frmDesrc") << true << QStringList{"M", "M", "M"};
    }

    void copyAsksForDescriptionAndMemo()
    {
        QFETCH(bool, changeMemo);
        QFETCH(QStringList, memos);
        DialogFixture f;
        f.folder.addEntry("0910190001", "00001", "E01", 100, "", "九月");
        f.folder.addEntry("0910190001", "00002", "E02", 200, "A", "九月");
        f.folder.addEntry("0910190001", "00003", "E03", 300, "B", "九月");
        // The answer decides what opens next: yes leads to frmDesrc, which takes description and
        // memo, and no to an input box for the description alone.
        f.prompts.askAnswers << changeMemo;
        if (changeMemo)
            f.typeIntoDesrc("十月", "M");
        else
            f.prompts.inputAnswers << QString("十月");
        const int result = f.runFileAdd([](frmFileAdd& d) {
            select(d.lstCurr, 0);
            QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(f.prompts.shown.at(0).text, ChangeMemo);
        QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::questionTitle);
        if (!changeMemo) {
            QCOMPARE(f.prompts.shown.at(1).text, EnterDescription);
            QCOMPARE(f.prompts.shown.at(1).title, SharedTexts::inputTitle);
        }
        // The message comes last, after the copy has been made, and the copy is then the file
        // opened in the window.
        QCOMPARE(f.prompts.texts().last(), Copied);
        QCOMPARE(f.window.fileView().fileno(), "0910200001");
        // Skips the three source entries; 0910190001 sorts before the copy, 0910200001. Employees,
        // amounts and entry numbers carry over.
        QCOMPARE(f.rows(mfileRows).mid(3),
                 (QStringList{"0910200001|00001|E01|100|" + memos.at(0) + "|十月",
                              "0910200001|00002|E02|200|" + memos.at(1) + "|十月",
                              "0910200001|00003|E03|300|" + memos.at(2) + "|十月"}));
    }

    void copyStopsEarly_data()
    {
        QTest::addColumn<bool>("selectFile");
        QTest::addColumn<QVariant>("answer");  // invalid: cancelled
        QTest::addColumn<QStringList>("shown");
        // Without a selection the copy stops before the first question, so the answers prepared in
        // the test are not used.
        QTest::newRow("nothing selected") << false << QVariant() << QStringList{NothingToCopy};
        QTest::newRow("input box cancelled") << true << QVariant() << QStringList{ChangeMemo, EnterDescription};
        // A description of blanks ends the copy just as Cancel does, with no further message.
        QTest::newRow("blank description") << true << QVariant("  ") << QStringList{ChangeMemo, EnterDescription};
    }

    void copyStopsEarly()
    {
        QFETCH(bool, selectFile);
        QFETCH(QVariant, answer);
        QFETCH(QStringList, shown);
        DialogFixture f;
        f.folder.addEntry("0910190001", "00001", "E01", 100, "", "九月");
        f.prompts.askAnswers << false;
        // An empty optional is how the script says that the clerk cancelled the input box.
        f.prompts.inputAnswers << (answer.isValid() ? std::optional(answer.toString()) : std::nullopt);
        bool stillOpen = false;
        f.runFileAdd([&](frmFileAdd& d) {
            if (selectFile)
                select(d.lstCurr, 0);
            QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
            stillOpen = d.isVisible();
        });
        QVERIFY(stillOpen);
        QCOMPARE(f.prompts.texts(), shown);
        // The one row is the source file's own entry, so nothing was copied.
        QCOMPARE(f.rows(mfileRows).size(), 1);
        QVERIFY(!f.chosen);
    }

    void historyCopyWithoutEmployeesOpensNothing()
    {
        DialogFixture f;
        // E09 is not in the employee table, so the copy has no entry to make.
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010001", .seqno = "00001", .id = "E09", .amt = 300,
                              .memo = "m", .description = "h"}});
        f.prompts.askAnswers << false;
        f.prompts.inputAnswers << QString("十月");
        const int result = f.runFileAdd([](frmFileAdd& d) {
            choose(d.Option2);
            select(d.lstHis, 0);
            QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
        });
        // A copy that made nothing must not be handed back as the chosen file, or the window would
        // open a file without entries.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f.prompts.texts().last(), CopyFailed);
        QCOMPARE(f.prompts.shown.last().title, SharedTexts::messageTitle);
        QVERIFY(!f.chosen);
        QCOMPARE(f.window.fileView().fileno(), QString());
        QVERIFY(f.rows(mfileRows).isEmpty());
    }

    void entryKeysMoveTheFocus()
    {
        DialogFixture f;
        // Serves only as the parent that frmDesrc needs; it is never run itself.
        frmFileAdd owner(&f.window, f.window.strConn(), f.window.clock(), FileOpening{});
        onNextDialog<frmDesrc>(f.prompts, [](frmDesrc& d) {
            QCOMPARE(keyAfter(d.txtDesrc, Qt::Key_Return), "txtMemo");
            QCOMPARE(keyAfter(d.txtDesrc, Qt::Key_Down), "txtMemo");
            // Up from the first field wraps round to OK instead of staying put.
            QCOMPARE(keyAfter(d.txtDesrc, Qt::Key_Up), "cmdOK");
            QCOMPARE(keyAfter(d.txtMemo, Qt::Key_Return), "cmdOK");
            QCOMPARE(keyAfter(d.txtMemo, Qt::Key_Up), "txtDesrc");
            QTest::keyClick(d.cmdOK, Qt::Key_Return);  // Enter on OK confirms: here refused
        });
        frmDesrc desrc(&owner);
        f.prompts.run(desrc);
        onNextDialog<frmAddFile>(f.prompts, [](frmAddFile& d) {
            QCOMPARE(keyAfter(d.txtID, Qt::Key_Return), "txtAmt");
            QCOMPARE(keyAfter(d.txtID, Qt::Key_Up), "cmdOK");
            QCOMPARE(keyAfter(d.txtAmt, Qt::Key_Down), "txtMemo");
            QCOMPARE(keyAfter(d.txtAmt, Qt::Key_Up), "txtID");
            // Key_Enter is the key of the number pad; it has to move on just as Return does.
            QCOMPARE(keyAfter(d.txtMemo, Qt::Key_Enter), "cmdOK");
            QCOMPARE(keyAfter(d.txtMemo, Qt::Key_Up), "txtAmt");
            // The number is still empty, so OK refuses with EnterEmployeeId, the second message
            // expected below.
            QTest::keyClick(d.cmdOK, Qt::Key_Return);
        });
        f.window.fileView().AddFileEntry();
        QCOMPARE(f.prompts.texts(), (QStringList{DescriptionBlank, EnterEmployeeId}));
    }

    // The amount box starts with "0": reached by Enter or by a click, what
    // the clerk types replaces it.
    void typedAmountReplacesTheZero()
    {
        DialogFixture f;
        onNextDialog<frmAddFile>(f.prompts, [](frmAddFile& d) {
            QCOMPARE(keyAfter(d.txtID, Qt::Key_Return), "txtAmt");
            // Runs what the change of focus has left in the event queue, so the typing meets the
            // field as a clerk would find it.
            QTest::qWait(0);
            QTest::keyClicks(d.txtAmt, "5000");
            QCOMPARE(d.txtAmt->text(), "5000");
            // Moves the focus away first, so that the click enters the amount box anew. The 5000
            // must then give way to 12 and not be added to.
            d.txtMemo->setFocus();
            QTest::mouseClick(d.txtAmt, Qt::LeftButton);
            QTest::qWait(0);
            QTest::keyClicks(d.txtAmt, "12");
            QCOMPARE(d.txtAmt->text(), "12");
            d.reject();
        });
        f.window.fileView().AddFileEntry();
    }

    void entryRefusalsTitleAndFocus_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no number") << "" << "" << "" << EnterEmployeeId << SharedTexts::warningTitle << "txtID";
        QTest::newRow("unknown number") << "E99" << "1" << "m" << NoSuchEmployee << SharedTexts::errorTitle << "txtID";
        // With both empty, the memo is asked for first, the same order the add-entry command
        // keeps.
        QTest::newRow("memo before amount") << "E01" << "" << "" << EnterMemo << SharedTexts::warningTitle << "txtMemo";
        QTest::newRow("no amount") << "E01" << "" << "m" << EnterAmount << SharedTexts::warningTitle << "txtAmt";
        QTest::newRow("12a") << "E01" << "12a" << "m" << BadAmount << SharedTexts::warningTitle << "txtAmt";
        // "-1" reads as a number, so the refusal is about the range and not about a bad amount.
        QTest::newRow("negative") << "E01" << "-1" << "m" << AmountOutOfRange << SharedTexts::warningTitle << "txtAmt";
        QTest::newRow("TAB in the memo") << "E01" << "1" << "a\tb" << FieldLimits::lineBreakRefused.arg(MemoField)
                                         << SharedTexts::warningTitle << "txtMemo";
    }

    void entryRefusalsTitleAndFocus()
    {
        QFETCH(QString, id);
        QFETCH(QString, amount);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        DialogFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        f.folder.addEntry("0910200001", "00001", "E01", 5);
        f.window.fileView().openFile("0910200001");
        QString focused;
        onNextDialog<frmAddFile>(f.prompts, [&](frmAddFile& d) {
            // Takes out the "0" the box starts with, so the rows without an amount really test an
            // empty box.
            d.txtAmt->clear();
            QTest::keyClicks(d.txtID, id);
            QTest::keyClicks(d.txtAmt, amount);
            // Inserted in one go, because a typed TAB key would move the focus instead of entering
            // the memo.
            d.txtMemo->insert(memo);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            // Read while the dialog is still up, when the focus shows the field the clerk is sent
            // back to.
            focused = focusedName();
            QVERIFY(d.isVisible());
        });
        f.window.fileView().AddFileEntry();
        QCOMPARE(f.prompts.shown.last().text, message);
        QCOMPARE(f.prompts.shown.last().title, title);
        QCOMPARE(focused, focus);
        QCOMPARE(f.rows(mfileRows).size(), 1);
    }

    void entryLookupWatchAndInsert()
    {
        DialogFixture f;
        f.folder.addEmployee("E01", "甲", "0000000000");
        // The new entry takes the file's own description, whatever a label shows.
        f.folder.addEntry("0910200001", "00012", "E01", 5, "m", "十月’s");
        f.window.fileView().openFile("0910200001");
        // Makes the label differ from the stored description, so an entry that took its text from
        // the label would be found out by the last check.
        f.window.fileView().labFDesrc->setText(" 九月 ");
        onNextDialog<frmAddFile>(f.prompts, [&](frmAddFile& d) {
            QCOMPARE(d.windowTitle(), AddFileCaption);
            QCOMPARE(d.txtAmt->text(), "0");
            QCOMPARE(d.txtID->maxLength(), 10);
            QCOMPARE(d.txtAmt->maxLength(), 9);
            d.txtID->setFocus();
            QTest::keyClicks(d.txtID, "E99");
            // The name is looked up when the focus leaves the number box, so the tests move the
            // focus before reading lbName.
            d.txtAmt->setFocus();
            QCOMPARE(d.lbName->text(), QString());
            d.txtID->setFocus();
            d.txtID->clear();
            // Blanks around the number do not hinder the lookup, nor the saving further down.
            QTest::keyClicks(d.txtID, " E01 ");
            d.txtAmt->setFocus();
            QCOMPARE(d.lbName->text(), "甲");
            d.txtID->setFocus();
            QTest::keyClicks(d.txtID, "9");  // no such employee: the name stays
            d.txtAmt->setFocus();
            QCOMPARE(d.lbName->text(), "甲");
            d.txtID->setText(" E01 ");

            QTest::keyClicks(d.txtMemo, "x");
            // Deleting the last character empties the memo, and the message comes at once, without
            // waiting for OK.
            QTest::keyClick(d.txtMemo, Qt::Key_Backspace);
            QCOMPARE(f.prompts.texts(), QStringList{MayNotBeBlank});
            QCOMPARE(f.prompts.shown.at(0).title, SharedTexts::messageTitle);
            QTest::keyClicks(d.txtMemo, "it's");
            d.txtAmt->setText(" 1500 ");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        // the dialog under the description the window shows
        QVERIFY(f.window.fileView().AddFileEntry());
        // The number follows the highest in the file: 00012 leads to 00013, although the file has
        // a single entry. The amount is stored without its blanks.
        QCOMPARE(f.rows(mfileRows).last(), "0910200001|00013|E01|1500|it’s|十月’s");
    }

    void entryCancelled()
    {
        DialogFixture f;
        onNextDialog<frmAddFile>(f.prompts, [](frmAddFile& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
        // No file is open here; the dialog still comes up, and cancelling it makes the call return
        // false.
        QVERIFY(!f.window.fileView().AddFileEntry());
    }

    void deleteDialogChoices_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("isDelete");
        // 1 is the single record and 2 the whole file; 0 is this table's own mark for no choice.
        QTest::addColumn<int>("iDelType");
        QTest::newRow("Enter on opening: single record") << "enter" << true << 1;
        QTest::newRow("whole file") << "whole" << true << 2;
        QTest::newRow("cancel") << "cancel" << false << 0;
        QTest::newRow("Escape") << "escape" << false << 0;
        QTest::newRow("close box") << "close" << false << 0;
    }

    void deleteDialogChoices()
    {
        QFETCH(QString, action);
        QFETCH(bool, isDelete);
        QFETCH(int, iDelType);
        DialogFixture f;
        onNextDialog<frmDelete>(f.prompts, [&](frmDelete& d) {
            QCOMPARE(d.windowTitle(), DeleteCaption);
            QCOMPARE(d.Label1->text(), DeleteSure);
            QVERIFY(d.Option1->isChecked());
            QCOMPARE(focusedName(), "cmdOK");
            if (action == "enter") {
                // Sent to the dialog and not to a button, so it checks that Enter alone confirms
                // the single record preset on opening.
                QTest::keyClick(&d, Qt::Key_Return);
            } else if (action == "whole") {
                choose(d.Option2);
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            } else if (action == "escape") {
                QTest::keyClick(&d, Qt::Key_Escape);
            } else if (action == "close") {
                // The close box must count as Cancel, although the single record is still marked
                // when it is used.
                d.close();
            } else {
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
            }
        });
        frmDelete dialog(&f.window);
        // Returns once the handler has closed the dialog; the choice is read from the dialog
        // object afterwards.
        f.prompts.run(dialog);
        // The choice is an optional that stays empty after Cancel, Escape and the close box.
        // Callers have to test it before using the value; 0 is filled in here just to compare with
        // the table.
        QCOMPARE(dialog.deleteType().has_value(), isDelete);
        QCOMPARE(int(dialog.deleteType().value_or(0)), iDelType);
    }
};

// Creates the QApplication that the widgets need.
QTEST_MAIN(tst_TransferDialogs)
#include "tst_TransferDialogs.moc"
