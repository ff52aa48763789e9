/*
 * Runs DiskFileWriter against a temporary company database and compares the bank file it leaves,
 * byte for byte, with lines built by diskLine. A test adds entries or history rows to the folder,
 * opens a Connection on it, lets the writer work on the chosen file numbers and then looks at both
 * the result and the output folder. The success cases pin down row order, which rows count and
 * which account is paid. The refusal and failure cases check the message, and that the output
 * folder holds just what it held before the call.
 */
#include "DiskFixture.h"
#include "FailureOf.h"
#include "FileSizeLimit.h"

#include "db/Connection.h"
#include "output/DiskFileWriter.h"
#include "output/diskTexts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/fileTexts.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// kFileA sorts before kFileB. Tests that pass {kFileB, kFileA} rely on this to show that the
// output follows the file number and not the order of choice.
const QString kFileA = QStringLiteral("0910200001");
const QString kFileB = QStringLiteral("0910200002");

} // namespace

class tst_DiskFileWriter : public QObject {
    Q_OBJECT

private:
    // Both are owned here as raw pointers: init() creates them and cleanup() deletes them, so
    // target() may be called only between the two.
    TestProgramFolder* folder = nullptr;
    QTemporaryDir* out = nullptr;

    QString target() const { return out->filePath(QStringLiteral("salary")); }

private slots:
    // Qt Test calls this before each test function, so no rows or output files carry over from one
    // test to the next.
    void init()
    {
        folder = new TestProgramFolder;
        out = new QTemporaryDir;
        // Current entries name only the employee id, so these accounts are the ones expected in
        // their bank lines. The history test stores different accounts to tell the two sources
        // apart.
        folder->addEmployee(QStringLiteral("E01"), QStringLiteral("王小明"), QStringLiteral("1234567893"));
        folder->addEmployee(QStringLiteral("E02"), QStringLiteral("李大華"), QStringLiteral("2345678900"));
    }

    // Qt Test calls this after a failed test too. A test's Connection is a local variable, so it
    // is gone before the folder with its database is deleted.
    void cleanup()
    {
        delete out;
        delete folder;
    }

    // File B chosen first still comes second; zero amounts, unchosen files
    // and nothing of one row carries into the next.
    void currentFilesInFileNumberThenEmployeeOrder()
    {
        // Sequence numbers run against the employee ids in both files, so sorting by sequence
        // number would fail the test. Expected are 36500 and 100 from file A, then 200 and 300
        // from file B: four records, total 37100.
        folder->addEntry(kFileB, u"00001"_qs, u"E02"_qs, 300, u"獎金"_qs);
        folder->addEntry(kFileB, u"00002"_qs, u"E01"_qs, 200, QVariant());
        folder->addEntry(kFileA, u"00001"_qs, u"E02"_qs, 100, u"加班"_qs);
        folder->addEntry(kFileA, u"00002"_qs, u"E02"_qs, 0, u"零"_qs);
        folder->addEntry(kFileA, u"00003"_qs, u"E01"_qs, 36500, u"十月薪資"_qs);
        folder->addEntry(u"0910200003"_qs, u"00001"_qs, u"E01"_qs, 999, QVariant());

        Connection conn(folder->strConn());
        const DiskFileResult planned = DiskFileWriter(conn.db()).compose(DiskFileSource::Current, {kFileB, kFileA});
        // compose() must leave the output folder empty; this has to be checked before write() puts
        // the file there.
        QCOMPARE(filesIn(out->path()), QStringList());
        const DiskFileResult result = DiskFileWriter(conn.db()).write(DiskFileSource::Current, {kFileB, kFileA},
                                                                      target());
        const QByteArray expected = diskLine("1234567893", "0000036500", AnsiText::encode(u"十月薪資"_qs))
            + diskLine("2345678900", "0000000100", AnsiText::encode(u"加班"_qs)) + diskLine("1234567893", "0000000200", "")
            + diskLine("2345678900", "0000000300", AnsiText::encode(u"獎金"_qs));
        QCOMPARE(fileBytes(target()), expected);
        QCOMPARE(result.records, 4);
        QCOMPARE(result.total, 37100);
        QCOMPARE(result.bytes, expected.size());
        QCOMPARE(result.content, expected);
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
        // What the dialog's control totals show is what was written.
        QCOMPARE(planned.content, expected);
        QCOMPARE(planned.records, result.records);
        QCOMPARE(planned.total, result.total);
    }

    // The account stored at cut-off is paid, not the employee's current one;
    // history files have no amount condition.
    void historyFilesUseTheirStoredAccounts()
    {
        // Rows are added in the reverse of the expected order. The zero amount still gives a line
        // here, so there are 3 records with a total of 10 + 0 + 20 = 30.
        folder->addHistory({{.date = u"2009-10-20"_qs, .fileno = kFileB, .seqno = u"00001"_qs, .id = u"E01"_qs,
                             .acno = u"1111111117"_qs, .amt = 20, .memo = QVariant(), .description = u"十月份薪資"_qs}});
        folder->addHistory({{.date = u"2009-10-20"_qs, .fileno = kFileA, .seqno = u"00002"_qs, .id = u"E02"_qs,
                             .acno = u"2222222224"_qs, .amt = 0, .memo = QVariant(), .description = u"十月份薪資"_qs}});
        folder->addHistory({{.date = u"2009-10-20"_qs, .fileno = kFileA, .seqno = u"00001"_qs, .id = u"E01"_qs,
                             .acno = u"3333333331"_qs, .amt = 10, .memo = u"a"_qs, .description = u"十月份薪資"_qs}});

        Connection conn(folder->strConn());
        const DiskFileResult result = DiskFileWriter(conn.db()).write(DiskFileSource::History, {kFileB, kFileA},
                                                                      target());
        QCOMPARE(fileBytes(target()), diskLine("3333333331", "0000000010", "a")
                                          + diskLine("2222222224", "0000000000", "")
                                          + diskLine("1111111117", "0000000020", ""));
        QCOMPARE(result.records, 3);
        QCOMPARE(result.total, 30);
    }

    void emptyChoiceIsRefusedAndWritesNothing()
    {
        // With an entry present, the refusal for current files comes from the empty choice and not
        // from an empty table.
        folder->addEntry(kFileA, u"00001"_qs, u"E01"_qs, 100, QVariant());
        Connection conn(folder->strConn());
        for (const DiskFileSource source : {DiskFileSource::Current, DiskFileSource::History}) {
            QCOMPARE(failureOf([&] { DiskFileWriter(conn.db()).write(source, {}, target()); }),
                     DiskTexts::kNoFileSelected);
        }
        QCOMPARE(filesIn(out->path()), QStringList());
    }

    // A refused entry anywhere in the choice stops the whole file: the old
    // file stays byte for byte and nothing else is left in the folder.
    void refusedEntryLeavesTheOldFile()
    {
        // The good entry sorts before the refused one, so a writer that wrote line by line
        // straight to the target would already have damaged the old file.
        folder->addEntry(kFileA, u"00001"_qs, u"E01"_qs, 100, QVariant());
        folder->addEntry(kFileB, u"00001"_qs, u"E02"_qs, -500, QVariant());
        writeBytes(target(), "old file\r\n");

        Connection conn(folder->strConn());
        QCOMPARE(failureOf([&] { DiskFileWriter(conn.db()).write(DiskFileSource::Current, {kFileA, kFileB}, target()); }),
                 DiskTexts::kAmountRefused.arg(kFileB, u"E02"_qs, u"-500"_qs));
        QCOMPARE(fileBytes(target()), QByteArray("old file\r\n"));
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
    }

    void failureMidWayLeavesTheOldFile()
    {
        for (int i = 1; i <= 5; ++i)
            folder->addEntry(kFileA, u"0000%1"_qs.arg(i), u"E01"_qs, i, QVariant());
        writeBytes(target(), "old file\r\n");

        Connection conn(folder->strConn());
        QString message;
        {
            // The limit falls 7 bytes into the third of five lines, so the failure comes with part
            // of the content already fitting. The inner block ends the limit before the checks,
            // and the message is declared outside to outlive it.
            const FileSizeLimit limit(2 * DiskRecord::kLineBytes + 7);
            message = failureOf([&] { DiskFileWriter(conn.db()).write(DiskFileSource::Current, {kFileA}, target()); });
        }
        QCOMPARE(message, FileTexts::notWritten.arg(target(), QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(fileBytes(target()), QByteArray("old file\r\n"));
        QCOMPARE(filesIn(out->path()), QStringList{u"salary"_qs});
    }

    void fileThatCannotBeCreatedIsReported()
    {
        folder->addEntry(kFileA, u"00001"_qs, u"E01"_qs, 100, QVariant());
        Connection conn(folder->strConn());
        const QString message = failureOf([&] {
            DiskFileWriter(conn.db()).write(DiskFileSource::Current, {kFileA}, out->filePath(u"no/such/salary"_qs));
        });
        QVERIFY(!message.isEmpty());
        QCOMPARE(filesIn(out->path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_DiskFileWriter)
#include "tst_DiskFileWriter.moc"
