/*
 * Drives the main window through its tool bar and checks what the register preview shows or saves.
 * Each test fills a TestProgramFolder, starts frmMain on it with a fixed clock, and queues its
 * dialog handlers in ScriptedPrompts before the click that opens the dialog. previewOf() prints
 * and reports what came up, while the PDF test queues a handler of its own that triggers the save
 * action. The page count stands in for the number of lines that reached the register.
 */
#include "DiskFixture.h"
#include "history/HistoryView.h"
#include "MainWindowGrids.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"
#include "history/HistorySummaryModel.h"
#include "history/frmQuery.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"
#include "platform/SharedTexts.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmFileAdd.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the tests independent of today's date. The history rows below are dated the day before.
const FixedClock day(QDateTime(QDate(2009, 10, 21), QTime(9, 0)));

// The defaults describe a preview that never opened: no caption, no owner, no pages. The zoom
// starts at CustomZoom so that FitToWidth can only have come from the dialog.
struct Preview {
    QString caption;
    QWidget* owner = nullptr;
    int pages = 0;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
};

// What the clerk saw: the preview's caption, owner and pages.
Preview previewOf(frmMain& w, ScriptedPrompts& prompts)
{
    Preview seen;
    // The handler writes into the local by reference, so it has to run while the click below is
    // still in progress. If no preview opens, the defaults are returned, and
    // refusedStatementIsShown() reads the empty caption that way.
    prompts.dialogHandlers << [&seen](QDialog& dialog) {
        seen.caption = dialog.windowTitle();
        seen.owner = dialog.parentWidget();
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            seen.pages = preview->pageCount();
            seen.zoom = preview->zoomMode();
        }
        // Closes the preview once it has been read, so that the click which opened it can finish.
        dialog.reject();
    };
    w.tbr_ButtonClick(u"print"_s);
    return seen;
}

// The pages of a PDF file as Qt's writer lists its page objects.
int pdfPages(const QByteArray& pdf)
{
    // The newline in the pattern matters: without it the count would also take in "/Type /Pages",
    // the node that lists the pages.
    return int(pdf.count("/Type /Page\n"));
}


} // namespace

class tst_PrintRegister : public QObject {
    Q_OBJECT

private slots:
    // The open file's lines with an amount; a file whose amounts are all 0
    // still opens its (empty) register without an error.
    void currentFile_data()
    {
        QTest::addColumn<QString>("fileno");
        QTest::addColumn<int>("pages");
        // Forty lines are more than one page holds; printsWhatWasTypedInTheGrid() relies on 31
        // being the most that fit together with the footer.
        QTest::newRow("two pages of lines") << u"0910200001"_s << 2;
        QTest::newRow("all amounts zero") << u"0910200002"_s << 1;
    }
    void currentFile()
    {
        QFETCH(QString, fileno);
        QFETCH(int, pages);
        TestProgramFolder folder;
        // Gives both files the same forty employees, E001 to E040, with entries 00001 to 00040.
        // Only the amounts differ, 1000 against 0, so the page count depends on nothing else.
        for (int i = 1; i <= 40; ++i) {
            const QString id = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0'));
            folder.addEmployee(id, u"員工"_s, u"1234567890"_s);
            folder.addEntry(u"0910200001"_s, u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), id, 1000, u"薪資"_s);
            folder.addEntry(u"0910200002"_s, u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), id, 0, QVariant());
        }
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);
        w.setMode(Mode::File);
        // Opens the file directly, without the file dialog, so the preview's handler is the only
        // one this test needs.
        w.fileView().openFile(fileno);

        const Preview seen = previewOf(w, prompts);

        QCOMPARE(seen.caption, RegisterTexts::previewCaption);
        QCOMPARE(seen.owner, &w);
        QCOMPARE(seen.pages, pages);
        QCOMPARE(seen.zoom, QPrintPreviewWidget::FitToWidth);
        // Neither file may bring up a message, so the text list stays empty in both rows.
        QCOMPARE(prompts.texts(), QStringList());
    }

    // The clerk opens a file, types an amount into the grid and prints: the
    // register holds that amount. 31 lines leave room for the footer on one
    // page, the 32nd pushes it to a second, so the page count shows whether
    // the typed amount arrived.
    void printsWhatWasTypedInTheGrid_data()
    {
        QTest::addColumn<bool>("pressEnter");
        QTest::newRow("edit finished") << true;
        // Here nothing has committed the typed text when "print" is clicked, so printing itself
        // has to pick it up from the open editor.
        QTest::newRow("editor still open") << false;
    }
    void printsWhatWasTypedInTheGrid()
    {
        QFETCH(bool, pressEnter);
        TestProgramFolder folder;
        for (int i = 1; i <= 32; ++i) {
            const QString id = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0'));
            folder.addEmployee(id, u"員工"_s, u"1234567890"_s);
            // Only entry 32 starts at 0 and is left out of the register. That leaves 31 lines on
            // one page until the typed 500 turns it into a 32nd line.
            folder.addEntry(u"0910200001"_s, u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), id, i < 32 ? 1000 : 0, QVariant());
        }
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);
        // Answers the dialog opened by the "file" click: takes the first file listed and loads it.
        // The cast to a reference throws if some other dialog comes up, so a wrong dialog cannot
        // pass unnoticed.
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto& files = dynamic_cast<frmFileAdd&>(dialog);
            files.lstCurr->setCurrentRow(0);
            QTest::mouseClick(files.cmdLoad, Qt::LeftButton);
        };
        w.tbr_ButtonClick(u"file"_s);
        QCOMPARE(w.fileView().fileno(), u"0910200001"_s);
        // Rows count from 0, so 31 is entry 00032, the one whose amount is 0.
        const QModelIndex last = dataGrid(w)->model()->index(31, FileEntryModel::Amount);
        dataGrid(w)->setCurrentIndex(last);
        // QApplication::focusWidget() returns null unless a window of the application is active,
        // and the editor is looked up through it below.
        QApplication::setActiveWindow(&w);
        dataGrid(w)->edit(last);
        QWidget* editor = QApplication::focusWidget();
        // Makes sure the keys go to the cell's editor and not to some other widget that happens to
        // have the focus.
        QVERIFY(editor && dataGrid(w)->isAncestorOf(editor));
        QTest::keyClicks(editor, u"500"_s);
        if (pressEnter) {
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();  // the grid commits after the key
        }

        // The second page exists only if the typed amount was there when the register was read.
        QCOMPARE(previewOf(w, prompts).pages, 2);
    }

    // "存成 PDF" in the preview's tool bar asks for a folder and a name and
    // writes the register through the same painter as the preview.
    void savesAsPdfFromThePreview_data()
    {
        QTest::addColumn<QString>("folderAnswer");  // "OUT" the test folder, "MISSING" one that is not there
        QTest::addColumn<QStringList>("names");     // input answers; "-" cancels
        QTest::addColumn<QList<bool>>("asks");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QStringList>("kinds");     // what was shown
        QTest::addColumn<bool>("written");
        QTest::newRow("saved") << u"OUT"_s << QStringList{u"清冊.pdf"_s} << QList<bool>{} << false
                               << QStringList{u"input"_s, u"tell"_s} << true;
        // No folder answer is queued for this row, which counts as cancelling. The folder question
        // leaves no entry among the shown prompts, so the expected list is empty here and starts
        // with "input" elsewhere.
        QTest::newRow("folder cancelled") << QString() << QStringList{} << QList<bool>{} << false << QStringList{}
                                          << false;
        QTest::newRow("name cancelled") << u"OUT"_s << QStringList{u"-"_s} << QList<bool>{} << false
                                        << QStringList{u"input"_s} << false;
        // The question about the existing file comes after the name. Declining it ends the matter
        // without a closing message and leaves the old bytes in place.
        QTest::newRow("overwrite declined") << u"OUT"_s << QStringList{u"清冊.pdf"_s} << QList<bool>{false} << true
                                            << QStringList{u"input"_s, u"ask"_s} << false;
        QTest::newRow("overwrite") << u"OUT"_s << QStringList{u"清冊.pdf"_s} << QList<bool>{true} << true
                                   << QStringList{u"input"_s, u"ask"_s, u"tell"_s} << true;
        // The missing folder comes to light only after the name was given, so this row shows the
        // same two kinds as "saved". The title check at the end of the test tells the two apart.
        QTest::newRow("folder gone") << u"MISSING"_s << QStringList{u"清冊.pdf"_s} << QList<bool>{} << false
                                     << QStringList{u"input"_s, u"tell"_s} << false;
    }
    void savesAsPdfFromThePreview()
    {
        QFETCH(QString, folderAnswer);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, asks);
        QFETCH(bool, existing);
        QFETCH(QStringList, kinds);
        QFETCH(bool, written);
        TestProgramFolder folder;
        for (int i = 1; i <= 40; ++i) {
            const QString id = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0'));
            folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200001"_s,
                                .seqno = u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), .id = id, .acno = u"1234567890"_s,
                                .amt = 1000, .memo = QVariant(), .description = u"十月份薪資"_s}});
        }
        const QString out = folder.file(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        const QString target = out + u"/清冊.pdf"_s;
        if (existing)
            writeBytes(target, "old");
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);
        w.setMode(Mode::History);
        // This handler is for the query dialog that the "history" click opens; the one for the
        // preview is queued later, before "print". The range covers all of October 2009 and so the
        // entries of the 20th.
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto& query = dynamic_cast<frmQuery&>(dialog);
            query.DTStart->setDate(QDate(2009, 10, 1));
            query.DTEnd->setDate(QDate(2009, 10, 31));
            QTest::mouseClick(query.cmdQuery, Qt::LeftButton);
        };
        w.tbr_ButtonClick(u"history"_s);
        // Drops whatever the query showed, so that the kinds compared below come from printing and
        // saving alone.
        prompts.shown.clear();
        // An empty answer matches neither branch and queues nothing. "MISSING" turns into a path
        // in the test folder that is never created.
        if (folderAnswer == u"OUT")
            prompts.folderAnswers << out;
        else if (folderAnswer == u"MISSING")
            prompts.folderAnswers << folder.file(u"gone"_s);
        for (const QString& name : names)
            prompts.inputAnswers << (name == u"-" ? std::nullopt : std::optional(name));
        prompts.askAnswers = asks;
        // Runs inside the open preview and finds the action by its object name. Triggering it asks
        // for folder, name and overwriting, so the answers for these must be queued before "print"
        // is clicked.
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto* save = dialog.findChild<QAction*>(u"cmdSavePdf"_s);
            QVERIFY(save);
            QCOMPARE(save->text(), RegisterTexts::savePdf);
            save->trigger();
            dialog.reject();
        };
        w.tbr_ButtonClick(u"print"_s);

        QStringList seen;
        // Only the kinds are compared, but in order, which also fixes the sequence of the
        // questions.
        for (const auto& shown : prompts.shown)
            seen << shown.kind;
        QCOMPARE(seen, kinds);
        const QByteArray pdf = fileBytes(target);
        if (written) {
            QVERIFY(pdf.startsWith("%PDF-"));
            // The same forty lines as in currentFile(), and the same two pages, this time counted
            // in the written file.
            QCOMPARE(pdfPages(pdf), 2);
            QCOMPARE(prompts.shown.constLast().text, RegisterTexts::pdfSaved.arg(target));
        } else {
            // When nothing was saved, an existing file must still hold "old", and a target that
            // was never there reads as empty bytes.
            QCOMPARE(pdf, existing ? QByteArray("old") : QByteArray());
        }
        // Success and error are both of kind "tell"; the title shows that this one is the error.
        if (folderAnswer == u"MISSING")
            QCOMPARE(prompts.shown.constLast().title, SharedTexts::errorTitle);
    }

    // A statement the engine refuses is shown with its own text; no preview.
    void refusedStatementIsShown()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);
        w.setMode(Mode::File);
        w.fileView().openFile(u"0910200001"_s);
        // The table is dropped only after the file was opened, so that it is the register's
        // statement that fails and not the opening.
        folder.exec(u"DROP TABLE mfile"_s);

        const Preview seen = previewOf(w, prompts);

        // An empty caption means the preview handler never ran.
        QCOMPARE(seen.caption, QString());
        QCOMPARE(prompts.shown.size(), 1);
        // The message must name the missing table, which shows that the engine's text is passed on
        // and not replaced by a general one.
        QVERIFY2(prompts.shown.first().text.contains(u"mfile"_s), qPrintable(prompts.shown.first().text));
        QCOMPARE(prompts.shown.first().title, SharedTexts::errorTitle);
    }

    // In history mode the register is that of the row selected in the
    // summary grid when "print" is clicked.
    void historyFollowsTheSelectedRow_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("pages");
        QTest::newRow("long file") << u"0910200001"_s << 2;
        QTest::newRow("short file") << u"0910200002"_s << 1;
    }
    void historyFollowsTheSelectedRow()
    {
        QFETCH(QString, selected);
        QFETCH(int, pages);
        TestProgramFolder folder;
        for (int i = 1; i <= 40; ++i) {
            folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200001"_s,
                                .seqno = u"%1"_s.arg(i, 5, 10, QLatin1Char('0')),
                                .id = u"E%1"_s.arg(i, 3, 10, QLatin1Char('0')), .acno = u"1234567890"_s, .amt = 1000,
                                .memo = QVariant(), .description = u"十月份薪資"_s}});
        }
        // One line in the second file against forty in the first, so the page count tells which of
        // them was printed.
        folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200002"_s, .seqno = u"00001"_s, .id = u"E001"_s,
                            .acno = u"1234567890"_s, .amt = 500, .memo = QVariant(), .description = u"十月份薪資"_s}});
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto& query = dynamic_cast<frmQuery&>(dialog);
            query.DTStart->setDate(QDate(2009, 10, 1));
            query.DTEnd->setDate(QDate(2009, 10, 31));
            QTest::mouseClick(query.cmdQuery, Qt::LeftButton);
        };
        w.tbr_ButtonClick(u"history"_s);
        QCOMPARE(w.mode(), Mode::History);
        const QAbstractItemModel& summary = *w.historyView().dghis1->model();
        // Finds the row by its file number in column 1 but clicks on column 0, because a hidden
        // column has no rectangle to click. visualRect() gives viewport coordinates, so the click
        // has to go to the viewport and not to the view.
        for (int row = 0; row < summary.rowCount(); ++row) {
            if (summary.index(row, 1).data().toString() == selected) {  // hf_fileno, hidden
                const QRect cell = w.historyView().dghis1->visualRect(summary.index(row, 0));
                QTest::mouseClick(w.historyView().dghis1->viewport(), Qt::LeftButton, {}, cell.center());
            }
        }
        // Checked before printing, so that a click that missed its row is reported as such and not
        // as a wrong page count.
        QCOMPARE(w.historyView().selectedHistoryFileno(), selected);
        QVERIFY(w.tbrButton(u"print"_s)->isEnabled());

        QCOMPARE(previewOf(w, prompts).pages, pages);
    }
};

QTEST_MAIN(tst_PrintRegister)
#include "tst_PrintRegister.moc"
