/*
 * Drives the history commands of the batch tool and checks the exit code, the printed text and the
 * rows left in hfile. Before each test init makes a new folder with the sample entries, and cli
 * points the tool at that folder. Since the tool runs as its own process, a test learns of its
 * work only through the returned output and the database left behind.
 */
#include "CliRunner.h"
#include "HistoryFixture.h"

#include "history/texts.h"

#include <QTest>

// The batch tool's history commands, run as a separate process.
class tst_HistoryCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> folder;

    CliResult cli(const QStringList& args) { return runCli(folder->path(), args); }

private slots:
    void init()
    {
        folder = std::make_unique<TestProgramFolder>();
        folder->addHistory(sampleHistory());
    }

    void listsSummariesAndRangeTotal()
    {
        // The same day in two spellings, unpadded with slashes and ISO with dashes, must serve as
        // both ends of a one-day range.
        const CliResult run = cli({"history", "2009/10/5", "2009-10-05"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("2009-10-05\t0910050001\t獎金\t2000000000\n"
                                         "2009-10-05\t0910050002\t獎金\t2000000000\n"
                                         "total\t4000000000\n"));
    }

    void refusesEmptyRangeAndBadDates_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("start after end") << QStringList{"history", "2009/11/2", "2009/10/1"} << HistoryTexts::NoData;
        QTest::newRow("unknown file") << QStringList{"history-entries", "0101010001"} << HistoryTexts::NoData;
        QTest::newRow("bad date") << QStringList{"history", "2009/13/1", "2009/12/1"} << HistoryTexts::EnterCorrectDate;
        QTest::newRow("bad range to delete")
            << QStringList{"delete-history", "--range", "2009/10/1", "2009/2/30"} << HistoryTexts::EnterCorrectDate;
    }
    void refusesEmptyRangeAndBadDates()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliResult run = cli(args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.trimmed(), message);
        QCOMPARE(run.out, QString());
        // A refusal, that of a deletion included, leaves all seven sample rows in place.
        QCOMPARE(historyRowCount(*folder), 7);
    }

    void listsEntriesById()
    {
        const CliResult run = cli({"history-entries", "0910010001"});
        QCOMPARE(run.exitCode, 0);
        // E003 was inserted before E001, so this order shows that the entries are sorted by id.
        QCOMPARE(run.out, QStringLiteral("E001\t張三\t0000000027\t100\t十月\n"
                                         "E003\t王五\t0000000019\t300\t十月\n"));
    }

    void deletesOneFileOrARange()
    {
        CliResult run = cli({"delete-history", "0910010001"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("2\n"));
        run = cli({"delete-history", "--range", "2009/10/5", "2009/10/20"});
        QCOMPARE(run.exitCode, 0);
        // One row for each of the two files of the 5th and two for the file of the 20th; 7 - 2 - 4
        // leaves one.
        QCOMPARE(run.out, QStringLiteral("4\n"));
        QCOMPARE(historyRowCount(*folder), 1);
        QCOMPARE(historyRowCount(*folder, QStringLiteral("hf_fileno='0911020001'")), 1);
    }
};

QTEST_GUILESS_MAIN(tst_HistoryCommands)
#include "tst_HistoryCommands.moc"
