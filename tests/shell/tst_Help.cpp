/*
 * Checks that the help button opens the page vesk.html from the program folder in one window,
 * names the expected path in a prompt when the page is missing, and that the build puts a real
 * page beside the program.
 */
#include "shell/frmHelp.h"
#include "shell/frmMain.h"
#include "shell/texts.h"

#include "ScriptedPrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

class tst_Help : public QObject {
    Q_OBJECT

private slots:
    void helpOpensThePageOfTheProgramFolder()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("vesk.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The escaped bytes are the UTF-8 of the two characters compared below.
        page.write("<html><body><h1>\xe8\xaa\xaa\xe6\x98\x8e</h1></body></html>");
        // Closed before the click, so that the buffered text is on disk when the page is read.
        page.close();
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        w.tbr_ButtonClick(QStringLiteral("help"));

        auto* help = w.findChild<frmHelp*>();
        QVERIFY(help && help->isVisible());
        QVERIFY(w.frameGeometry().contains(help->frameGeometry()));  // over the window it helps with
        QCOMPARE(help->browser->toPlainText(), QStringLiteral("說明"));
        w.tbr_ButtonClick(QStringLiteral("help"));
        // A second click must not add another window while the first is open.
        QCOMPARE(w.findChildren<frmHelp*>().size(), 1);
        QVERIFY(prompts.shown.isEmpty());
    }

    void missingPageIsSaid()
    {
        QTemporaryDir folder;
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        w.tbr_ButtonClick(QStringLiteral("help"));
        QCOMPARE(prompts.texts(), QStringList{ShellTexts::noHelpPage.arg(folder.filePath("vesk.html"))});
        QVERIFY(!w.findChild<frmHelp*>());
    }

    void theBuildPutsTheHelpPageNextToThePrograms()
    {
        // The variable has to hold the path of a built program; only its folder is used.
        const QString beside = QFileInfo(qEnvironmentVariable("RAVARIVO_CLI")).absoluteDir().filePath("vesk.html");
        QFile page(beside);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(beside));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("作業流程")));
    }
};

QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
