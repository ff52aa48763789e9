/*
 * Runs the command-line program against a test database and checks what a caller sees: exit code,
 * output, table rows and audit actions. Each test fills its own TransferFixture, and cli() runs a
 * command on that folder under a fixed date. Several tests run a command plainly first, check that
 * the refusal left the data alone, and then repeat it with --force on the same data. In these
 * tests exit code 1 is a rule's refusal, 2 an unusable command line and 3 a failure of the
 * database.
 */
#include "CliRunner.h"
#include "TransferFixture.h"
#include "transfers/texts.h"
#include "db/texts.h"
#include "history/texts.h"
#include "platform/FieldLimits.h"
#include "platform/AnsiText.h"
#include "settings/texts.h"

#include <QDate>
#include <QFile>
#include <QTest>

using namespace TransferTexts;

namespace {
// The date decides the numbers of new files: 2009-10-20 gives 0910200001, and 2009-11-05 gives
// 0911050001. Without a fixed date the expected numbers would change from day to day.
CliResult cli(const TransferFixture& f, const QStringList& args, const QString& date = QStringLiteral("2009-10-20"))
{
    return runCli(f.folder.path(), QStringList{"--date", date} + args);
}
}

class tst_TransferCommands : public QObject {
    Q_OBJECT

private slots:
    // A file whose bank file is written changes only with --force, and the
    // change's audit row follows the override that let it through.
    void writtenFileChangesOnlyWithForce_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("action");
        QTest::newRow("add-entry") << QStringList{"add-entry", "0910200001", "E01", "5", "m"} << "entry-added";
        QTest::newRow("set-entry") << QStringList{"set-entry", "0910200001", "00001", "--amount", "5"}
                                   << "entry-changed";
        QTest::newRow("delete-entry") << QStringList{"delete-entry", "0910200001", "00001"} << "entry-deleted";
        QTest::newRow("delete-file") << QStringList{"delete-file", "0910200001"} << "file-deleted";
    }
    void writtenFileChangesOnlyWithForce()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, action);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        f.folder.addEntry("0910200001", "00002", "E01", 200, "m", "十月");
        // The date given here comes back in the refusal, written as 2009/10/20.
        f.markWritten("0910200001", QDate(2009, 10, 20));
        // The amount is read along with the number, because set-entry leaves the numbers as they
        // are and would otherwise seem to change nothing.
        const QString entries = "SELECT mf_seqno, mf_amt FROM mfile ORDER BY mf_seqno";
        const QStringList before = f.rows(entries);

        const CliResult refused = cli(f, command);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(), ChangeWrittenRefused.arg("2009/10/20"));
        QCOMPARE(f.rows(entries), before);
        // A refused command leaves no audit row, so the two rows expected below both come from the
        // forced run.
        QCOMPARE(f.auditActions(), QStringList());

        QCOMPARE(cli(f, command + QStringList{"--force"}).exitCode, 0);
        QVERIFY(f.rows(entries) != before);
        QCOMPARE(f.auditActions(), (QStringList{"override force", action}));
    }

    // Employees a current file still pays leave the list only with
    // --force, whichever command takes them out, and the override is on
    // record; one whose entry pays nothing goes unasked.
    void employeesStillPaidLeaveOnlyWithForce_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("refusal");  // empty: nothing asked
        QTest::addColumn<QString>("action");
        // The message names the employees and the files, joined by "、". E03 is missing from it
        // because its entry pays 0.
        const QString both = StillPaidRefused.arg("員工 E01、E02", "0910200001、0910200002");
        QTest::newRow("delete-employee") << QStringList{"delete-employee", "E01"}
                                         << StillPaidRefused.arg("員工 E01", "0910200001、0910200002")
                                         << "employee-deleted";
        QTest::newRow("delete-employees") << QStringList{"delete-employees"} << both << "all-employees-deleted";
        // Importing replaces the list, so whoever is not in it leaves. The new list lacks E02
        // alone, hence the refusal names E02 and its one file. "@list" stands in for the path,
        // which is unknown until the fixture exists.
        QTest::newRow("import-employees") << QStringList{"import-employees", "@list"}
                                          << StillPaidRefused.arg("員工 E02", "0910200001") << "employees-imported";
        QTest::newRow("paid nothing") << QStringList{"delete-employee", "E03"} << QString() << "employee-deleted";
    }
    void employeesStillPaidLeaveOnlyWithForce()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, refusal);
        QFETCH(QString, action);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1234567893");
        f.folder.addEmployee("E02", "乙", "1234567893");
        f.folder.addEmployee("E03", "丙", "1234567893");
        f.folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        f.folder.addEntry("0910200001", "00002", "E02", 200, "m", "十月");
        f.folder.addEntry("0910200001", "00003", "E03", 0, "m", "十月");
        // A second file paying E01, so that the refusal has to name both files.
        f.folder.addEntry("0910200002", "00001", "E01", 300, "m", "獎金");
        const QString list = f.folder.file("list.txt");
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The import reads the program's ANSI encoding, not UTF-8, with TAB between the fields and
        // CRLF after a line.
        file.write(AnsiText::encode(u"E01\t甲\t1234567893\r\nE03\t丙\t1234567893\r\n"_qs));
        file.close();
        // Commands without "@list" pass through unchanged.
        command.replaceInStrings("@list", list);
        const QString employees = "SELECT em_id FROM employee ORDER BY em_id";
        const QStringList before = f.rows(employees);

        if (!refusal.isEmpty()) {
            const CliResult refused = cli(f, command);
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.err.trimmed(), refusal);
            QCOMPARE(f.rows(employees), before);
            QCOMPARE(f.auditActions(), QStringList());
            // The same command goes on to the run below, which is thus the forced one where a
            // refusal is expected and the plain one where none is.
            command << "--force";
        }
        const CliResult done = cli(f, command);
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QVERIFY(f.rows(employees) != before);
        // An override is on record only where one was needed; E03 leaves with the action alone.
        QCOMPARE(f.auditActions(), refusal.isEmpty() ? QStringList{action} : (QStringList{"override force", action}));
    }

    // A cut-off of a file whose bank file does not match it (never written,
    // or changed since) needs --force; the override and an automatic backup
    // go with it.
    void cutOffByState_data()
    {
        // One of draft, written or modified; the test body brings the file into that state.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("refusal");  // empty: cut off without --force
        QTest::newRow("draft") << "draft" << CutOffDraftRefused;
        QTest::newRow("written") << "written" << QString();
        QTest::newRow("modified") << "modified" << CutOffModifiedRefused.arg("2009/10/20");
    }
    void cutOffByState()
    {
        QFETCH(QString, state);
        QFETCH(QString, refusal);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 100, "m", "十月");
        if (state != "draft")
            f.markWritten("0910200001", QDate(2009, 10, 20));
        // Only the amount is altered, behind the program's back and after the bank file was marked
        // written. The test sets no state, so the program has to notice the difference.
        if (state == "modified")
            f.folder.exec("UPDATE mfile SET mf_amt = 150");
        // The command prints a line per backup, so the line breaks are the count.
        const auto backups = [&f] { return cli(f, {"backups"}).out.count(u'\n'); };

        const CliResult plain = cli(f, {"cut-off", "0910200001"});
        if (!refusal.isEmpty()) {
            QCOMPARE(plain.exitCode, 1);
            QCOMPARE(plain.err.trimmed(), refusal);
            QCOMPARE(f.rows("SELECT count(*) FROM mfile"), QStringList{"1"});
            QCOMPARE(backups(), 0);  // nothing backed up for a cut-off that did not happen
            // Here --force stands before the file number, while the other tests put it last; both
            // places work.
            QCOMPARE(cli(f, {"cut-off", "--force", "0910200001"}).exitCode, 0);
            QCOMPARE(f.auditActions(), (QStringList{"override force", "cut-off"}));
        } else {
            QCOMPARE(plain.exitCode, 0);
            QCOMPARE(f.auditActions(), QStringList{"cut-off"});
        }
        // History takes the amounts as they are at the cut-off: 150 after the change, not the 100
        // that was there when the file was marked written.
        QCOMPARE(f.rows("SELECT hf_amt FROM hfile"), QStringList{state == "modified" ? "150" : "100"});
        QCOMPARE(backups(), 1);
    }

    // One file's life from creation through cut-off to a copy made from history. The steps build
    // on one another, so a changed amount or date early on changes the numbers expected later.
    void salaryRun()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        // Makes an entry of 0 with the given memo for each employee, 00001 for E01 and 00002 for
        // E02.
        QCOMPARE(cli(f, {"new-file", "十月薪資", "薪資"}).out, "0910200001\n");
        // The comma is dropped, giving 1500, and the straight apostrophe is stored as a curved
        // one, as the listing below shows.
        QCOMPARE(cli(f, {"set-entry", "0910200001", "00001", "--amount", "1,500", "--memo", "it's"}).exitCode, 0);
        // Blanks around the employee number are ignored. 2,147,483,647 is the largest signed
        // 32-bit value, so the total, 1500 + 0 + 2147483647 = 2147485147, needs a wider type.
        QCOMPARE(cli(f, {"add-entry", "0910200001", " E02 ", "2,147,483,647", "獎金"}).out, "00003\n");
        QCOMPARE(cli(f, {"files"}).out, "0910200001\t十月薪資\tdraft\t\n");
        QCOMPARE(cli(f, {"entries", "0910200001"}).out,
                 "00001\tE01\t甲\t1111111111\t1500\tit’s\n"
                 "00002\tE02\t乙\t2222222222\t0\t薪資\n"
                 "00003\tE02\t乙\t2222222222\t2147483647\t獎金\n"
                 "total\t2147485147\n");

        // The history file is numbered by the day of the cut-off, 2009-10-21, and not by the
        // number it had as a current file.
        QCOMPARE(cli(f, {"cut-off", "--force", "0910200001"}, "2009-10-21").out, "0910210001\n");
        QCOMPARE(cli(f, {"files"}).out, "");
        QCOMPARE(cli(f, {"history-files"}).out, "0910210001\t2009-10-21\t十月薪資\tdraft\t\n");

        f.folder.addEmployee("E’9", "丙", "3333333333");
        // The stored number has the curved apostrophe and the command a straight one; both must
        // come to the same employee.
        QCOMPARE(cli(f, {"delete-employee", "E'9"}).exitCode, 0);
        // Goes without --force although E02 was paid, because the paying file is history by now
        // and no current file is left.
        QCOMPARE(cli(f, {"delete-employee", "E02"}).exitCode, 0);
        // E02 has just left the list, so its two entries are not copied and only E01's 1500
        // remains.
        QCOMPARE(cli(f, {"copy-file", "0910210001", "--history", "--desc", "十一月"}, "2009-11-05").out,
                 "0911050001\n");
        QCOMPARE(cli(f, {"entries", "0911050001"}).out, "00001\tE01\t甲\t1111111111\t1500\tit’s\ntotal\t1500\n");
        // Nothing paid: the file goes without history.
        QCOMPARE(cli(f, {"add-entry", "0911050001", "E01", "0", "m"}).out, "00002\n");
        // Removes the only entry that pays, leaving 00002 with 0. The cut-off then prints "-"
        // where the history file's number would be.
        QCOMPARE(cli(f, {"delete-entry", "0911050001", "00001"}).exitCode, 0);
        QCOMPARE(cli(f, {"cut-off", "--force", "0911050001"}).out, "-\n");
        QCOMPARE(cli(f, {"files"}).out, "");
    }

    // What failed, that nothing changed, then the engine's own words.
    void engineRefusalIsToldInTheProgramsLanguage()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEmployee("E02", "乙", "2222222222");
        // Makes the database refuse E02's row while E01's could go in. The count of 0 at the end
        // shows that no half-made file stays behind.
        f.folder.refuse("INSERT ON mfile", "database or disk is full", "NEW.mf_id = 'E02'");
        const CliResult run = cli(f, {"new-file", "十月", "薪資"});
        QCOMPARE(run.exitCode, 3);  // the system failed, no rule refused
        QVERIFY2(run.err.startsWith(DbTexts::writeFailed + "\n"), qPrintable(run.err));
        QVERIFY(run.err.contains("database or disk is full"));
        QCOMPARE(f.rows("SELECT count(*) FROM mfile"), QStringList{"0"});
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        using namespace TransferTexts;
        QTest::newRow("entry for no file") << QStringList{"add-entry", "0910209999", "E01", "1", "m"} << 1
                                           << NoSuchFile;
        // Amount and memo are both empty, so the message tells which of them is checked first.
        QTest::newRow("memo before amount") << QStringList{"add-entry", "0910200001", "E01", "", ""} << 1
                                            << EnterMemo;
        QTest::newRow("bad amount") << QStringList{"add-entry", "0910200001", "E01", "12a", "m"} << 1 << BadAmount;
        QTest::newRow("bad grid amount") << QStringList{"set-entry", "0910200001", "00001", "--amount", "1.5"}
                                         << 1 << BadAmount;
        QTest::newRow("blank description") << QStringList{"new-file", " ", "m"} << 1 << DescriptionBlank;
        QTest::newRow("copy keeping memos, blank description")
            << QStringList{"copy-file", "0910200001", "--desc", " "} << 1 << DescriptionBlank;
        QTest::newRow("blank memo") << QStringList{"copy-file", "0910200001", "--desc", "d", "--memo", " "} << 1
                                    << MemoBlank;
        // The history entry belongs to E09, who is not in the employee table, so nothing is left
        // to copy.
        QTest::newRow("history copy without employees")
            << QStringList{"copy-file", "0910010001", "--history", "--desc", "d"} << 1 << CopyFailed;
        QTest::newRow("no such entry") << QStringList{"delete-entry", "0910200001", "00009"} << 1
                                       << NothingToDelete;
        QTest::newRow("no such file") << QStringList{"delete-file", "0910200009"} << 1 << NothingToDelete;
        QTest::newRow("cut-off of no file") << QStringList{"cut-off", "0910200009"} << 1 << NoSuchFile;
        // A missing option is a fault in the command line, hence 2 and not 1.
        QTest::newRow("description missing") << QStringList{"copy-file", "0910200001"} << 2
                                             << "缺少 --desc D";
        const QString missing = NoSuchFileNumbered.arg("0910209999");
        QTest::newRow("entries of no file") << QStringList{"entries", "0910209999"} << 1 << missing;
        QTest::newRow("register of no file")
            << QStringList{"register", "--current", "0910209999", "--pdf", "never.pdf"} << 1 << missing;
        QTest::newRow("register of no history file")
            << QStringList{"register", "--history", "0910209999", "--pdf", "never.pdf"} << 1 << missing;
        // The first file exists; the missing second one is enough to refuse the whole command.
        QTest::newRow("bank file of no file")
            << QStringList{"disk-file", "--current", "0910200001", "0910209999", "--out", "never.txt"} << 1 << missing;
        QTest::newRow("deleting no history file") << QStringList{"delete-history", "0910209999"} << 1 << missing;
        QTest::newRow("nothing to set") << QStringList{"set-entry", "0910200001", "00001"} << 1 << NothingToSet;
        const QString memoBreak = FieldLimits::lineBreakRefused.arg(MemoField);
        QTest::newRow("TAB in a memo") << QStringList{"add-entry", "0910200001", "E01", "1", "a\tb"} << 1 << memoBreak;
        QTest::newRow("line break in a set memo")
            << QStringList{"set-entry", "0910200001", "00001", "--memo", "a\nb"} << 1 << memoBreak;
        QTest::newRow("line break in a description")
            << QStringList{"new-file", "a\r\nb", "m"} << 1 << FieldLimits::lineBreakRefused.arg(DescriptionField);
        // The leading "-" must not make the date look like an option: the code is 1, from the date
        // check, and not 2.
        QTest::newRow("history bound with a sign")
            << QStringList{"history", "-2009/10/1", "2009/10/31"} << 1 << HistoryTexts::EnterCorrectDate;
        // cli() has already put a valid --date in front, so the command line carries two; the
        // later one is the one refused here.
        QTest::newRow("date with dots") << QStringList{"--date", "2009.10.20", "files"} << 2
                                        << "--date 要的是日期 YYYY-MM-DD（或 YYYY/M/D），不是 2009.10.20";
        QTest::newRow("date with a time") << QStringList{"--date", "2009-10-20T10:00", "files"} << 2
                                          << "--date 要的是日期 YYYY-MM-DD（或 YYYY/M/D），不是 2009-10-20T10:00";
        // The message takes the company asked for, 5, and then the number of companies there are,
        // 1.
        QTest::newRow("company beyond the count") << QStringList{"--company", "5", "files"} << 1
                                                  << SettingsTexts::noSuchCompany.arg(5).arg(1);
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        TransferFixture f;
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E01", 100);
        f.folder.addHistory({{.date = "2009-10-01", .fileno = "0910010001", .seqno = "00001", .id = "E09", .amt = 300,
                              .memo = "m", .description = "h"}});
        // Whole rows of the current and the history table, so that a change in whichever column
        // would show.
        const QStringList before = f.rows("SELECT * FROM mfile") + f.rows("SELECT * FROM hfile");
        const CliResult run = cli(f, args);
        QCOMPARE(run.exitCode, code);
        // Only the first line is compared, since further lines may follow the message.
        QCOMPARE(run.err.section(u'\n', 0, 0), message);
        QCOMPARE(f.rows("SELECT * FROM mfile") + f.rows("SELECT * FROM hfile"), before);
    }
};

// Needs no QApplication, as the tests here open no windows.
QTEST_GUILESS_MAIN(tst_TransferCommands)
#include "tst_TransferCommands.moc"
