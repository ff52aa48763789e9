/*
 * Runs the program's command line on amount sheets and checks what an import prints, writes and
 * refuses. openFile gives a company one open file with three entries at amount 0; a sheet is then
 * written in some form and passed to import-amounts. Success is judged by the entries command,
 * whose output must equal paidEntries, and refusal by exit code 1, the message on standard error
 * and entries equal to those read before. Audit rows are checked where a sheet is refused or
 * forced. The last test exports a sheet first and imports it again.
 */
#include "CliRunner.h"
#include "TransferFixture.h"
#include "platform/AnsiText.h"
#include "sheets/texts.h"
#include "transfers/texts.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <xlsxwriter.h>

namespace {

const QString theFile = QStringLiteral("0910200001");

CliResult cli(const TransferFixture& f, const QStringList& args)
{
    // The date is fixed so that the results do not depend on the day the tests run.
    return runCli(f.folder.path(), QStringList{"--date", "2009-10-20"} + args);
}

// Three employees in one open file, nothing paid yet.
void openFile(TransferFixture& f)
{
    f.folder.addEmployee("E01", "甲", "1111111111");
    f.folder.addEmployee("E02", "乙", "2222222222");
    f.folder.addEmployee("E03", "許功蓋", "3333333333");
    f.folder.addEmployee("E04", "丁", "4444444444");  // in no file
    f.folder.addEntry(theFile, "00001", "E01", 0, "薪資");
    f.folder.addEntry(theFile, "00002", "E02", 0, "薪資");
    f.folder.addEntry(theFile, "00003", "E03", 0, "薪資");
}

// The total is 36500 + 41000 + 28750 = 106250. Only E02's memo differs from what openFile stored:
// a memo in the sheet replaces the entry's, and a blank one leaves 薪資 in place.
const QString paidEntries = QStringLiteral("00001\tE01\t甲\t1111111111\t36500\t薪資\n"
                                           "00002\tE02\t乙\t2222222222\t41000\t獎金\n"
                                           "00003\tE03\t許功蓋\t3333333333\t28750\t薪資\n"
                                           "total\t106250\n");

// The file is closed and flushed when it goes out of scope, so the bytes are on disk before the
// program is run on them. A failed QVERIFY here ends only this helper; the calling test goes on,
// though it is marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The sheet as libxlsxwriter writes it: the columns in another order than
// the program's own, the amounts as numbers, one ID typed as a number cell.
void writeLibxlsxwriterSheet(const QString& path)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "實發金額", nullptr);
    worksheet_write_string(sheet, 0, 1, "摘要", nullptr);
    worksheet_write_string(sheet, 0, 2, "員工編號", nullptr);
    const char* ids[] = {"E01", "E02", "E03"};
    const double amounts[] = {36500, 41000, 28750};
    const char* memos[] = {"", "獎金", ""};
    for (int i = 0; i < 3; ++i) {
        // Row 0 holds the headings, so employee i goes in row i + 1. The ID is in the last column,
        // which works only if the import finds its columns by heading and not by position.
        worksheet_write_number(sheet, lxw_row_t(i + 1), 0, amounts[i], nullptr);
        worksheet_write_string(sheet, lxw_row_t(i + 1), 1, memos[i], nullptr);
        worksheet_write_string(sheet, lxw_row_t(i + 1), 2, ids[i], nullptr);
    }
    // libxlsxwriter puts the file together on close, so nothing can be read at path before this
    // call, which also frees the book and its sheet.
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
}

// The same sheet from another producer (openpyxl: shared strings, numbers
// stored as 36500 and 41000.0).
void writeOpenpyxlSheet(const QString& path)
{
    QProcess python;
    // Debian's own Python, which python3-openpyxl installs into.
    python.start("/usr/bin/python3", {"-c",
                             "import sys, openpyxl\n"
                             "b = openpyxl.Workbook(); s = b.active\n"
                             "s.append(['ID', 'name', 'amount', 'memo'])\n"
                             "s.append(['E01', '甲', 36500, None])\n"
                             "s.append(['E02', '乙', 41000.0, '獎金'])\n"
                             "s.append(['E03', '許功蓋', 28750, ''])\n"
                             "b.save(sys.argv[1])\n",
                             path});
    // This is false when Python does not start as well as when it runs past 60 seconds. A missing
    // openpyxl module shows up in the exit code instead, with Python's own message.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
}

// The quotes keep the comma of 36,500 inside one field. 編號 and 金額 must be accepted as headings
// beside the other wordings these tests use, such as 員工編號, 實發金額, ID and amount.
const QString csvSheet = QStringLiteral("編號,金額,摘要\r\nE01,\"36,500\",\r\nE02,41000,獎金\r\nE03,28750,\r\n");

} // namespace

class tst_AmountSheets : public QObject {
    Q_OBJECT

private slots:
    void everyFormImportsTheSameAmounts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("xlsx by libxlsxwriter") << "libxlsxwriter";
        QTest::newRow("xlsx by openpyxl") << "openpyxl";
        QTest::newRow("UTF-8 CSV with BOM") << "bom";
        QTest::newRow("Big5 CSV") << "big5";
        QTest::newRow("Big5 TAB text") << "big5tab";
    }
    void everyFormImportsTheSameAmounts()
    {
        QFETCH(QString, form);
        TransferFixture f;
        openFile(f);
        // The TAB text is also named sheet.csv, so its separator has to be found from the content
        // and not from the extension.
        const QString sheet = f.folder.file(form == "libxlsxwriter" || form == "openpyxl" ? "sheet.xlsx" : "sheet.csv");
        if (form == "libxlsxwriter")
            writeLibxlsxwriterSheet(sheet);
        else if (form == "openpyxl")
            writeOpenpyxlSheet(sheet);
        else if (form == "bom")
            writeFile(sheet, "\xEF\xBB\xBF" + csvSheet.toUtf8());
        else if (form == "big5")
            writeFile(sheet, AnsiText::encode(csvSheet));
        else
            writeFile(sheet, AnsiText::encode(QStringLiteral("員工編號\t金額\t摘要\r\nE01\t36500\t\r\n"
                                                             "E02\t41000\t獎金\r\nE03\t28750\t\r\n")));
        // The hash is the sum of the account numbers paid, 1111111111 + 2222222222 + 3333333333 =
        // 6666666666; E04's is left out because no entry pays it. The total is typed with a comma
        // and printed without one.
        const CliResult imported = cli(f, {"import-amounts", theFile, sheet, "--count", "3", "--total", "106,250",
                                           "--hash", "6666666666"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        QCOMPARE(imported.out, "count\t3\ntotal\t106250\nhash\t6666666666\n");
        QCOMPARE(cli(f, {"entries", theFile}).out, paidEntries);
    }

    // Every fault of the sheet is named with its line, and none changes the file.
    void refusalsNameEveryLineAndChangeNothing_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("told");
        const QString head = QStringLiteral("ID,amount\n");
        QTest::newRow("unknown employee") << head + "E01,1\nE02,2\nE03,3\nX99,4\n"
                                          << QStringList{SheetTexts::unknownEmployee.arg(5).arg("X99")};
        QTest::newRow("ID twice") << head + "E01,1\nE02,2\nE01,5\nE03,3\n"
                                  << QStringList{SheetTexts::idTwice.arg(4).arg("E01").arg(2)};
        // Three faults in one sheet, and all are expected from one run, so checking must not stop
        // at the first bad line.
        QTest::newRow("not whole, too large, not a number, blank")
            << head + "E01,1.5\nE02,99999999999\nE03,\n"
            << QStringList{u"第 2 行：員工 E01 的金額「1.5」"_qs, u"第 3 行：員工 E02 的金額「99999999999」"_qs,
                           SheetTexts::blankAmount.arg(4).arg("E03")};
        QTest::newRow("employee not in the file") << head + "E01,1\nE02,2\nE03,3\nE04,4\n"
                                                  << QStringList{SheetTexts::notInFile.arg(5).arg("E04")};
        QTest::newRow("file employee missing from the sheet")
            << head + "E01,1\nE03,3\n" << QStringList{SheetTexts::missingFromSheet.arg("00002", "E02", "乙")};
        QTest::newRow("no heading row") << QStringLiteral("E01,1\nE02,2\nE03,3\n")
                                        << QStringList{SheetTexts::noHeading.arg(1)};
        // The sheet has 3 lines and a total of 1 + 2 + 3 = 6, against 4 and 7 typed, so both
        // differences, sheet minus typed, are -1. The hash typed as 1 is shown padded to ten
        // digits.
        QTest::newRow("wrong count, total and hash")
            << head + "E01,1\nE02,2\nE03,3\n"
            << QStringList{SheetTexts::countDiffers.arg(3).arg(4).arg(-1), SheetTexts::totalDiffers.arg("6", "7", "-1"),
                           SheetTexts::hashDiffers.arg("6666666666", "0000000001")};
    }
    void refusalsNameEveryLineAndChangeNothing()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, told);
        TransferFixture f;
        openFile(f);
        const QString before = cli(f, {"entries", theFile}).out;
        writeFile(f.folder.file("sheet.csv"), sheet.toUtf8());
        QStringList args{"import-amounts", theFile, f.folder.file("sheet.csv")};
        // Control figures are passed only for the row whose name starts with "wrong". Renaming
        // that row would drop them, and its sheet, which has no other fault, would then be
        // imported.
        if (QByteArray(QTest::currentDataTag()).startsWith("wrong"))
            args << "--count" << "4" << "--total" << "7" << "--hash" << "1";
        const CliResult refused = cli(f, args);
        QCOMPARE(refused.exitCode, 1);
        for (const QString& text : told)
            QVERIFY2(refused.err.contains(text), qPrintable(refused.err));
        QCOMPARE(cli(f, {"entries", theFile}).out, before);
        QVERIFY(f.rows("select au_id from audit where au_key = ?", {theFile}).isEmpty());
    }

    // A file whose bank file is written takes a sheet only with --force, as
    // any other change of its entries; the override is recorded before it.
    void aWrittenFileTakesASheetOnlyWithForce()
    {
        TransferFixture f;
        openFile(f);
        f.markWritten(theFile, QDate(2009, 10, 20));
        const QString before = cli(f, {"entries", theFile}).out;
        writeFile(f.folder.file("sheet.csv"), csvSheet.toUtf8());
        const QStringList import{"import-amounts", theFile, f.folder.file("sheet.csv")};

        const CliResult refused = cli(f, import);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(), TransferTexts::ChangeWrittenRefused.arg("2009/10/20"));
        QCOMPARE(cli(f, {"entries", theFile}).out, before);
        QCOMPARE(f.auditActions(), QStringList());

        // The arguments are those of the refused run plus --force, so the different outcome is due
        // to that option alone.
        const CliResult forced = cli(f, import + QStringList{"--force"});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QCOMPARE(cli(f, {"entries", theFile}).out, paidEntries);
        QCOMPARE(f.auditActions(), (QStringList{"override force", "entry-changed"}));
    }

    // The client fills in the sheet the program wrote and sends it back.
    void anExportedSheetImportsBackUnchanged()
    {
        TransferFixture f;
        openFile(f);
        // The sequence number alone picks the right entry because the folder holds just this one
        // file.
        f.folder.exec("update mfile set mf_amt = 36500 where mf_seqno = '00001'");
        f.folder.exec("update mfile set mf_amt = 41000, mf_memo = '獎金' where mf_seqno = '00002'");
        f.folder.exec("update mfile set mf_amt = 28750 where mf_seqno = '00003'");
        const QString sheet = f.folder.file("client.xlsx");
        const CliResult exported = cli(f, {"export-sheet", theFile, sheet});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const CliResult imported = cli(f, {"import-amounts", theFile, sheet, "--total", "106250"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        QCOMPARE(cli(f, {"entries", theFile}).out, paidEntries);
        // Refused where no output may go: a file of the program's own.
        QCOMPARE(cli(f, {"export-sheet", theFile, f.folder.file("ravarivo.ini")}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(tst_AmountSheets)
#include "tst_AmountSheets.moc"
