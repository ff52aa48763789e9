// Two clerks with the same file open in two windows on one company (a
// folder, or a company on the server): what
// one changes or removes is never overwritten or cut off by the other's
// older view; that one is told, nothing changes, and the grid shows what is
// stored now.
#include "StartedMainWindow.h"
#include "MainWindowGrids.h"
#include "TransferFixture.h"
#include "db/ChangeWatcher.h"
#include "db/texts.h"
#include "platform/Clock.h"
#include "rules/Amount.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
const QString fileRows = QStringLiteral(
    "SELECT mf_seqno, mf_id, mf_amt FROM mfile WHERE mf_fileno = '0910200001' ORDER BY mf_seqno");

// A clerk's window with file 0910200001 open.
struct Clerk {
    frmMain w;
    ScriptedPrompts& prompts;

    // Without showsOthersChanges the window is not told of the other's
    // commits, so each test decides when it sees them.
    Clerk(const QString& folder, const Clock& clock, ScriptedPrompts& prompts, bool showsOthersChanges)
        : w(folder), prompts(prompts)
    {
        startMainWindow(w, clock);
        w.findChild<ChangeWatcher*>()->blockSignals(!showsOthersChanges);
        onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
            for (int i = 0; i < d.lstCurrKey->count(); ++i)
                if (d.lstCurrKey->item(i)->text() == u"0910200001")
                    d.lstCurr->setCurrentRow(i);
            QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
        });
        w.tbr_ButtonClick(QStringLiteral("file"));
    }

    QAbstractItemModel* grid() const { return dataGrid(w)->model(); }
    // The row of that employee in the grid, -1 when there is none.
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < grid()->rowCount(); ++row)
            if (grid()->index(row, FileEntryModel::Id).data().toString() == id)
                return row;
        return -1;
    }
    QStringList ids() const
    {
        QStringList ids;
        for (int row = 0; row < grid()->rowCount(); ++row)
            ids << grid()->index(row, FileEntryModel::Id).data().toString();
        return ids;
    }

    // Types over a cell and commits with Enter, as a clerk does; what the
    // window tells after the grid let go of its editor has been told on return.
    void type(const QString& id, int column, const QString& text)
    {
        QApplication::setActiveWindow(&w);
        const QModelIndex index = grid()->index(rowOf(id), column);
        dataGrid(w)->setCurrentIndex(index);
        dataGrid(w)->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void deleteEntry(const QString& id)
    {
        dataGrid(w)->setCurrentIndex(grid()->index(rowOf(id), FileEntryModel::Amount));
        prompts.askAnswers << true;
        w.tbr_ButtonClick(QStringLiteral("delete"));
    }

    void cutOff()
    {
        prompts.askAnswers << true << true;  // a draft: cut off although never written
        prompts.dialogHandlers.clear();  // the file dialog after a cut-off is cancelled
        w.tbr_ButtonClick(QStringLiteral("stop"));
    }
};

// One company with E01 100, E02 2,500 and E03 0 in file 0910200001, two
// clerks with it open.
struct TwoClerks : TransferFixture {
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    ScriptedPrompts prompts;
    std::unique_ptr<Clerk> a, b;

    explicit TwoClerks(bool showsOthersChanges = false)
    {
        for (const char* id : {"E01", "E02", "E03"})
            folder.addEmployee(id, "名", "1111111111");
        folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        folder.addEntry("0910200001", "00002", "E02", 2500, "m", "十月");
        folder.addEntry("0910200001", "00003", "E03", 0, "m", "十月");
        a = std::make_unique<Clerk>(folder.path(), clock, prompts, showsOthersChanges);
        b = std::make_unique<Clerk>(folder.path(), clock, prompts, showsOthersChanges);
    }

    QString lastTold() const { return prompts.shown.isEmpty() ? QString() : prompts.shown.constLast().text; }
};
} // namespace

class tst_TwoClerksOneFile : public QObject {
    Q_OBJECT

private slots:
    // What one clerk commits shows in the other's window by itself, its
    // current cell kept; a cell being typed in stays open and whole until
    // its clerk is done, and the change shows then.
    void anotherClerksChangeShowsByItself()
    {
        TwoClerks f(true);
        QTableView* grid = dataGrid(f.b->w);
        const auto amountOf = [&](const QString& id) {
            return f.b->grid()->index(f.b->rowOf(id), FileEntryModel::Amount).data().toLongLong();
        };
        grid->setCurrentIndex(f.b->grid()->index(f.b->rowOf("E03"), FileEntryModel::Memo));
        f.a->type("E01", FileEntryModel::Amount, "300");
        QTRY_COMPARE_WITH_TIMEOUT(amountOf("E01"), 300, 30000);
        QCOMPARE(grid->currentIndex(), f.b->grid()->index(f.b->rowOf("E03"), FileEntryModel::Memo));
        QCOMPARE(f.b->w.fileView().lbTotal->text(), u"2,800"_qs);

        QApplication::setActiveWindow(&f.b->w);
        const QModelIndex memo = f.b->grid()->index(f.b->rowOf("E02"), FileEntryModel::Memo);
        grid->setCurrentIndex(memo);
        grid->edit(memo);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(u"獎金"_qs);
        f.folder.exec("UPDATE mfile SET mf_amt = 50 WHERE mf_fileno = '0910200001' AND mf_seqno = '00003'");
        QTest::qWait(4000);  // well past a folder's look and a server's notice
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), u"獎金"_qs);
        QCOMPARE(amountOf("E03"), 0);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(amountOf("E03"), 50, 30000);
        QCOMPARE(f.rows("SELECT mf_memo FROM mfile WHERE mf_seqno = '00002'"), QStringList{"獎金"});
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // Whichever comes second of an amount edit and a deletion of the same
    // entry collides; the first stands.
    void editAndDeletionOfOneEntry_data()
    {
        QTest::addColumn<bool>("deleteFirst");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("secondSees");  // the second clerk's grid afterwards
        QTest::newRow("deleted, then edited") << true << QStringList{"00001|E01|100", "00003|E03|0"}
                                              << QStringList{"E01", "E03"};
        QTest::newRow("edited, then deleted")
            << false << QStringList{"00001|E01|100", "00002|E02|3000", "00003|E03|0"}
            << QStringList{"E01", "E02", "E03"};
    }

    void editAndDeletionOfOneEntry()
    {
        QFETCH(bool, deleteFirst);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, secondSees);
        TwoClerks f;
        // Both windows on the one company, on the engine the test runs on.
        QCOMPARE(f.a->w.strConn(), f.b->w.strConn());
        QCOMPARE(f.a->w.strConn().startsWith(u"DRIVER=QPSQL;"), f.folder.onServer());
        Clerk& second = deleteFirst ? *f.a : *f.b;
        if (deleteFirst) {
            f.b->deleteEntry("E02");
            QCOMPARE(f.lastTold(), TransferTexts::Deleted);
            f.a->type("E02", FileEntryModel::Amount, "3000");
        } else {
            f.a->type("E02", FileEntryModel::Amount, "3000");
            QVERIFY(f.prompts.shown.isEmpty());
            f.b->deleteEntry("E02");
        }
        QCOMPARE(f.lastTold(), DbTexts::changedMeanwhile);
        QCOMPARE(f.rows(fileRows), stored);
        QCOMPARE(second.ids(), secondSees);
        QCOMPARE(second.w.fileView().lbTotal->text(), deleteFirst ? u"100"_qs : u"3,100"_qs);
    }

    // A memo written over another clerk's new amount would carry an entry
    // the writer never saw: refused as well.
    void memoOfAnEntryAnotherClerkChanged()
    {
        TwoClerks f;
        f.a->type("E01", FileEntryModel::Amount, "700");
        f.b->type("E01", FileEntryModel::Memo, "獎金");
        QCOMPARE(f.lastTold(), DbTexts::changedMeanwhile);
        QCOMPARE(f.rows("SELECT mf_amt, mf_memo FROM mfile WHERE mf_seqno = '00001'"), QStringList{"700|m"});
        QCOMPARE(f.b->grid()->index(f.b->rowOf("E01"), FileEntryModel::Amount).data().toLongLong(), 700);
        // Now that the grid shows what is stored, the memo goes in.
        f.b->type("E01", FileEntryModel::Memo, "獎金");
        QCOMPARE(f.rows("SELECT mf_amt, mf_memo FROM mfile WHERE mf_seqno = '00001'"), QStringList{"700|獎金"});
    }

    // A cut-off takes the file as its clerk's grid shows it, or nothing; an
    // edit of a file another clerk cut off changes nothing.
    void cutOffAndEditOfOneFile_data()
    {
        QTest::addColumn<bool>("cutOffFirst");
        QTest::newRow("edited, then cut off") << false;
        QTest::newRow("cut off, then edited") << true;
    }

    void cutOffAndEditOfOneFile()
    {
        QFETCH(bool, cutOffFirst);
        TwoClerks f;
        if (cutOffFirst) {
            f.b->cutOff();
            QCOMPARE(f.rows("SELECT hf_id, hf_amt FROM hfile ORDER BY hf_seqno"), (QStringList{"E01|100", "E02|2500"}));
            f.a->type("E02", FileEntryModel::Amount, "3000");
            QCOMPARE(f.lastTold(), DbTexts::changedMeanwhile);
            QVERIFY(f.rows(fileRows).isEmpty());
            QVERIFY(!dataGrid(f.a->w)->isVisible());  // the file is gone: the start state
            QCOMPARE(f.rows("SELECT hf_id, hf_amt FROM hfile ORDER BY hf_seqno"), (QStringList{"E01|100", "E02|2500"}));
        } else {
            f.a->type("E02", FileEntryModel::Amount, "3000");
            f.b->cutOff();
            QCOMPARE(f.lastTold(), DbTexts::changedMeanwhile);
            QVERIFY(f.rows("SELECT * FROM hfile").isEmpty());
            QCOMPARE(f.rows(fileRows), (QStringList{"00001|E01|100", "00002|E02|3000", "00003|E03|0"}));
            QCOMPARE(f.b->w.fileView().lbTotal->text(), u"3,100"_qs);
            // Seen now, the cut-off goes through with what is shown.
            f.b->cutOff();
            QCOMPARE(f.rows("SELECT hf_id, hf_amt FROM hfile ORDER BY hf_seqno"), (QStringList{"E01|100", "E02|3000"}));
        }
    }
};

QTEST_MAIN(tst_TwoClerksOneFile)
#include "tst_TwoClerksOneFile.moc"
