/*
 * Sends key and mouse events to the file dialog, the company chooser, the settings dialog, the
 * help and the main window, and checks what they lead to. Dialogs the tests create themselves run
 * through execTyping(), which types from a timer inside exec()'s loop; those the main window opens
 * get their keys from handlers queued in ScriptedPrompts. Keys need an active window, so
 * activation is awaited before typing. Focus seen while a dialog is open is kept in locals and
 * checked after it closes.
 */
#include "settings/frmConfig.h"
#include "transfers/FileView.h"
#include "shell/frmGetDB.h"
#include "shell/frmHelp.h"
#include "shell/frmMain.h"
#include "folder/CompanyRegistry.h"
#include "transfers/frmFileAdd.h"

#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

namespace {

// Runs the dialog's own event loop and, once it is shown and active, types
// what keys does, as a clerk would; a dialog still open afterwards is
// cancelled so the test never hangs.
int execTyping(QDialog& dialog, const std::function<void()>& keys)
{
    bool typed = false;
    // Queued before exec(), so it fires once the dialog's loop runs; exec() blocks meanwhile,
    // which keeps the locals captured by reference alive.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        typed = QTest::qWaitForWindowActive(&dialog);
        if (typed)
            keys();
        // Keys that accepted the dialog have already hidden it, and that result must stand; only
        // one still open is rejected, which also ends exec().
        if (dialog.isVisible())
            dialog.reject();
    });
    const int result = dialog.exec();
    if (!typed)
        qWarning("the dialog never became active: nothing was typed");
    // -1 is neither Accepted (1) nor Rejected (0), so a caller can tell a dialog that got no keys
    // from one the clerk cancelled.
    return typed ? result : -1;
}

// Where a key the clerk presses in the window goes.
QWidget* focusedIn(QWidget& window)
{
    // With the focus in another window, or nowhere, the key goes to the window itself and not to a
    // widget outside it.
    QWidget* focused = QApplication::focusWidget();
    return focused && focused->window() == &window ? focused : &window;
}

} // namespace

// Every key a clerk reaches for, with real key events and the event loop running.
class tst_Keyboard : public QObject {
    Q_OBJECT

private slots:
    void openFileOpensTheChosenFileOnEnterAndDoubleClick_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }

    void openFileOpensTheChosenFileOnEnterAndDoubleClick()
    {
        QFETCH(bool, doubleClick);
        TestProgramFolder folder;
        folder.addEmployee("E01", "甲", "1234567893");
        folder.addEntry("0910200001", "00001", "E01", 100, "m", "九月");
        folder.addEntry("0910200002", "00001", "E01", 100, "m", "十月");
        ScriptedPrompts prompts;
        frmFileAdd dialog(nullptr, folder.strConn(), Clock::system(), FileOpening{});
        const int result = execTyping(dialog, [&] {
            QListWidget* list = dialog.lstCurr;
            list->setFocus();
            // The second row, so that a dialog opening the first file by default would fail: the
            // answer must equal row 1 of lstCurrKey.
            list->setCurrentRow(1);
            if (doubleClick) {
                const QPoint at = list->visualItemRect(list->item(1)).center();
                // A real double-click is preceded by a single click. Item views take the mouse on
                // their viewport, and visualItemRect() answers in its coordinates.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::keyClick(list, Qt::Key_Return);
            }
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.chosenFile(), std::optional<QString>(dialog.lstCurrKey->item(1)->text()));
        QVERIFY(prompts.shown.isEmpty());
    }

    void chooserStartsOnTheListSoArrowsChoose()
    {
        TestProgramFolder folder({"甲公司", "乙公司", "丙公司"});
        QWidget owner;
        frmGetDB chooser(owner, CompanyRegistry(folder.path()));
        QWidget* focused = nullptr;
        const int result = execTyping(chooser, [&] {
            focused = QApplication::focusWidget();
            // Focus is read again for each key because an arrow moves it to the next button: from
            // index 0, two Downs reach index 2, which Return then confirms.
            QTest::keyClick(focused, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(focused, chooser.Option1.constFirst());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(chooser.choice()->index, 2);
    }

    // Alt+A presses 新增(&A); the new company is named first; Tab leaves the
    // address box without writing a TAB into it.
    void settingsAddFocusesTheNameAndTabLeavesTheAddress()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        prompts.askAnswers << true;
        frmConfig dialog(folder.path(), 0);
        QWidget* afterAdd = nullptr;
        QWidget* afterTab = nullptr;
        // The result is left unread: had the dialog not become active, no question would be shown
        // and afterAdd would stay null, so the checks below would fail.
        execTyping(dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300);  // a mnemonic clicks as the mouse does, after a moment
            afterAdd = QApplication::focusWidget();
            dialog.txtAddr->setFocus();
            // With text already in the box, a written TAB would show up as a difference in
            // toPlainText().
            dialog.txtAddr->insertPlainText(u"台北"_qs);
            QTest::keyClick(dialog.txtAddr, Qt::Key_Tab);
            afterTab = QApplication::focusWidget();
        });
        QCOMPARE(dialog.cmdAdd->text(), QStringLiteral("新增(&A)"));
        QCOMPARE(prompts.shown.size(), 1);  // the question of the add
        QCOMPARE(afterAdd, dialog.txtcpname);
        QCOMPARE(dialog.txtAddr->toPlainText(), QStringLiteral("台北"));
        QVERIFY(afterTab != dialog.txtAddr);
    }

    void escapeClosesTheHelp()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath("vesk.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>help</body></html>");
        page.close();
        frmHelp help(nullptr, page.fileName());
        help.show();
        QVERIFY(QTest::qWaitForWindowActive(&help));
        // Sent to the browser and not to the window, so Escape has to close the help from inside
        // its child.
        QTest::keyClick(help.browser, Qt::Key_Escape);
        QTRY_VERIFY(!help.isVisible());
    }

    // The toolbar by keys: Alt+F opens 開啟檔案, Enter there loads the file,
    // Ctrl+P previews its register, F1 opens the help.
    void toolbarKeys()
    {
        TestProgramFolder folder;
        folder.addEmployee("E01", "甲", "1234567893");
        folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        QFile page(folder.file("vesk.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>help</body></html>");
        page.close();
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.tbrButton("file")->text(), QStringLiteral("檔案管理(&F)"));

        // Queued before Alt+F, since the handler must be waiting when the dialog opens.
        prompts.dialogHandlers << [](QDialog& dialog) {
            auto& files = dynamic_cast<frmFileAdd&>(dialog);
            files.lstCurr->setCurrentRow(0);
            QTest::keyClick(files.lstCurr, Qt::Key_Return);
        };
        QTest::keyClick(focusedIn(w), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(w.fileView().fileno(), QStringLiteral("0910200001"));

        QString previewed;
        prompts.dialogHandlers << [&previewed](QDialog& dialog) {
            previewed = dialog.windowTitle();
            dialog.reject();
        };
        // Checked before Ctrl+P, so that a disabled button is told apart from a shortcut that does
        // nothing.
        QVERIFY(w.tbrButton("print")->isEnabled());
        // The dialog closed, its owner is the active window again.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(focusedIn(w), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY2(!previewed.isEmpty(), qPrintable(prompts.texts().join(u'|')));

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(focusedIn(w), Qt::Key_F1);
        QTRY_VERIFY(w.findChild<frmHelp*>() && w.findChild<frmHelp*>()->isVisible());
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_Keyboard.moc"
