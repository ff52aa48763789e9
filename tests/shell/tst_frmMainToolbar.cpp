/*
 * Checks the main window's toolbar and layout: the buttons with their keys and shortcuts, tool
 * tips, fonts, places and resizing, and which buttons a state enables. Most tests build the window
 * on the temporary directory and open no company, since the toolbar and the views exist once it is
 * constructed. SetToolbarState changes the buttons and the status text, while tbr_ButtonClick runs
 * a button's command and may change the mode. Only the test that enters the employee mode needs a
 * real program folder and openCompany first.
 */
#include "platform/Fonts.h"
#include "employees/EmployeeView.h"
#include "history/HistoryView.h"
#include "folder/CompanyRegistry.h"
#include "transfers/FileView.h"
#include "platform/Twips.h"
#include "shell/frmMain.h"
#include "shell/texts.h"
#include "shell/ToolbarButtons.h"

#include "platform/SharedTexts.h"
#include "TestProgramFolder.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// In toolbar order, without the separators. tablesNameEveryButtonOnce holds the program's own
// button table to this list, so a new button has to be added here too.
const QStringList allKeys = {"employee", "file", "history", "add", "delete", "save",
                             "stop", "print", "setSys", "help", "exit"};

// Goes through allKeys, so the result is in that order and expected lists must be written the same
// way.
QStringList enabledKeys(const frmMain& w)
{
    QStringList keys;
    for (const QString& key : allKeys)
        if (w.tbrButton(key)->isEnabled())
            keys << key;
    return keys;
}

// A widget counts as visible only if its window is shown as well, so call this after show(). The
// names come in the order of the list below, not in that of the screen.
QStringList visibleViews(const frmMain& w)
{
    QStringList names;
    for (QWidget* v : std::initializer_list<QWidget*>{w.employeeView().cmdExport, w.employeeView().cmdImport, w.fileView().cmdAddFile, w.fileView().cmdDelFile,
                                                      w.historyView().Label4, w.fileView().label2, w.fileView().labFDesrc, w.historyView().Label1, w.historyView().lbTotal,
                                                      w.employeeView().DataGrid1, w.historyView().dghis1, w.historyView().dghis2, w.fileView().Label1,
                                                      w.fileView().lbTotal, w.fileView().DataGrid1})
        if (v->isVisible())
            names << v->objectName();
    return names;
}
} // namespace

class tst_frmMainToolbar : public QObject {
    Q_OBJECT

private slots:
    void buttonsInOrderWithCaptionsAndToolTips()
    {
        frmMain w(QDir::tempPath());
        const QList<QAction*> actions = w.tbr()->actions();
        // Eleven buttons and three separators.
        QCOMPARE(actions.size(), 14);
        // Each with its Alt+letter, F1 and Ctrl+P beside it.
        const QStringList expected = {"employee|員工管理(&E)|Alt+E", "file|檔案管理(&F)|Alt+F",
                                      "history|歷史紀錄(&R)|Alt+R", "", "add|新增(&A)|Alt+A",
                                      "delete|刪除(&D)|Alt+D", "save|製造磁片(&S)|Alt+S",
                                      "stop|截止管理(&C)|Alt+C", "", "print|列印(&P)|Alt+P, Ctrl+P",
                                      "setSys|系統設定(&T)|Alt+T", "help|說明(&H)|Alt+H, F1", "", "exit|離開(&X)|Alt+X"};
        // An empty entry in expected stands for a separator. The others are compared as
        // key|caption|shortcuts, with several shortcuts joined by ", ", so print has to read
        // "Alt+P, Ctrl+P" in that order.
        for (int i = 0; i < actions.size(); ++i) {
            QAction* a = actions.at(i);
            if (expected.at(i).isEmpty()) {
                QVERIFY2(a->isSeparator(), qPrintable(QString::number(i + 1)));
                continue;
            }
            QStringList keys;
            for (const QKeySequence& key : a->shortcuts())
                keys << key.toString();
            QCOMPARE(a->data().toString() + u'|' + a->text() + u'|' + keys.join(u", "_qs), expected.at(i));
            // The lookup by key must return the very action found in the toolbar.
            QCOMPARE(w.tbrButton(a->data().toString()), a);
        }
        QCOMPARE(w.tbr()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(w.windowTitle(), SharedTexts::appTitle);
        QCOMPARE(w.historyView().Label1->text(), QStringLiteral("轉帳總金額：") + QString(28, u' ') + QStringLiteral("元"));
    }

    void windowFontsAreTheMingAndKaiFaces()
    {
        // The substitutions have to be installed before the fonts are made. QFontInfo tells the
        // family really used, where QFont would only repeat the name asked for, so both faces must
        // be present on the machine.
        installFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(QStringLiteral("新細明體"), 12)).family(), QStringLiteral("AR PL UMing TW"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("標楷體"), 12)).family(), QStringLiteral("AR PL UKai TW"));
        frmMain w(QDir::tempPath());
        QCOMPARE(QFontInfo(w.employeeView().DataGrid1->font()).family(), QStringLiteral("AR PL UMing TW"));
    }

    void toolTipsOnlyWhereDesigned()
    {
        frmMain w(QDir::tempPath());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The silent ones first: a tip once shown keeps its text a while.
        QStringList keys = allKeys;
        // Each move puts its key at the front, so setSys is tried first, then help, then the rest
        // in toolbar order. After another button's tip, its lingering text would be taken for
        // theirs.
        keys.move(keys.indexOf(u"help"), 0);
        keys.move(keys.indexOf(u"setSys"), 0);
        for (const QString& key : keys) {
            QWidget* button = w.tbr()->widgetForAction(w.tbrButton(key));
            // The event is sent straight to the button, which spares the test from moving the
            // mouse and waiting for the tip's delay.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(button, &help);
            const bool silent = key == u"setSys" || key == u"help";
            // The tip, as the button's caption, shows the letter without its '&'.
            QCOMPARE(QToolTip::text(), silent ? QString() : w.tbrButton(key)->text().remove(u'&'));
        }
    }

    void designedPlaces()
    {
        frmMain w(QDir::tempPath());
        // the buttons of the employee and the file mode share their places
        QCOMPARE(w.employeeView().cmdExport->geometry(), w.fileView().cmdAddFile->geometry());
        QCOMPARE(w.employeeView().cmdImport->geometry(), w.fileView().cmdDelFile->geometry());
        // The grids of the employee and history modes begin at the same height, so changing the
        // mode does not make the table jump.
        QCOMPARE(w.employeeView().DataGrid1->geometry().top(), w.historyView().dghis1->geometry().top());
        QCOMPARE(w.employeeView().DataGrid1->size(), QSize(673, 369));
        // The designed position is 3960 twips; the toolbar takes 720 of them, leaving 3240 within
        // the central area.
        QCOMPARE(w.historyView().dghis2->geometry().top(), twips(3960 - 720));  // below the toolbar
        QCOMPARE(w.historyView().lbTotal->alignment() & Qt::AlignRight, Qt::AlignRight);
    }

    // Larger than laid out, the grids take the extra size and the total
    // follows the right edge; the laid-out size is the smallest.
    void windowGrowsFromItsLaidOutSize()
    {
        frmMain w(QDir::tempPath());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Everything is measured before the resize, as the expected places are these rectangles
        // plus the growth of 200 by 100.
        const QSize laidOut = w.size();
        const QRect grid = w.fileView().DataGrid1->geometry();
        const QRect files = w.historyView().dghis1->geometry();
        const QRect entries = w.historyView().dghis2->geometry();
        const QRect total = w.fileView().lbTotal->geometry();
        const QRect button = w.fileView().cmdAddFile->geometry();
        w.resize(laidOut + QSize(200, 100));
        // The new layout arrives through events, so the first comparison waits for it and the
        // following ones can compare at once.
        QTRY_COMPARE(w.fileView().DataGrid1->size(), grid.size() + QSize(200, 100));
        QCOMPARE(w.fileView().DataGrid1->pos(), grid.topLeft());
        // The two history grids share the extra height: the upper one grows by 50, the lower one
        // moves down by 50 and grows by the other 50. Both take the full 200 in width.
        QCOMPARE(w.historyView().dghis1->geometry(), files.adjusted(0, 0, 200, 50));
        QCOMPARE(w.historyView().dghis2->geometry(), entries.adjusted(0, 50, 200, 100));
        QCOMPARE(w.fileView().lbTotal->geometry(), total.translated(200, 0));
        // The buttons neither move nor grow.
        QCOMPARE(w.fileView().cmdAddFile->geometry(), button);
        // Asking for less than the laid-out size ends at that size, and the grid is back at its
        // first rectangle.
        w.resize(laidOut - QSize(100, 100));
        QTRY_COMPARE(w.size(), laidOut);
        QCOMPARE(w.fileView().DataGrid1->geometry(), grid);
    }

    // A button without a command, or a state naming a key no button has,
    // would leave the clerk with a dead or stuck button.
    void tablesNameEveryButtonOnce()
    {
        QStringList buttons;
        // Separators have an empty key in the table and no command, so they are left out.
        for (const ToolbarButton& button : toolbarButtons())
            if (!button.key.isEmpty())
                buttons << button.key;
        QCOMPARE(buttons, allKeys);
        QStringList commands;
        for (const frmMain::ToolbarCommand& command : frmMain::toolbarCommands())
            commands << command.key;
        // Equal lists mean the same keys in the same order, so a missing, doubled or misplaced
        // command fails here.
        QCOMPARE(commands, buttons);
        for (const ToolbarState& state : toolbarStates()) {
            for (const QString& key : state.enables + state.disables)
                QVERIFY2(buttons.contains(key), qPrintable(state.key + u':' + key));
            // Settings, help and exit must stay reachable in any state, so no state may list them
            // as disabled.
            for (const QString& alwaysOn : {u"setSys"_s, u"help"_s, u"exit"_s})
                QVERIFY2(!state.disables.contains(alwaysOn), qPrintable(state.key));
        }
    }

    // Each row is a sequence of states applied one after the other, because what a state leaves
    // alone carries over from the one before. The file mode's state is called "mFile" although its
    // button's key is "file". Employee and file mode disable their own button; history mode leaves
    // its own enabled.
    void buttonStates_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("status");
        const QStringList init = {"employee", "file", "history", "setSys", "help", "exit"};
        QTest::newRow("start-up or abandoned") << QStringList{"init"} << init << "";
        QTest::newRow("employee mode") << QStringList{"init", "employee"}
                                       << QStringList{"file", "history", "add", "delete", "setSys", "help", "exit"}
                                       << ShellTexts::modeEmployees;
        QTest::newRow("file mode") << QStringList{"init", "mFile"}
                                   << QStringList{"employee", "history", "add", "delete", "save", "stop", "print",
                                                  "setSys", "help", "exit"}
                                   << ShellTexts::modeFile;
        QTest::newRow("history mode") << QStringList{"init", "history"}
                                      << QStringList{"employee", "file", "history", "delete", "save", "print",
                                                     "setSys", "help", "exit"}
                                      << ShellTexts::modeHistory;
        // Going back through "init" has to clear save, stop and print, which the employee state is
        // not expected to offer.
        QTest::newRow("file mode left for employees")
            << QStringList{"init", "mFile", "init", "employee"}
            << QStringList{"file", "history", "add", "delete", "setSys", "help", "exit"} << ShellTexts::modeEmployees;
        QTest::newRow("history mode abandoned") << QStringList{"init", "history", "init"} << init << "";
        // "Employee" differs from a real key only in its capital letter, and must be ignored just
        // like "x".
        QTest::newRow("unknown key changes nothing") << QStringList{"init", "Employee", "x"} << init << "";
    }

    void buttonStates()
    {
        QFETCH(QStringList, states);
        QFETCH(QStringList, enabled);
        QFETCH(QString, status);
        frmMain w(QDir::tempPath());
        // Without show() the two visibility checks at the end would pass for any child widget.
        w.show();
        for (const QString& key : states)
            w.SetToolbarState(key);
        QCOMPARE(enabledKeys(w), enabled);
        QCOMPARE(w.statusText(), status);
        // This holds in the file mode too: a state by itself does not bring up the file buttons.
        QVERIFY(!w.fileView().cmdAddFile->isVisible());
        QVERIFY(!w.fileView().cmdDelFile->isVisible());
    }

    void hideAllViewsLeavesTheFileButtons()
    {
        frmMain w(QDir::tempPath());
        w.show();
        // Everything is made visible first, so what is still visible afterwards was left alone by
        // HideAllViews. Code that needs the two file buttons gone has to hide them itself.
        for (QWidget* v : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            v->show();
        w.HideAllViews();
        QCOMPARE(visibleViews(w), QStringList({"cmdAddFile", "cmdDelFile"}));
    }

    void employeeButtonShowsTheEmployeeViewAndItsButtons()
    {
        TestProgramFolder folder;
        frmMain w(folder.path());
        // The employee mode reads the company's data, so a company is opened before the button is
        // clicked. The state and the hidden views that follow put the window where a start would
        // leave it.
        w.openCompany(CompanyRegistry::databaseFileName(0), folder.strConn());
        w.show();
        w.SetToolbarState(QStringLiteral("init"));
        w.HideAllViews();
        w.tbr_ButtonClick(QStringLiteral("employee"));
        QCOMPARE(w.mode(), Mode::Employees);
        QCOMPARE(w.statusText(), ShellTexts::modeEmployees);
        QVERIFY(w.employeeView().cmdExport->isVisible());
        QVERIFY(w.employeeView().cmdImport->isVisible());
    }

    void dispatchIsCaseSensitive()
    {
        // Keys are matched exactly. A wrong one is ignored and the mode stays None, so no company
        // has to be open here.
        frmMain w(QDir::tempPath());
        w.tbr_ButtonClick(QStringLiteral("Employee"));
        w.tbr_ButtonClick(QStringLiteral("FILE"));
        QCOMPARE(w.mode(), Mode::None);
    }
};

QTEST_MAIN(tst_frmMainToolbar)
#include "tst_frmMainToolbar.moc"
