/*
 * Drives the import dialog and the main window's two sheet actions through their widgets.
 * SheetFixture builds the company, starts the window and opens the file; the tests then queue
 * prompts and trigger a button or an action. The dialog, tested alone, compares the sheet with the
 * typed control figures, lists the faults and hands back its choice through chosen() without
 * changing the entries. The window test follows that choice into the mfile rows, the audit actions
 * and the grid. The export test reads its sheet back through SheetFile and AmountSheet.
 */
#include "FileBytes.h"
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "platform/Clock.h"
#include "sheets/AmountSheet.h"
#include "sheets/SheetFile.h"
#include "sheets/frmImportAmounts.h"
#include "sheets/texts.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileView.h"
#include "transfers/texts.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

const QString theFile = QStringLiteral("0910200001");
const QString mfileRows = QStringLiteral("SELECT mf_seqno, mf_id, mf_amt, mf_memo FROM mfile ORDER BY mf_seqno");
const QString goodSheet = QStringLiteral("編號,金額,摘要\nE01,\"36,500\",\nE02,41000,獎金\nE03,28750,\n");

// The main window on a company whose file 0910200001 pays three employees
// nothing yet; the clerk has it open.
struct SheetFixture : TransferFixture {
    // Members are built in this order and destroyed in reverse, after the base class, whose folder
    // w needs. Clock and prompts must stay above w so that they exist before the window and
    // outlast it.
    FixedClock clock{QDateTime(QDate(2009, 10, 20), QTime(10, 0))};
    ScriptedPrompts prompts;
    frmMain w{folder.path()};

    explicit SheetFixture(bool written = false)
    {
        folder.addEmployee("E01", "甲", "1111111111");
        folder.addEmployee("E02", "乙", "2222222222");
        folder.addEmployee("E03", "許功蓋", "3333333333");
        folder.addEntry(theFile, "00001", "E01", 0, "薪資", "十月");
        folder.addEntry(theFile, "00002", "E02", 0, "薪資", "十月");
        folder.addEntry(theFile, "00003", "E03", 0, "薪資", "十月");
        if (written)
            markWritten(theFile, QDate(2009, 10, 20));
        // Employees, entries and the written mark have to be in the database before the window
        // starts and opens the file, so that it loads them as they stand.
        startMainWindow(w, clock);
        openFirstFile(prompts, w);
    }

    QString sheet(const QString& text)
    {
        const QString path = folder.file("sheet.csv");
        writeBytes(path, text.toUtf8());
        return path;
    }
    // findChild looks the action up by object name and gives null when there is none, so the names
    // used in the tests must be kept in step with the window's.
    QAction* action(const char* name) const { return w.findChild<QAction*>(QString::fromLatin1(name)); }
};

QStringList cells(const QTableWidget* grid)
{
    QStringList texts;
    // Goes row by row, so a grid of 3 by 3 gives 9 texts in the order the figures column lists
    // them. A cell without an item reads as empty text, the same as a blank one.
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

class tst_frmImportAmounts : public QObject {
    Q_OBJECT

private slots:
    // The sheet's figures beside the client's and their difference, every
    // refusal with its line, and 匯入 only when there is none.
    void theDialogShowsFiguresAndRefusals_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("typed");    // count, total, hash
        QTest::addColumn<QStringList>("figures");  // by row: sheet, client, difference
        QTest::addColumn<QStringList>("faults");

        // The three rows are count, total and hash. The hash row ends in a verdict, not in a
        // difference.
        QTest::newRow("totals agree") << goodSheet << QStringList{"3", "106,250", "6666666666"}
                                      << QStringList{"3", "3", "0", "106,250", "106,250", "0", "6666666666",
                                                     "6666666666", SheetTexts::figuresAgree}
                                      << QStringList{};
        QTest::newRow("no totals typed") << goodSheet << QStringList{"", "", ""}
                                         << QStringList{"3", "", "", "106,250", "", "", "6666666666", "", ""}
                                         << QStringList{};
        // Differences are sheet minus typed: 3 - 4 = -1 and 106250 - 106000 = 250.
        QTest::newRow("totals differ")
            << goodSheet << QStringList{"4", "106000", "1"}
            << QStringList{"3", "4", "-1", "106,250", "106,000", "250", "6666666666", "0000000001",
                           SheetTexts::figuresDiffer}
            << QStringList{SheetTexts::countDiffers.arg(3).arg(4).arg(-1),
                           SheetTexts::totalDiffers.arg("106,250", "106,000", "250"),
                           SheetTexts::hashDiffers.arg("6666666666", "0000000001")};
        // A figure that cannot be read leaves its client cell blank like one not typed, but it
        // counts as a fault and so blocks the import.
        QTest::newRow("a total that is no number") << goodSheet << QStringList{"三", "", ""}
                                                   << QStringList{"3", "", "", "106,250", "", "", "6666666666", "", ""}
                                                   << QStringList{SheetTexts::badControl.arg("筆數", "三")};
        // The figures cover only the accepted line: E01 alone gives count 1, total 1 and its own
        // account number as the hash. E02 is refused for its blank amount and not reported as
        // missing too; E03, absent from the sheet, is.
        QTest::newRow("lines refused")
            << QStringLiteral("ID,amount\nE01,1\nE02,\nX99,4\n") << QStringList{"", "", ""}
            << QStringList{"1", "", "", "1", "", "", "1111111111", "", ""}
            << QStringList{SheetTexts::blankAmount.arg(3).arg("E02"), SheetTexts::unknownEmployee.arg(4).arg("X99"),
                           SheetTexts::missingFromSheet.arg("00003", "E03", "許功蓋")};
        QTest::newRow("no heading row") << QStringLiteral("E01,1\n") << QStringList{"", "", ""}
                                        << QStringList{"", "", "", "", "", "", "", "", ""}
                                        << QStringList{SheetTexts::noHeading.arg(1)};
    }
    void theDialogShowsFiguresAndRefusals()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, faults);
        SheetFixture f;
        const QStringList before = f.rows(mfileRows);
        frmImportAmounts dialog(f.folder.strConn(), theFile);
        QVERIFY(!dialog.cmdOK->isEnabled());
        QCOMPARE(items(dialog.lstFaults), QStringList{SheetTexts::noSheetYet});

        f.prompts.openFileAnswers << f.sheet(sheet);
        QTest::mouseClick(dialog.cmdBrowse, Qt::LeftButton);
        QCOMPARE(dialog.txtSheet->text(), f.folder.file("sheet.csv"));
        // The figures are typed after the sheet is read, so the grid and the fault list must
        // follow each change of text without another click.
        dialog.txtCount->setText(typed.at(0));
        dialog.txtTotal->setText(typed.at(1));
        dialog.txtHash->setText(typed.at(2));
        QCOMPARE(cells(dialog.grdFigures), figures);
        QCOMPARE(items(dialog.lstFaults), faults);
        QCOMPARE(dialog.cmdOK->isEnabled(), faults.isEmpty());
        // Clicked in every case: a disabled button ignores the click, so chosen() must stay empty
        // when there are faults.
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(dialog.chosen().has_value(), faults.isEmpty());
        QCOMPARE(f.rows(mfileRows), before);  // the dialog itself writes nothing
    }

    // 匯入金額 on the grid's menu: the core imports what the dialog handed
    // back; a file whose bank file is written asks first, and No leaves it.
    void theWindowImportsThroughTheCore_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("yes");
        QTest::newRow("a draft") << false << true;
        QTest::newRow("written, the clerk goes on") << true << true;
        QTest::newRow("written, the clerk says no") << true << false;
    }
    void theWindowImportsThroughTheCore()
    {
        QFETCH(bool, written);
        QFETCH(bool, yes);
        SheetFixture f(written);
        const QStringList before = f.rows(mfileRows);
        const QString path = f.sheet(goodSheet);
        // The path is set in the text field directly, without the file prompt. Count and hash stay
        // blank, so the total is the only control figure compared.
        onNextDialog<frmImportAmounts>(f.prompts, [path](frmImportAmounts& d) {
            d.txtSheet->setText(path);
            d.txtTotal->setText("106250");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        // For a draft no question is expected and this answer stays unused; the comparison of
        // questions below would show one that was asked.
        f.prompts.askAnswers << yes;
        f.action("actImportAmounts")->trigger();

        const QStringList asked = written ? QStringList{TransferTexts::ChangeWrittenSure.arg("2009/10/20")} : QStringList{};
        QStringList questions;
        for (const auto& shown : f.prompts.shown)
            if (shown.kind == "ask")
                questions << shown.text;
        QCOMPARE(questions, asked);
        if (!yes) {
            // A No leaves the audit as it was too, so the override must not be recorded before the
            // clerk has agreed.
            QCOMPARE(f.rows(mfileRows), before);
            QCOMPARE(f.auditActions(), QStringList());
            return;
        }
        QCOMPARE(f.rows(mfileRows), (QStringList{"00001|E01|36500|薪資", "00002|E02|41000|獎金", "00003|E03|28750|薪資"}));
        const QStringList audit = written ? QStringList{"override force", "entry-changed"} : QStringList{"entry-changed"};
        QCOMPARE(f.auditActions(), audit);
        QCOMPARE(f.prompts.texts().constLast(), SheetTexts::imported.arg(3).arg("106,250"));
        // The grid shows the amounts imported.
        QCOMPARE(f.w.fileView().DataGrid1->model()->index(1, FileEntryModel::Amount).data(Qt::EditRole).toLongLong(), 41000);
    }

    // 匯出金額表: the sheet the import reads back; one already there is
    // replaced only when the clerk says so.
    void theWindowExportsTheSheet()
    {
        SheetFixture f;
        // The export is triggered twice below and asks for folder and name each time, so both are
        // queued twice.
        f.prompts.folderAnswers << f.folder.path() + "/out" << f.folder.path() + "/out";
        QVERIFY(QDir().mkpath(f.folder.path() + "/out"));
        f.prompts.inputAnswers << QString("client.xlsx") << QString("client.xlsx");
        f.action("actExportSheet")->trigger();
        const QString path = f.folder.path() + "/out/client.xlsx";
        QCOMPARE(f.prompts.texts().constLast(), SheetTexts::exported.arg(path));
        QCOMPARE(AmountSheet::lines(SheetFile::read(path)).size(), 3);

        writeBytes(path, "the client's copy");
        f.prompts.askAnswers << false;
        f.action("actExportSheet")->trigger();
        // The question is the last text shown, so no message of a finished export followed the No.
        QCOMPARE(f.prompts.texts().constLast(), SheetTexts::overwriteSure.arg(path));
        QCOMPARE(f.prompts.shown.constLast().risky, true);
        QCOMPARE(fileBytes(path), QByteArray("the client's copy"));
    }
};

QTEST_MAIN(tst_frmImportAmounts)
#include "tst_frmImportAmounts.moc"
