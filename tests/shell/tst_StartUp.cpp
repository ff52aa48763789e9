/*
 * Runs the main window's start-up against a temporary program folder and checks what the clerk
 * ends up with: the company opened, the title, the enabled buttons, the messages shown and the run
 * log. Apart from the splash test, a test prepares the folder, puts a ScriptedPrompts in place
 * before the window exists, and calls startMainWindow with a fixed clock so that the log's name is
 * known. A start that succeeds writes the seven lines of sevenLines in order. One that fails stops
 * part way, so the number of lines written shows how far it came. Tests about the registry's count
 * line or the folder's own files skip themselves when a server is requested.
 */
#include "db/Connection.h"
#include "transfers/FileView.h"
#include "folder/CompanyRegistry.h"
#include "output/DiskFileLog.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/FileChange.h"
#include "platform/fileTexts.h"
#include "platform/Twips.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"
#include "shell/texts.h"
#include "StartedMainWindow.h"

#include "platform/SharedTexts.h"
#include "ScriptedPrompts.h"
#include "TestProgramFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>
#include <QToolBar>

namespace {
// The date decides the log's name: 2026-12-21 gives 20261221.log, which logLines and several tests
// spell out. Change them together.
const FixedClock day(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
// The order is the order of the start's steps. Tests of failed starts compare against a prefix of
// this list, so a new step has to go in at its real position.
const QStringList sevenLines = {ShellTexts::logStart,       ShellTexts::logChooser,     ShellTexts::logSetConnect,
                                ShellTexts::logOpened,      ShellTexts::logInitToolbar, ShellTexts::logInitState,
                                ShellTexts::logEnd};

// The log's lines without their time stamps.
QStringList logLines(const TestProgramFolder& folder)
{
    // Lines end in CR LF and the text is in the ANSI encoding, so it is decoded before splitting.
    // Whatever stands up to the first ']' is dropped; a line without one is kept whole, because
    // indexOf gives -1 and mid then starts at 0.
    QStringList lines;
    const QString text = AnsiText::decode(folder.readBytes(QStringLiteral("20261221.log")));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf(u']') + 1);
    return lines;
}

// Reads the toolbar itself, so the keys come in the order of the buttons and an expected list has
// to follow that order.
QStringList enabledKeys(const frmMain& w)
{
    QStringList keys;
    for (QAction* a : w.tbr()->actions())
        if (!a->isSeparator() && a->isEnabled())
            keys << a->data().toString();
    return keys;
}

// What the chooser looked like while it was open. The handler made by choose() fills it, and the
// test reads it once the start has returned.
struct ChooserSeen {
    QStringList captions;
    QList<int> tops;
    int height = 0;
    int frameHeight = 0;
    int okTop = 0;
};

// Answers the chooser: notes what it shows, picks an option and presses OK.
std::function<void(QDialog&)> choose(int index, ChooserSeen& seen)
{
    // The index is copied but seen is held by reference, so it must outlive the start that runs
    // this handler. A failed check in here returns from the handler only, before OK is clicked,
    // and not from the test function.
    return [index, &seen](QDialog& dialog) {
        auto& chooser = dynamic_cast<frmGetDB&>(dialog);
        QCOMPARE(chooser.windowTitle(), ShellTexts::chooserCaption);
        QCOMPARE(chooser.Frame1->title(), ShellTexts::chooserFrame);
        // The first company is preselected whichever one the test goes on to pick.
        QVERIFY(chooser.Option1.constFirst()->isChecked());
        for (QRadioButton* option : chooser.Option1) {
            seen.captions << option->text();
            seen.tops << option->y();
            QVERIFY(option->isVisible());
        }
        // The sizes are noted before the click, while the dialog is still laid out on screen.
        seen.height = chooser.height();
        seen.frameHeight = chooser.Frame1->height();
        seen.okTop = chooser.cmdOK->y();
        chooser.Option1.at(index)->setChecked(true);
        QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
    };
}


// The state after a successful start, before a mode is chosen: add, delete, save, stop and print
// stay disabled.
const QStringList initButtons = {"employee", "file", "history", "setSys", "help", "exit"};
// After a failed start the three mode buttons are off as well, since they would need an open
// company.
const QStringList afterFailure = {"setSys", "help", "exit"};
} // namespace

class tst_StartUp : public QObject {
    Q_OBJECT

private slots:
    // Behind the splash the window would offer its buttons before it is
    // ready: it shows once the splash has gone.
    void windowShowsAfterTheSplash()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        w.setSplashMilliseconds(200);
        // Both flags start at the value that fails the test, so a timer that never fires cannot
        // pass for a good result.
        bool splashShown = false;
        bool windowShown = true;
        // 100 ms falls in the middle of the 200 ms splash. The check has to run from a timer
        // because Form_Load returns only after the splash has gone.
        QTimer::singleShot(100, &w, [&] {
            const auto* splash = w.findChild<QDialog*>(QStringLiteral("frmEn"));
            splashShown = splash && splash->isVisible();
            windowShown = w.isVisible();
        });
        w.Form_Load();
        QVERIFY(splashShown);
        QVERIFY(!windowShown);
        QVERIFY(w.isVisible());
    }

    // A kill in the middle of a company change and of two writes: the start
    // finishes the change and clears what the writes left before it reads
    // the registry, and says so in one line of the run log.
    void startFinishesAChangeAKillLeftBehind()
    {
        if (TestServer::requested())
            QSKIP("the change a kill left behind is of the folder's own files");
        TestProgramFolder folder({QStringLiteral("甲公司"), QStringLiteral("乙公司")});
        const CompanyRegistry registry(folder.path());
        // The kill is played by a child process that ends inside commit. It leaves through _exit,
        // so the objects it shares with the test, the folder among them, are not destroyed a
        // second time in the child.
        const pid_t child = fork();
        if (child == 0) {
            FileChange change(folder.path());
            // The folder has two companies and the staged registry says one. Whether the change
            // was finished can therefore be read from the start: with a count of one there is no
            // chooser.
            change.add(StagedFile::write(registry.path(), registry.contentWith({CompanyRegistry::countValue(1)})));
            // The record of a bank file written with the change.
            change.setRecord({{QStringLiteral("database"), CompanyRegistry::databaseFileName(0)},
                              {QStringLiteral("written"), QStringLiteral("2026-12-21T09:00:00.000")},
                              {QStringLiteral("mode"), QStringLiteral("current")},
                              {QStringLiteral("filenos"), QJsonArray{QStringLiteral("2612210001")}},
                              {QStringLiteral("target"), QStringLiteral("/media/floppy/salary")},
                              {QStringLiteral("records"), 1},
                              {QStringLiteral("total"), QStringLiteral("36500")},
                              {QStringLiteral("sha256"), QStringLiteral("ab")},
                              {QStringLiteral("copy"), QString()}});
            // Status 9 means commit reached its callback, and 3 that it returned without calling
            // it. The parent insists on 9, as otherwise there would be no half-done change to
            // finish.
            change.commit([](const QJsonObject&) { _exit(9); });
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 9);
        // Two empty files stand in for interrupted writes, one of them hidden. They are the 2 in
        // the expected log line.
        for (const QString& name : {QStringLiteral(".ravarivo.ini.Ab12Cd.ravarivo-new"),
                                    QStringLiteral("ravarivo1.mdb.new")})
            QFile(folder.file(name)).open(QIODevice::WriteOnly);
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);

        QVERIFY(prompts.shown.isEmpty());  // one company now: no chooser
        // Hidden files are listed too, or the leftover with the leading dot could stay unnoticed.
        // The second company's database is still expected: lowering the count does not delete it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("20261221.log"), CompanyRegistry::fileName(), QStringLiteral("ravarivo.lock"),
                              CompanyRegistry::databaseFileName(0), CompanyRegistry::databaseFileName(1),
                              QStringLiteral("template.mdb")}));
        // The record handed to setRecord must have arrived in the first company's database exactly
        // once.
        Connection connection(folder.strConn(0));
        QCOMPARE(DiskFileLog(connection.db()).newestFirst().size(), 1);
        // Finishing and clearing share one line, joined by '；', and it comes before the start's
        // own first line.
        QCOMPARE(logLines(folder),
                 QStringList{FileTexts::logChangeFinished + QStringLiteral("；") + FileTexts::logLeftoversRemoved.arg(2)} + sevenLines);
    }

    // Counts that lead straight to the first company. Zero and negative numbers are read as valid
    // and do not stop the start, and blanks around the number are ignored.
    void withoutChooser_data()
    {
        QTest::addColumn<QString>("comps");
        QTest::newRow("one") << "1";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-3";
        QTest::newRow("blanks around") << " 1 ";
    }

    void withoutChooser()
    {
        QFETCH(QString, comps);
        if (TestServer::requested() && comps != u"1")
            QSKIP("a server's count is its list's rows, not a registry line");
        TestProgramFolder folder;
        if (!folder.onServer())
            CompanyRegistry(folder.path()).write(QStringLiteral("var"), QStringLiteral("comps"), comps);
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);

        QVERIFY(prompts.shown.isEmpty());
        QCOMPARE(w.DBName(), QStringLiteral("ravarivo0.mdb"));
        // Without a choice the title is the plain program title, with no company name in it.
        QCOMPARE(w.windowTitle(), SharedTexts::appTitle);
        QCOMPARE(w.strConn(), folder.strConn(0));
        QCOMPARE(logLines(folder), sevenLines);
        QCOMPARE(enabledKeys(w), initButtons);
        QCOMPARE(w.statusText(), QString());
        // No mode has been chosen yet, so none of the views or their buttons directly on the
        // central widget may show.
        for (QWidget* v : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!v->isVisible(), qPrintable(v->objectName()));
    }

    void chooserOffersEachCompany_data()
    {
        QTest::addColumn<int>("companies");
        QTest::addColumn<int>("chosen");
        QTest::newRow("two, the second") << 2 << 1;
        QTest::newRow("five, the third") << 5 << 2;
        QTest::newRow("five, the last") << 5 << 4;
    }

    void chooserOffersEachCompany()
    {
        QFETCH(int, companies);
        QFETCH(int, chosen);
        QStringList names;
        // The names differ by their number, so the captions prove the order of the options and the
        // title proves which one was taken.
        for (int i = 0; i < companies; ++i)
            names << QStringLiteral("公司%1").arg(i);
        TestProgramFolder folder(names);
        ScriptedPrompts prompts;
        ChooserSeen seen;
        prompts.dialogHandlers << choose(chosen, seen);
        frmMain w(folder.path());
        startMainWindow(w, day);

        QCOMPARE(seen.captions, names);
        // The options sit 360 twips apart, starting at 360: the fifth is expected at 1800.
        for (int i = 0; i < companies; ++i)
            QCOMPARE(seen.tops.at(i), twips(360 * (i + 1)));
        QCOMPARE(w.DBName(), QStringLiteral("ravarivo%1.mdb").arg(chosen));
        QCOMPARE(w.strConn(), folder.strConn(chosen));
        QCOMPARE(w.windowTitle(), ShellTexts::titleWithCompany(names.at(chosen)));
        QCOMPARE(logLines(folder), sevenLines);
        QCOMPARE(enabledKeys(w), initButtons);
    }

    // Five companies are three more than two, so the dialog, its frame and the OK button's
    // position each differ by 3 * 400 = 1200 twips. Comparing two choosers keeps the test free of
    // the dialog's base size.
    void chooserGrowsByFourHundredTwipsPerExtraCompany()
    {
        ScriptedPrompts prompts;
        ChooserSeen two, five;
        TestProgramFolder folderOfTwo({"甲", "乙"});
        prompts.dialogHandlers << choose(0, two);
        frmMain first(folderOfTwo.path());
        startMainWindow(first, day);
        TestProgramFolder folderOfFive({"甲", "乙", "丙", "丁", "戊"});
        prompts.dialogHandlers << choose(0, five);
        frmMain second(folderOfFive.path());
        startMainWindow(second, day);

        QCOMPARE(five.height - two.height, twips(1200));
        QCOMPARE(five.frameHeight - two.frameHeight, twips(1200));
        QCOMPARE(five.okTop - two.okTop, twips(1200));
    }

    void closingTheChooserKeepsTheFirstCompany()
    {
        TestProgramFolder folder({"甲", "乙"});
        ScriptedPrompts prompts;
        // Dismissing the chooser is not an error: the start goes on to the end with company 0.
        // Unlike a pressed OK, it leaves the company's name out of the title.
        prompts.dialogHandlers << [](QDialog& d) { d.reject(); };
        frmMain w(folder.path());
        startMainWindow(w, day);
        QCOMPARE(w.DBName(), QStringLiteral("ravarivo0.mdb"));
        QCOMPARE(w.windowTitle(), SharedTexts::appTitle);
        QCOMPARE(logLines(folder), sevenLines);
    }

    // Texts that give no usable count. Unlike "0" or "-3" in withoutChooser, they end the start
    // with a message.
    void unreadableCountStopsBeforeTheChooser_data()
    {
        QTest::addColumn<QString>("comps");
        QTest::newRow("empty") << "";
        QTest::newRow("not a number") << "two";
        QTest::newRow("out of range") << "40000";
    }

    void unreadableCountStopsBeforeTheChooser()
    {
        QFETCH(QString, comps);
        if (TestServer::requested())
            QSKIP("a server's count is its list's rows, not a registry line");
        TestProgramFolder folder({"甲", "乙"});
        CompanyRegistry(folder.path()).write(QStringLiteral("var"), QStringLiteral("comps"), comps);
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);

        // The message names the registry's full path, so the clerk can tell which file to look at.
        const QString description = ShellTexts::unreadableCount.arg(CompanyRegistry(folder.path()).path());
        QCOMPARE(prompts.texts(), QStringList{description});
        QCOMPARE(prompts.shown.constFirst().title, SharedTexts::appTitle);
        const QStringList lines = logLines(folder);
        // Only the start line and the error are there: the chooser's line is missing although the
        // folder has two companies.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), ShellTexts::logStart);
        QVERIFY2(lines.at(1).startsWith(description + u' '), qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" 4")));
        // No connection was set up, which is why only the buttons of afterFailure remain.
        QVERIFY(w.strConn().isEmpty());
        QCOMPARE(enabledKeys(w), afterFailure);
        QVERIFY(!w.fileView().cmdAddFile->isVisible());
        QVERIFY(!w.fileView().cmdDelFile->isVisible());
    }

    void missingDatabaseFailsAfterSetConnect()
    {
        // On a server: the company's schema dropped behind the list's back.
        TestProgramFolder folder;
        if (folder.onServer())
            folder.exec(QStringLiteral("DROP SCHEMA ravarivo0 CASCADE"));
        else
            QVERIFY(QFile::remove(folder.databasePath(0)));
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);

        const QStringList lines = logLines(folder);
        // The third line, logSetConnect, is written before the database is opened, so it is still
        // there; the error takes the place of logOpened.
        QCOMPARE(lines.mid(0, 3), sevenLines.mid(0, 3));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY(lines.at(3).startsWith(prompts.shown.constFirst().text + u' '));
        if (!folder.onServer())
            QVERIFY(!QFile::exists(folder.databasePath(0)));  // opening made no empty file
        QCOMPARE(enabledKeys(w), afterFailure);
        // the toolbar's own way in is closed, and so is a direct click
        w.tbr_ButtonClick(QStringLiteral("add"));
        // Still the one message from the start: the click on a disabled command was dropped
        // without a further error.
        QCOMPARE(prompts.shown.size(), 1);
        // nor do the file buttons stay in reach: without a connection their
        // commands have no database to act on
        QVERIFY(!w.fileView().cmdAddFile->isVisible());
        QVERIFY(!w.fileView().cmdDelFile->isVisible());
    }

    void unwritableLogStillShowsTheError()
    {
        TestProgramFolder folder;
        // A directory of that name cannot be opened as a file for writing, whatever rights the
        // test's user has.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("20261221.log")));  // in the log file's way
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        startMainWindow(w, day);

        QCOMPARE(prompts.shown.size(), 1);
        // The one message names the log file, as the log itself cannot take the error.
        QVERIFY(prompts.shown.constFirst().text.contains(QStringLiteral("20261221.log")));
        QCOMPARE(enabledKeys(w), afterFailure);
    }
};

QTEST_MAIN(tst_StartUp)
#include "tst_StartUp.moc"
