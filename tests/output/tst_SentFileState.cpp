// A salary run through the batch tool against what was already sent: the
// money, not the file number, decides whether a bank file goes out again,
// and a file whose bank file is written changes only when forced.
#include "CliRunner.h"
#include "DiskFixture.h"

#include "output/diskTexts.h"
#include "transfers/texts.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    TestProgramFolder folder;
    QTemporaryDir out;

    Run()
    {
        folder.addEmployee(u"E01"_qs, u"甲"_qs, u"1234567893"_qs);
        folder.addEmployee(u"E02"_qs, u"乙"_qs, u"2222222224"_qs);
    }

    CliResult cli(const QStringList& args, const QString& day = u"2009-10-20"_qs) const
    {
        return runCli(folder.path(), QStringList{u"--date"_qs, day} + args);
    }

    // A new file of both employees with these amounts; its number.
    QString newFile(const QString& description, qint64 first, qint64 second) const
    {
        const QString fileno = cli({u"new-file"_qs, description, u"薪資"_qs}).out.trimmed();
        cli({u"set-entry"_qs, fileno, u"00001"_qs, u"--amount"_qs, QString::number(first)});
        cli({u"set-entry"_qs, fileno, u"00002"_qs, u"--amount"_qs, QString::number(second)});
        return fileno;
    }

    CliResult diskFile(const QString& mode, const QString& fileno, const QString& name,
                       const QStringList& more = {}, const QString& day = u"2009-10-20"_qs) const
    {
        // The review against the last bank file is confirmed: the money decides here.
        return cli(QStringList{u"disk-file"_qs, mode, fileno, u"--out"_qs, out.filePath(name), u"--reviewed"_qs} + more,
                   day);
    }

    // "state\twritten" of the file as files or history-files lists it.
    QString stateOf(const QString& listing, const QString& fileno) const
    {
        for (const QString& line : cli({listing}).out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            if (fields.first() == fileno)
                return fields.mid(fields.size() - 2).join(u'\t');
        }
        return u"gone"_qs;
    }
};

QString refusedAgain(const QString& finding)
{
    return DiskTexts::kAgainRefused.arg(finding);
}

} // namespace

class tst_SentFileState : public QObject {
    Q_OBJECT

private slots:
    // A run cut off, a new run the same day draws the same current number:
    // its bank file goes out unasked. The first run written again from
    // history is a re-send of a run already sent, and so is the second run
    // written again after a change.
    void theMoneyDecidesNotTheFileNumber()
    {
        const Run run;
        const QString first = run.newFile(u"十月薪資"_qs, 36500, 41000);
        QCOMPARE(run.diskFile(u"--current"_qs, first, u"a"_qs).exitCode, 0);
        const QString closed = run.cli({u"cut-off"_qs, first}).out.trimmed();

        const QString second = run.newFile(u"十月獎金"_qs, 5000, 6000);
        QCOMPARE(second, first);
        const CliResult bonus = run.diskFile(u"--current"_qs, second, u"b"_qs);
        QCOMPARE(bonus.err, QString());
        QCOMPARE(bonus.exitCode, 0);

        const CliResult again = run.diskFile(u"--history"_qs, closed, u"c"_qs);
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.err.trimmed(), refusedAgain(DiskTexts::kSameRun.arg(closed, u"2009/10/20"_qs)));
        QVERIFY(!QFileInfo::exists(run.out.filePath(u"c"_qs)));
        QCOMPARE(run.diskFile(u"--history"_qs, closed, u"c"_qs, {u"--again"_qs}).exitCode, 0);
        QCOMPARE(fileBytes(run.out.filePath(u"c"_qs)), fileBytes(run.out.filePath(u"a"_qs)));

        run.cli({u"set-entry"_qs, second, u"00001"_qs, u"--amount"_qs, u"36500"_qs, u"--force"_qs});
        const CliResult changed = run.diskFile(u"--current"_qs, second, u"d"_qs, {}, u"2009-10-21"_qs);
        QCOMPARE(changed.exitCode, 1);
        QCOMPARE(changed.err.trimmed(), refusedAgain(DiskTexts::kSameRun.arg(second, u"2009/10/20"_qs)));
    }

    // draft → written → a change refused, then forced (modified, not asked
    // again) → written again on another day → cut off, the state kept.
    void aFileFromDraftToHistory()
    {
        const Run run;
        const QString fileno = run.newFile(u"十月薪資"_qs, 36500, 41000);
        const QString refused = TransferTexts::ChangeWrittenRefused.arg(u"2009/10/20"_qs);
        struct Step {
            const char* what;
            QStringList args;
            QString day;
            QString err;  // empty: succeeds
            QString state;
        };
        const QString out = run.out.filePath(u"salary"_qs);
        const QList<Step> steps{
            {"a new file", {u"entries"_qs, fileno}, u"2009-10-20"_qs, {}, u"draft\t"_qs},
            {"written", {u"disk-file"_qs, u"--current"_qs, fileno, u"--out"_qs, out}, u"2009-10-20"_qs, {},
             u"written\t2009-10-20"_qs},
            {"edit", {u"set-entry"_qs, fileno, u"00001"_qs, u"--amount"_qs, u"1"_qs}, u"2009-10-20"_qs, refused,
             u"written\t2009-10-20"_qs},
            {"add", {u"add-entry"_qs, fileno, u"E01"_qs, u"1"_qs, u"m"_qs}, u"2009-10-20"_qs, refused,
             u"written\t2009-10-20"_qs},
            {"delete an entry", {u"delete-entry"_qs, fileno, u"00002"_qs}, u"2009-10-20"_qs, refused,
             u"written\t2009-10-20"_qs},
            {"delete the file", {u"delete-file"_qs, fileno}, u"2009-10-20"_qs, refused, u"written\t2009-10-20"_qs},
            {"edit forced", {u"set-entry"_qs, fileno, u"00001"_qs, u"--amount"_qs, u"1"_qs, u"--force"_qs},
             u"2009-10-20"_qs, {}, u"modified\t2009-10-20"_qs},
            {"modified edits freely", {u"add-entry"_qs, fileno, u"E01"_qs, u"2"_qs, u"m"_qs}, u"2009-10-20"_qs, {},
             u"modified\t2009-10-20"_qs},
            {"written again", {u"disk-file"_qs, u"--current"_qs, fileno, u"--out"_qs, out, u"--overwrite"_qs,
                               u"--again"_qs, u"--reviewed"_qs}, u"2009-10-21"_qs, {}, u"written\t2009-10-21"_qs},
        };
        for (const Step& step : steps) {
            const CliResult result = run.cli(step.args, step.day);
            QVERIFY2(result.err.trimmed() == step.err, qPrintable(QString::fromUtf8(step.what) + u": "_qs + result.err));
            QCOMPARE(result.exitCode, step.err.isEmpty() ? 0 : 1);
            QVERIFY2(run.stateOf(u"files"_qs, fileno) == step.state, step.what);
        }
        QCOMPARE(run.cli({u"entries"_qs, fileno}).out.count(u'\n'), 4);  // three entries and the total

        const QString closed = run.cli({u"cut-off"_qs, fileno}, u"2009-10-22"_qs).out.trimmed();
        QCOMPARE(run.stateOf(u"files"_qs, fileno), u"gone"_qs);
        QCOMPARE(run.stateOf(u"history-files"_qs, closed), u"written\t2009-10-21"_qs);

        // The number drawn again is a draft; deleting its last entry forgets it.
        const QString next = run.newFile(u"十一月"_qs, 1, 2);
        QCOMPARE(next, fileno);
        QCOMPARE(run.stateOf(u"files"_qs, next), u"draft\t"_qs);
    }
};

QTEST_GUILESS_MAIN(tst_SentFileState)
#include "tst_SentFileState.moc"
