/*
 * Checks what RunReview remarks when a payment run differs from earlier ones, and how the batch
 * tool holds such a run back. payUsualMonths() builds a history that calls for no remark; the
 * tests then change it by SQL, so a remark can be traced to the change made. described() turns the
 * remarks into short lines that fit a test table. One test goes through the command line instead,
 * with its own smaller fixture, and the last checks the wording put together from a list of
 * remarks.
 */
#include "CliRunner.h"
#include "TransferFixture.h"
#include "output/ReviewPercent.h"
#include "output/RunReview.h"
#include "output/reviewTexts.h"

#include <QFile>
#include <QTest>

namespace {

// The third and fourth digits of a run number are its month; payUsualMonths() builds the history
// dates from them.
const QString thisRun = QStringLiteral("2612210001");
const QStringList closedRuns{"2606250001", "2607250001", "2608250001", "2609250001", "2610250001", "2611250001"};

// One employee's usual pay. Employee, history, bank file record and open entry are all filled from
// it, so that they agree until a test changes one of them.
struct Paid {
    QString id;
    QString name;
    QString acno;
    qint64 amount;
};
// The amounts add up to 136,250, which payUsualMonths() also writes as dl_total; change them
// together.
const QList<Paid> usual{{"E01", "甲", "1111111111", 36500},
                        {"E02", "乙", "2222222222", 41000},
                        {"E03", "丙", "3333333333", 28750},
                        {"E04", "丁", "4444444444", 30000}};

// Six closed monthly runs of the usual four, the last of them sent to the
// bank on 2026/11/25, and December's run open with the same amounts.
void payUsualMonths(TransferFixture& f)
{
    for (const Paid& p : usual)
        f.folder.addEmployee(p.id, p.name, p.acno);
    // The sequence starts again at 00001 in each run. For "2606250001" the month digits are 06,
    // which gives the date 2026-06-25.
    for (const QString& run : closedRuns) {
        int seq = 0;
        for (const Paid& p : usual)
            f.folder.addHistory({{"2026-" + run.mid(2, 2) + "-25", run, QString::number(++seq).rightJustified(5, '0'),
                                  p.id, p.name, p.acno, p.amount, "薪資", "薪資"}});
    }
    // Only the last closed run gets a log row. Its dl_id of 1 is what the records below refer to
    // in dr_log, and 4 and 136250 match their count and sum.
    f.folder.exec("INSERT INTO diskfile_log (dl_id, dl_written, dl_mode, dl_filenos, dl_target, dl_records, dl_total, "
                  "dl_sha256, dl_copy) VALUES (1, '2026-11-25T10:00:00', 'history', '2611250001', '/x', 4, 136250, "
                  "'', '')");
    for (const Paid& p : usual)
        f.folder.exec("INSERT INTO diskfile_record (dr_log, dr_acno, dr_amt) VALUES (1, ?, ?)", {p.acno, p.amount});
    int seq = 0;
    for (const Paid& p : usual)
        f.folder.addEntry(thisRun, QString::number(++seq).rightJustified(5, '0'), p.id, p.amount, "薪資");
}

QStringList described(const QList<ReviewRemark>& remarks)
{
    // Indexed by the number of ReviewRemark::Kind, so the names must stay in the order of that
    // enumeration.
    static const QStringList kinds{"new", "gone", "account", "amount", "median", "total"};
    QStringList lines;
    // Empty fields keep their separating blank. That is why the expected lines have two blanks
    // after a new employee's ID or after "total", and one at the end for an employee who is gone.
    for (const ReviewRemark& r : remarks)
        lines << kinds.at(int(r.kind)) + ' ' + r.id + ' ' + r.before + ' ' + r.now;
    return lines;
}

} // namespace

class tst_RunReview : public QObject {
    Q_OBJECT

private slots:
    // Each kind of remark on the fixture that shows it, and only there.
    void eachRemarkFiresOnItsOwnFixture_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("remarks");
        // The baseline for the rows that follow: without a change there is no remark at all.
        QTest::newRow("unchanged monthly run") << QStringList{} << QStringList{};
        // The new entry also lifts the total from 136,250 to 166,250, about 22%, which is not yet
        // enough for a remark on the total.
        QTest::newRow("new employee")
            << QStringList{"INSERT INTO employee VALUES ('E05', '戊', '5555555555')",
                           "INSERT INTO mfile VALUES ('00005', 'E05', 30000, 'm', '2612210001', 'd')"}
            << QStringList{"new E05  30,000"};
        QTest::newRow("employee gone") << QStringList{"DELETE FROM mfile WHERE mf_id = 'E03'"}
                                       << QStringList{"gone E03 28,750 "};
        // E02 is reported neither as gone nor as new, so the runs are matched by employee ID and
        // not by account.
        QTest::newRow("account changed") << QStringList{"UPDATE employee SET em_acno = '2222222229' WHERE em_id = 'E02'"}
                                         << QStringList{"account E02 2222222222 2222222229"};
        // From 36,500 to 54,750 is exactly 50% more. It is less than three times the usual amount,
        // so no "median" remark joins it.
        QTest::newRow("amount half again") << QStringList{"UPDATE mfile SET mf_amt = 54750 WHERE mf_id = 'E01'"}
                                           << QStringList{"amount E01 36,500 54,750"};
        // Only the last run paid E04 100,000, so 95,000 is close to it, but the median of the six
        // runs is still 30,000 and three times that is 90,000. The log and its record are raised
        // as well (136,250 + 70,000 = 206,250), so that neither the amount nor the total stands
        // out.
        QTest::newRow("three times the usual, near the last")
            << QStringList{"UPDATE hfile SET hf_amt = 100000 WHERE hf_id = 'E04' AND hf_fileno = '2611250001'",
                           "UPDATE diskfile_record SET dr_amt = 100000 WHERE dr_acno = '4444444444'",
                           "UPDATE diskfile_log SET dl_total = 206250",
                           "UPDATE mfile SET mf_amt = 95000 WHERE mf_id = 'E04'"}
            << QStringList{"median E04 30,000 95,000"};
        // The same new employee with 100,000 instead of 30,000: the total rises by about 73%, and
        // now it is remarked too.
        QTest::newRow("total far from the last")
            << QStringList{"INSERT INTO employee VALUES ('E05', '戊', '5555555555')",
                           "INSERT INTO mfile VALUES ('00005', 'E05', 100000, 'm', '2612210001', 'd')"}
            << QStringList{"new E05  100,000", "total  136,250 236,250"};
    }
    void eachRemarkFiresOnItsOwnFixture()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, remarks);
        TransferFixture f;
        payUsualMonths(f);
        for (const QString& change : changes)
            f.folder.exec(change);
        // Summed after the changes, so the total handed over always belongs to the entries being
        // reviewed.
        const qint64 total = f.rows("SELECT sum(mf_amt) FROM mfile").first().toLongLong();
        QCOMPARE(described(RunReview(f.connection.db()).remarks(DiskFileSource::Current, {thisRun}, total)), remarks);
    }

    void theCompanysPercentDecidesWhatDiffersTooMuch()
    {
        TransferFixture f;
        payUsualMonths(f);
        f.folder.exec("UPDATE mfile SET mf_amt = 45000 WHERE mf_id = 'E01'");  // +23%
        // The same object is used before and after the percentage is set, so the new value has to
        // take effect without building another RunReview.
        const RunReview review(f.connection.db());
        // 45,000 is about 23% above 36,500, which passes until the limit is lowered to 20 below.
        // The total, 136,250 + 8,500 = 144,750, is only some 6% up and stays out of it both times.
        QVERIFY(review.remarks(DiskFileSource::Current, {thisRun}, 144750).isEmpty());
        ReviewPercent::set(f.connection.db(), 20);
        QCOMPARE(described(review.remarks(DiskFileSource::Current, {thisRun}, 144750)),
                 QStringList{"amount E01 36,500 45,000"});
    }

    void aCompanyWithoutEarlierBankFileHasNothingToCompare()
    {
        TransferFixture f;
        // There is no history and no diskfile_log row here, so even a first run full of unknown
        // employees gives no remarks.
        f.folder.addEmployee("E01", "甲", "1111111111");
        f.folder.addEntry(thisRun, "00001", "E01", 36500);
        QVERIFY(RunReview(f.connection.db()).remarks(DiskFileSource::Current, {thisRun}, 36500).isEmpty());
    }

    // Through the batch tool: the remarks on stderr and nothing written until
    // the clerk says he has looked (--reviewed); a run with nothing to remark
    // asks nothing more.
    void theBatchToolNeedsReviewedWhenThereIsSomethingToRemark()
    {
        TransferFixture f;
        f.folder.addEmployee("E01", "王小明", "1234567893");
        f.folder.addEmployee("E02", "李大華", "2345678900");
        f.folder.addHistory({{"2026-11-25", "2611250001", "00001", "E01", "王小明", "1234567893", 36500, "薪資", "薪資"},
                             {"2026-11-25", "2611250001", "00002", "E02", "李大華", "2345678900", 41000, "薪資", "薪資"}});
        f.folder.exec("INSERT INTO diskfile_log (dl_id, dl_written, dl_mode, dl_filenos, dl_target, dl_records, "
                      "dl_total, dl_sha256, dl_copy) VALUES (1, '2026-11-25T10:00:00', 'history', '2611250001', "
                      "'/x', 2, 77500, '', '')");
        f.folder.exec("INSERT INTO diskfile_record (dr_log, dr_acno, dr_amt) VALUES (1, '1234567893', 36500), "
                      "(1, '2345678900', 41000)");
        f.folder.addEntry(thisRun, "00001", "E01", 54750, "薪資");
        f.folder.addEntry(thisRun, "00002", "E02", 41000, "薪資");
        // Kept as a list so that the second run differs from the first by --reviewed alone.
        const QStringList write{"--date", "2026-12-21", "disk-file", "--current", thisRun, "--out",
                                f.folder.file("salary")};
        const CliResult refused = runCli(f.folder.path(), write);
        QCOMPARE(refused.exitCode, 1);
        // E01 goes from 36,500 to 54,750, half as much again, while E02 is unchanged, hence a
        // count of 1.
        QVERIFY2(refused.err.contains(ReviewTexts::kAmountsChanged.arg(1) + "\n　E01 王小明　36,500 → 54,750"),
                 qPrintable(refused.err));
        QVERIFY(refused.err.contains("--reviewed"));
        // Must be checked before the second run, which writes this very file.
        QVERIFY(!QFile::exists(f.folder.file("salary")));
        // This run also becomes the last bank file, which the comparison for January depends on.
        const CliResult reviewed = runCli(f.folder.path(), write + QStringList{"--reviewed"});
        QVERIFY2(reviewed.exitCode == 0, qPrintable(reviewed.err));

        // The next month unchanged: nothing to remark, nothing asked.
        f.folder.addEntry("2701210001", "00001", "E01", 54750, "薪資");
        f.folder.addEntry("2701210001", "00002", "E02", 41000, "薪資");
        // Called without --reviewed. E01's 54,750 passes because it is now compared with December;
        // against November's 36,500 it would be remarked again.
        const CliResult unchanged = runCli(f.folder.path(), {"--date", "2027-01-21", "disk-file", "--current",
                                                             "2701210001", "--out", f.folder.file("january")});
        QVERIFY2(unchanged.exitCode == 0, qPrintable(unchanged.err));
    }

    void theTextGroupsEachKindWithItsCount()
    {
        // Two remarks of one kind followed by one of another, to show that a kind gets a single
        // title with its count. The new employees have no earlier amount, so their lines show just
        // the present one, while a changed amount shows both with an arrow between them.
        const QList<ReviewRemark> remarks{{ReviewRemark::Kind::NewEmployee, "E05", "戊", "", "30,000"},
                                          {ReviewRemark::Kind::NewEmployee, "E06", "己", "", "1,000"},
                                          {ReviewRemark::Kind::AmountChanged, "E01", "甲", "36,500", "54,750"}};
        QCOMPARE(RunReview::text(remarks), ReviewTexts::kHeading + '\n' + ReviewTexts::kNewEmployees.arg(2)
                                               + "\n　E05 戊　30,000\n　E06 己　1,000\n"
                                               + ReviewTexts::kAmountsChanged.arg(1) + "\n　E01 甲　36,500 → 54,750");
    }
};

QTEST_GUILESS_MAIN(tst_RunReview)
#include "tst_RunReview.moc"
