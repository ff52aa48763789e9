// One range of amounts, whichever way they are typed, and totals at its top.
#include "CliRunner.h"
#include "MainWindowGrids.h"
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "platform/Clock.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace TransferTexts;

namespace {

// A company with one employee and one file holding a single entry of 100, plus the ways to enter
// an amount. The window's clock and the batch tool's --date both stand at 20 October 2009, so the
// two agree on the day.
struct LimitFixture : TransferFixture {
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    ScriptedPrompts prompts;

    LimitFixture()
    {
        folder.addEmployee("E01", "甲", "1111111111");
        folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
    }

    CliResult cli(const QStringList& args) const
    {
        return runCli(folder.path(), QStringList{"--date", "2009-10-20"} + args);
    }

    // Types into the amount cell of the first entry and presses Enter.
    void typeIntoGrid(const QString& typed)
    {
        frmMain w{folder.path()};
        startMainWindow(w, clock);
        QApplication::setActiveWindow(&w);
        // Queued before the button is pressed, because the click runs the file dialog and the
        // handler has to be there to answer it.
        onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
            d.lstCurr->setCurrentRow(0);
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
        });
        w.tbr_ButtonClick(QStringLiteral("file"));
        const QModelIndex cell = dataGrid(w)->model()->index(0, FileEntryModel::Amount);
        dataGrid(w)->setCurrentIndex(cell);
        dataGrid(w)->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(dataGrid(w)->indexWidget(cell));
        // Without an open editor the rest would work on a null pointer.
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);  // a refusal is told once the grid is done with its editor
    }

    // Adds a second entry through the entry dialog, where typeIntoGrid() changes the existing one.
    // Two dialogs are answered in turn: the file dialog opens the file, then the entry dialog
    // takes the amount.
    void typeIntoDialog(const QString& typed)
    {
        frmMain w{folder.path()};
        startMainWindow(w, clock);
        onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
            d.lstCurr->setCurrentRow(0);
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
        });
        w.tbr_ButtonClick(QStringLiteral("file"));
        onNextDialog<frmAddFile>(prompts, [typed](frmAddFile& d) {
            QTest::keyClicks(d.txtID, "E01");
            d.txtAmt->clear();
            // Typed key by key, so the box's own length limit cuts the text as it would for a
            // clerk.
            QTest::keyClicks(d.txtAmt, typed);
            d.txtMemo->insert("m");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            if (d.isVisible())  // refused: the clerk gives up
                d.reject();
        });
        w.tbr_ButtonClick(QStringLiteral("add"));
    }
};

} // namespace

class tst_AmountLimits : public QObject {
    Q_OBJECT

private slots:
    void oneRangeThroughEveryEntryPoint_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: accepted
        QTest::addColumn<QString>("stored");   // the amounts of the file afterwards
        // These two ways change the existing entry, so the file still holds one amount afterwards:
        // the new one, or the old 100 after a refusal.
        for (const QString entry : {"grid", "set-entry"}) {
            QTest::addRow("%s 9,999,999,999", qPrintable(entry)) << entry << "9,999,999,999" << "" << "9999999999";
            QTest::addRow("%s 10,000,000,000", qPrintable(entry)) << entry << "10,000,000,000" << AmountOutOfRange << "100";
            // This number still fits in 64 bits, so it is refused for its range and not as
            // unreadable.
            QTest::addRow("%s 19 digits", qPrintable(entry)) << entry << "1234567890123456789" << AmountOutOfRange << "100";
            QTest::addRow("%s -1", qPrintable(entry)) << entry << "-1" << AmountOutOfRange << "100";
            QTest::addRow("%s 1,500", qPrintable(entry)) << entry << "1,500" << "" << "1500";
            QTest::addRow("%s 12a", qPrintable(entry)) << entry << "12a" << BadAmount << "100";
        }
        // These two ways add an entry, so an accepted amount stands after the 100 that was there.
        QTest::newRow("add-entry 9999999999") << "add-entry" << "9999999999" << "" << "100,9999999999";
        QTest::newRow("add-entry 10000000000") << "add-entry" << "10000000000" << AmountOutOfRange << "100";
        QTest::newRow("add-entry 1,500") << "add-entry" << "1,500" << "" << "100,1500";
        QTest::newRow("dialog -1") << "dialog" << "-1" << AmountOutOfRange << "100";
        QTest::newRow("dialog 1,500") << "dialog" << "1,500" << "" << "100,1500";
        // The dialog's box holds nine characters, so ten digits cannot be typed.
        QTest::newRow("dialog 9999999999") << "dialog" << "9999999999" << "" << "100,999999999";
    }

    void oneRangeThroughEveryEntryPoint()
    {
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        LimitFixture f;
        if (entry == u"grid" || entry == u"dialog") {
            entry == u"grid" ? f.typeIntoGrid(typed) : f.typeIntoDialog(typed);
            const QStringList texts = f.prompts.texts();
            // An accepted amount only rules out the two amount refusals; other messages do not
            // fail the row.
            if (refusal.isEmpty())
                QVERIFY2(!texts.contains(AmountOutOfRange) && !texts.contains(BadAmount), qPrintable(texts.join('|')));
            else
                QVERIFY2(texts.contains(refusal), qPrintable(texts.join('|')));
        } else {
            // The amount is the only part that differs between rows, so a refusal here can only
            // come from it.
            const CliResult result = entry == u"set-entry"
                ? f.cli({"set-entry", "0910200001", "00001", "--amount", typed})
                : f.cli({"add-entry", "0910200001", "E01", typed, "m"});
            // A refusal ends with exit code 1 and its text alone on the error output; success
            // leaves that output empty.
            QCOMPARE(result.exitCode, refusal.isEmpty() ? 0 : 1);
            QCOMPARE(result.err.trimmed(), refusal);
        }
        // Read from the table, not from the screen, so a refusal that stored something would show.
        // Sorting by sequence number puts the first entry's amount in front.
        QCOMPARE(f.rows("SELECT mf_amt FROM mfile ORDER BY mf_seqno").join(','), stored);
    }

    // Three entries at the top of the range make 3 x 9,999,999,999 = 29,999,999,997, far past 32
    // bits. The same total has to come out of the entry list, the register and the history, before
    // and after the cut-off.
    void fileAtTheLimitTotalsInRegisterAndHistory()
    {
        LimitFixture f;
        f.folder.addEmployee("E02", "乙", "2222222222");
        f.folder.addEmployee("E03", "丙", "3333333333");
        // Raises the fixture's own entry from 100 to the limit; the other two are added at it.
        f.folder.exec("UPDATE mfile SET mf_amt = 9999999999");
        f.folder.addEntry("0910200001", "00002", "E02", 9999999999LL, "m", "十月");
        f.folder.addEntry("0910200001", "00003", "E03", 9999999999LL, "m", "十月");
        QVERIFY(f.cli({"entries", "0910200001"}).out.endsWith("total\t29999999997\n"));
        const QString pdf = f.folder.file("r.pdf");
        const CliResult current = f.cli({"register", "--current", "0910200001", "--pdf", pdf});
        QCOMPARE(current.err, "");
        QVERIFY2(current.out.contains("total\t$29,999,999,997\n"), qPrintable(current.out));

        QCOMPARE(f.cli({"cut-off", "--force", "0910200001"}).out, "0910200001\n");
        const CliResult history = f.cli({"history", "2009/10/1", "2009/10/31"});
        QCOMPARE(history.err, "");
        QVERIFY2(history.out.endsWith("total\t29999999997\n"), qPrintable(history.out));
        // Clears the path, so the second register does not meet the first one's PDF.
        QFile::remove(pdf);
        const CliResult kept = f.cli({"register", "--history", "0910200001", "--pdf", pdf});
        QVERIFY2(kept.out.contains("total\t$29,999,999,997\n"), qPrintable(kept.out + kept.err));
    }

    // Each amount is 807 below the largest 64-bit number, so both are valid alone but their sum is
    // not. A wrapped sum would come out as -1616.
    void registerTotalPast64BitsIsRefusedNotWrapped()
    {
        LimitFixture f;
        // Set by SQL, since the entry points refuse amounts beyond 9,999,999,999.
        f.folder.exec("UPDATE mfile SET mf_amt = 9223372036854775000");
        f.folder.addEntry("0910200001", "00002", "E01", 9223372036854775000LL, "m", "十月");
        const CliResult run = f.cli({"register", "--current", "0910200001", "--pdf", f.folder.file("r.pdf")});
        QCOMPARE(run.exitCode, 1);
        // A minus sign in the message would betray a wrapped total.
        QVERIFY2(!run.err.contains('-'), qPrintable(run.err));
        // The refusal must come before a PDF is left behind.
        QVERIFY(!QFile::exists(f.folder.file("r.pdf")));
    }
};

QTEST_MAIN(tst_AmountLimits)
#include "tst_AmountLimits.moc"
