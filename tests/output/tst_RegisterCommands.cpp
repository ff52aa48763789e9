/*
 * Runs the batch tool's register command on a test folder and checks its exit code, both output
 * streams and the PDF it leaves. The first test keeps different entries under one file number in
 * the current and the history tables, so the printed summary shows which of them the mode has
 * read. The second passes arguments the command must turn down and checks that no PDF appears.
 */
#include "CliRunner.h"
#include "DiskFixture.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_RegisterCommands : public QObject {
    Q_OBJECT

private slots:
    void writesTheRegisterAsPdf_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("summary");
        // The entry of 0 is left out, which leaves two lines and two persons: 1,198,067 + 36,500 =
        // 1,234,567.
        QTest::newRow("current") << u"--current"_s << u"lines\t2\npersons\t2\ntotal\t$1,234,567\npages\t1\n"_s;
        // The same file number holds a single entry of 500 in the history.
        QTest::newRow("history") << u"--history"_s << u"lines\t1\npersons\t1\ntotal\t$500\npages\t1\n"_s;
    }
    void writesTheRegisterAsPdf()
    {
        QFETCH(QString, mode);
        QFETCH(QString, summary);
        TestProgramFolder folder;
        folder.addEmployee(u"E01"_s, u"陳大華"_s, u"1234567890"_s);
        folder.addEmployee(u"E02"_s, u"林美麗"_s, u"9876543210"_s);
        folder.addEmployee(u"E03"_s, u"王小明"_s, u"0012345678"_s);
        folder.addEntry(u"0910200001"_s, u"00001"_s, u"E01"_s, 1198067, QVariant());
        folder.addEntry(u"0910200001"_s, u"00002"_s, u"E02"_s, 0, QVariant());
        folder.addEntry(u"0910200001"_s, u"00003"_s, u"E03"_s, 36500, QVariant());
        folder.addHistory({{.date = u"2009-10-20"_s, .fileno = u"0910200001"_s, .seqno = u"00001"_s, .id = u"E01"_s,
                            .acno = u"1234567890"_s, .amt = 500, .memo = QVariant(), .description = u"十月份薪資"_s}});

        const CliResult run = runCli(folder.path(), {u"register"_s, mode, u"0910200001"_s, u"--pdf"_s, folder.file(u"清冊.pdf"_s)});

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, summary);
        QVERIFY(folder.readBytes(u"清冊.pdf"_s).startsWith("%PDF"));
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Code 2 stands for a command line that does not fit together, as in this row and the next
        // three; code 1 for one that is complete but cannot be carried out.
        QTest::newRow("no mode") << QStringList{u"0910200001"_s, u"--pdf"_s, u"out.pdf"_s} << 2;
        QTest::newRow("both modes") << QStringList{u"--current"_s, u"--history"_s, u"0910200001"_s, u"--pdf"_s, u"out.pdf"_s} << 2;
        QTest::newRow("no pdf") << QStringList{u"--current"_s, u"0910200001"_s} << 2;
        QTest::newRow("no key") << QStringList{u"--current"_s, u"--pdf"_s, u"out.pdf"_s} << 2;
        // The folder "nowhere" is never created, so the arguments are in order and only the
        // writing fails.
        QTest::newRow("missing folder") << QStringList{u"--current"_s, u"0910200001"_s, u"--pdf"_s, u"nowhere/out.pdf"_s} << 1;
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        TestProgramFolder folder;
        // Moves the PDF paths into the test folder, so that the check at the end looks where the
        // tool would have written.
        for (QString& arg : args) {
            if (arg.endsWith(u".pdf"_s))
                arg = folder.file(arg);
        }

        const CliResult run = runCli(folder.path(), QStringList{u"register"_s} + args);

        QCOMPARE(run.exitCode, code);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(folder.file(u"out.pdf"_s)));
    }
};

QTEST_GUILESS_MAIN(tst_RegisterCommands)
#include "tst_RegisterCommands.moc"
