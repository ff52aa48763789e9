/*
 * Checks which description a new entry gets after a direct SQL update has renamed its file, once
 * through the window's dialog and once through a command-line run. The two tests share the rename
 * and the query, but each fills its own database. Both start from a single entry and expect the
 * added one as 00002 under the new wording.
 */
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "shell/frmMain.h"
#include "transfers/frmAddFile.h"

#include "CliRunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A new entry takes the description its file's entries carry, whichever
// front end adds it: not what a window showed before another clerk renamed
// the file.
namespace {
const QString renamed = QStringLiteral("UPDATE mfile SET mf_description = '十一月' WHERE mf_fileno = '0910200001'");
const QString descriptions = QStringLiteral(
    "SELECT mf_seqno, mf_description FROM mfile WHERE mf_fileno = '0910200001' ORDER BY mf_seqno");
} // namespace

class tst_NewEntryDescription : public QObject {
    Q_OBJECT

private slots:
    void windowAddsUnderTheStoredDescription()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        ScriptedPrompts prompts;
        frmMain w{f.folder.path()};
        startMainWindow(w);
        openFirstFile(prompts, w);
        // Must stay after openFirstFile: renamed earlier, the file would be opened with the new
        // wording, and a window that used its own copy would pass too.
        f.folder.exec(renamed);  // another clerk, after the file was opened here
        onNextDialog<frmAddFile>(prompts, [](frmAddFile& d) {
            d.txtID->setText("E01");
            d.txtAmt->setText("5");
            d.txtMemo->setText("加班");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        w.tbr_ButtonClick(QStringLiteral("add"));
        QCOMPARE(f.rows(descriptions), (QStringList{"00001|十一月", "00002|十一月"}));
    }

    void batchToolAddsUnderTheStoredDescription()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        f.folder.exec(renamed);
        const CliResult run = runCli(f.folder.path(), {"add-entry", "0910200001", "E01", "5", "加班"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(f.rows(descriptions), (QStringList{"00001|十一月", "00002|十一月"}));
    }
};

QTEST_MAIN(tst_NewEntryDescription)
#include "tst_NewEntryDescription.moc"
