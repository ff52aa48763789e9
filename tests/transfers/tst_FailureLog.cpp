/*
 * Provokes database failures through the main window and the batch tool, then reads the day's run
 * log back and looks for the line each one left. Both runs share a company whose deletes on mfile
 * are made to fail, so a cut-off breaks at its DELETE. A third test writes a failure straight to
 * the log to see what becomes of a statement that holds a password.
 */
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "folder/RunLog.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "shell/frmMain.h"

#include "CliRunner.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

// A failure the clerk is shown, or the batch tool prints, leaves a line in
// the day's run log for whoever answers the support call.
namespace {
QString runLog(const TestProgramFolder& folder)
{
    QFile file(RunLog(folder.path()).fileNameFor(Clock::system().today()));
    // A log that cannot be opened reads as empty, so the checks for a logged line fail on it
    // instead of passing.
    return file.open(QIODevice::ReadOnly) ? AnsiText::decode(file.readAll()) : QString();
}

QString failureLines(const TestProgramFolder& folder)
{
    QStringList lines;
    // The log's lines end in CR LF; splitting on both keeps a stray CR out of the endsWith() check
    // below.
    for (const QString& line : runLog(folder).split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral("FAILED")))
            lines << line;
    return lines.join(u'\n');
}

void fillCompany(const TestProgramFolder& folder)
{
    folder.addEmployee("E01", "甲", "1111111111");
    folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
    // Set up last, once the entry to be cut off is in place.
    folder.refuse("DELETE ON mfile", "disk full");
}
} // namespace

class tst_FailureLog : public QObject {
    Q_OBJECT

private slots:
    void failureShownInTheWindow()
    {
        TransferFixture f;
        fillCompany(f.folder);
        ScriptedPrompts prompts;
        frmMain w{f.folder.path()};
        startMainWindow(w);
        openFirstFile(prompts, w);
        // Both answers must be waiting before the button is pressed, as the questions come up
        // during the click.
        prompts.askAnswers << true << true;  // cut off, although never written
        w.tbr_ButtonClick(QStringLiteral("stop"));
        QVERIFY(prompts.shown.constLast().text.contains("disk full"));

        const QString logged = failureLines(f.folder);
        // The word after FAILED names the action: the toolbar button here, the command for the
        // batch tool.
        QVERIFY2(logged.contains(QStringLiteral("]FAILED stop: ")), qPrintable(logged));
        QVERIFY2(logged.contains("disk full"), qPrintable(logged));
        QVERIFY2(logged.contains(QStringLiteral("| SQL: DELETE FROM mfile")), qPrintable(logged));
    }

    void failureOfTheBatchTool()
    {
        TestProgramFolder folder;
        fillCompany(folder);
        const CliResult run = runCli(folder.path(), {"cut-off", "--force", "0910200001"});
        QCOMPARE(run.exitCode, 3);  // a failure of the system, not a refusal
        QVERIFY(run.err.contains("disk full"));

        const QString logged = failureLines(folder);
        QVERIFY2(logged.contains(QStringLiteral("]FAILED cut-off: ")), qPrintable(logged));
        QVERIFY2(logged.contains("disk full"), qPrintable(logged));
        QVERIFY2(logged.contains(QStringLiteral("| SQL: DELETE FROM mfile")), qPrintable(logged));
    }

    // A statement with a password in its text (a role made on the server)
    // is named, never written.
    void passwordNeverLogged()
    {
        TestProgramFolder folder;
        Failure failure(QStringLiteral("refused"));
        // The password sits in the statement's text, so the whole statement is withheld, not just
        // the quoted part.
        failure.setStatement(QStringLiteral("CREATE ROLE clerk LOGIN PASSWORD 'sesame'"));
        RunLog(folder.path()).WriteFailure(failure, QStringLiteral("grant"));
        const QString logged = failureLines(folder);
        QVERIFY2(logged.endsWith(QStringLiteral("FAILED grant: refused | SQL: (withheld: it names a password)")),
                 qPrintable(logged));
        // Searches the whole log, as failureLines() would miss a password on a line without
        // FAILED.
        QVERIFY(!runLog(folder).contains("sesame"));
    }
};

QTEST_MAIN(tst_FailureLog)
#include "tst_FailureLog.moc"
