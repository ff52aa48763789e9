#include "CliRunner.h"
#include "DiskFixture.h"
#include "FailureOf.h"

#include "db/Connection.h"
#include "db/Engine.h"
#include "db/ConnectionString.h"
#include "db/EngineFailure.h"
#include "db/Sql.h"
#include "db/texts.h"
#include "output/DiskFileKeeper.h"
#include "output/ResendRule.h"
#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime kMorning(QDate(2009, 10, 20), QTime(9, 30, 15));

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList tablesOf(const QString& strConn)
{
    Connection connection(strConn);
    return Engine::tableNames(connection.db());
}

QMap<QString, QByteArray> databaseBytes(const TestProgramFolder& folder)
{
    QMap<QString, QByteArray> bytes;
    for (const QString& name : QDir(folder.path()).entryList({u"*.mdb"_qs}, QDir::Files))
        bytes[name] = folder.readBytes(name);
    return bytes;
}

// The resend rule's finding on these bytes for a new run, on the clock's day.
std::optional<QString> newRunFinding(const QSqlDatabase& db, const Clock& at, const QByteArray& bytes)
{
    const QString sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return ResendRule(db, at, ResendRule::kDefaultDays)
        .finding(DiskFileSource::Current, {u"0910990001"_qs}, sha256, sentRecordsOf(bytes));
}

DiskFileResult resultOf(int records, qint64 total, const QByteArray& bytes)
{
    return DiskFileResult{records, total, bytes.size(), bytes};
}

// A file of the company that gives these records (account, amount; no
// memo): a write checks that the chosen files still give what it writes.
void addFile(const TestProgramFolder& folder, DiskFileSource source, const QString& fileno,
             const QList<std::pair<QString, qint64>>& records)
{
    for (int i = 0; i < records.size(); ++i) {
        const QString seqno = QString::number(i + 1).rightJustified(5, u'0');
        const QString id = fileno + seqno;
        if (source == DiskFileSource::Current) {
            folder.addEmployee(id, u"名"_qs, records.at(i).first);
            folder.addEntry(fileno, seqno, id, records.at(i).second, QString());
        } else {
            folder.addHistory({{u"2009-10-20"_qs, fileno, seqno, id, u"名"_qs, records.at(i).first,
                                records.at(i).second, QString(), u"d"_qs}});
        }
    }
}

} // namespace

class tst_DiskFileLog : public QObject {
    Q_OBJECT

private slots:
    // A company file of an older version gets the current tables at its
    // first opening, whichever program opens it, every row kept and the
    // summary of closed files built from its entries; init lists what its
    // own openings added.
    void anOlderDatabaseIsBroughtUpToDateOnceWhenOpened()
    {
        TestProgramFolder folder({u"甲"_qs, u"乙"_qs});
        folder.addHistory({{u"2009-10-20"_qs, u"0910200001"_qs, u"00001"_qs, u"E01"_qs, u"名"_qs, u"1234567893"_qs,
                            36500, QString(), u"d"_qs}},
                          1);
        const QString content = folder.databaseContent(u"ravarivo1.mdb"_qs);
        const QStringList current = tablesOf(folder.strConn(1));
        // On a server the companies' schemas alone; init names them by schema.
        QStringList strConns{folder.strConn(0), folder.strConn(1)};
        if (!folder.onServer())
            strConns.prepend(ConnectionString::build(folder.path(), u"template.mdb"_qs));
        QStringList databases;
        for (const QString& strConn : strConns) {
            Connection connection(strConn);
            databases << Engine::companyName(connection.db());
        }
        for (const QString& strConn : strConns) {
            Connection connection(strConn);
            Sql::exec(connection.db(), u"DROP TABLE diskfile_log"_qs);
            Sql::exec(connection.db(), u"DROP TABLE hfile_summary"_qs);
            Sql::exec(connection.db(), u"DROP TABLE diskfile_record"_qs);
            Sql::exec(connection.db(), u"DROP TABLE file_state"_qs);
            Sql::exec(connection.db(), u"DROP TABLE audit"_qs);
            Sql::exec(connection.db(), u"DROP TABLE company_option"_qs);
            Sql::exec(connection.db(), u"DROP TABLE file_release"_qs);
        }
        QCOMPARE(tablesOf(folder.strConn(1)), current);
        // Every row of the tables it kept, the closed files' summary built again.
        QStringList kept = content.split(u'\n');
        kept.removeIf([](const QString& line) { return line.startsWith(u"company_option\t"_qs); });
        const QString upToDate = kept.join(u'\n');
        QCOMPARE(folder.databaseContent(u"ravarivo1.mdb"_qs), upToDate);

        const CliResult first = runCli(folder.path(), {u"init"_qs});
        QCOMPARE(first.err, QString());
        QCOMPARE(first.exitCode, 0);
        QString added = u"vesk.html\n"_qs;  // the help page beside the tool, laid out too
        for (const QString& database : databases.first(databases.size() - 1)) {
            for (const QString& table : {u"diskfile_log"_qs, u"hfile_summary"_qs, u"diskfile_record"_qs,
                                         u"file_state"_qs, u"company_option"_qs, u"audit"_qs, u"file_release"_qs})
                added += database + u'\t' + table + u'\n';
        }
        QCOMPARE(first.out, added);
        for (const QString& strConn : strConns)
            QCOMPARE(tablesOf(strConn), current);

        // An opening of a file that is up to date writes nothing.
        const auto before = databaseBytes(folder);
        const CliResult second = runCli(folder.path(), {u"init"_qs});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, QString());
        QCOMPARE(databaseBytes(folder), before);
        QCOMPARE(folder.databaseContent(u"ravarivo1.mdb"_qs), upToDate);
    }

    void keepsTheCopyAndTheRecordOfEachWrite()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        const FixedClock clock(kMorning);
        const DiskFileKeeper keeper(connection.db(), folder.strConn(), folder.path(), clock);
        const QByteArray first = diskLine("1234567893", "0000036500", "");
        const QByteArray second = first + first;
        QVERIFY(!newRunFinding(connection.db(), clock, first));

        const QTemporaryDir a, b;
        for (const QString& fileno : {u"0910200001"_qs, u"0910200002"_qs})
            addFile(folder, DiskFileSource::Current, fileno, {{u"1234567893"_qs, 36500}});
        keeper.write(DiskFileSource::Current, {u"0910200001"_qs}, a.filePath(u"salary"_qs), resultOf(1, 36500, first));
        keeper.write(DiskFileSource::Current, {u"0910200002"_qs, u"0910200001"_qs}, b.filePath(u"salary"_qs),
                     resultOf(2, 73000, second));
        QCOMPARE(fileBytes(b.filePath(u"salary"_qs)), second);

        const QList<DiskFileLogEntry> log = DiskFileLog(connection.db()).newestFirst();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).filenos, QStringList({u"0910200002"_qs, u"0910200001"_qs}));
        QCOMPARE(log.at(0).target, b.filePath(u"salary"_qs));
        QCOMPARE(log.at(0).records, 2);
        QCOMPARE(log.at(0).total, 73000);
        QCOMPARE(log.at(0).written, kMorning);
        QCOMPARE(log.at(0).source, DiskFileSource::Current);
        // Written in the same second, yet each has a copy of its own bytes.
        const QString sent = keptCopiesFolder(folder);
        QCOMPARE(filesIn(sent), QStringList({u"20091020-093015-salary"_qs, u"20091020-093015.2-salary"_qs}));
        QCOMPARE(log.at(1).copy, sent + u"/20091020-093015-salary"_qs);
        for (const DiskFileLogEntry& entry : log)
            QCOMPARE(sha256(fileBytes(entry.copy)), entry.sha256);
        QCOMPARE(log.at(1).sha256, sha256(first));

        QCOMPARE(sentRecordsOf(second).size(), 2);
        QCOMPARE(sentRecordsOf(second).at(1).account, u"1234567893"_qs);
        QCOMPARE(sentRecordsOf(second).at(1).amount, 36500);
    }

    // For a new run, the same bytes or a record paid again count within the
    // company's resend days (today counted), whatever the file numbers; a
    // record is counted as often as it was paid.
    void findsMoneyPaidBeforeWhateverTheFileNumbers()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        const FixedClock clock(kMorning);
        const DiskFileKeeper keeper(connection.db(), folder.strConn(), folder.path(), clock);
        const QByteArray paid = diskLine("1234567893", "0000036500", "");
        const QByteArray other = diskLine("2222222224", "0000001000", "");
        const QTemporaryDir out;
        addFile(folder, DiskFileSource::Current, u"0910200001"_qs, {{u"1234567893"_qs, 36500}, {u"1234567893"_qs, 36500}});
        addFile(folder, DiskFileSource::History, u"0910270001"_qs, {{u"2222222224"_qs, 1000}});
        keeper.write(DiskFileSource::Current, {u"0910200001"_qs}, out.filePath(u"a"_qs), resultOf(2, 73000, paid + paid));

        const auto finding = [&](const Clock& at, const QByteArray& bytes) {
            return newRunFinding(connection.db(), at, bytes);
        };
        const FixedClock later(kMorning.addDays(ResendRule::kDefaultDays - 1));
        const FixedClock tooLate(kMorning.addDays(ResendRule::kDefaultDays));
        QCOMPARE(finding(clock, paid + paid), DiskTexts::kSameBytes.arg(u"2009/10/20"_qs));
        QCOMPARE(finding(later, paid + paid), DiskTexts::kSameBytes.arg(u"2009/10/20"_qs));
        QVERIFY(!finding(tooLate, paid + paid));
        QCOMPARE(finding(later, other + paid + paid + paid), DiskTexts::kSharedRecords.arg(2).arg(u"2009/10/20"_qs));
        QCOMPARE(finding(clock, paid + other), DiskTexts::kSharedRecords.arg(1).arg(u"2009/10/20"_qs));
        QVERIFY(!finding(tooLate, paid + other));
        // Another amount to the same account, or the amount to another, is new money.
        QVERIFY(!finding(clock, diskLine("1234567893", "0000036501", "") + diskLine("1234567909", "0000036500", "")));

        // A second file written on another day names both days.
        const FixedClock threeDaysOn(kMorning.addDays(3));
        DiskFileKeeper(connection.db(), folder.strConn(), folder.path(), threeDaysOn)
            .write(DiskFileSource::History, {u"0910270001"_qs}, out.filePath(u"b"_qs), resultOf(1, 1000, other));
        QCOMPARE(finding(threeDaysOn, paid + other),
                 DiskTexts::kSharedRecords.arg(2).arg(u"2009/10/20、2009/10/23"_qs));
    }

    // Brought up to date when it is opened, a company file from before the
    // record keeps the record and the copy of what it writes.
    void aCompanyFileFromBeforeTheRecordKeepsItsWrites()
    {
        TestProgramFolder folder;
        folder.exec(u"DROP TABLE diskfile_log"_qs);
        Connection connection(folder.strConn());
        const DiskFileKeeper keeper(connection.db(), folder.strConn(), folder.path(), Clock::system());
        const QByteArray bytes = diskLine("1234567893", "0000036500", "");
        const QTemporaryDir out;
        addFile(folder, DiskFileSource::History, u"0910200001"_qs, {{u"1234567893"_qs, 36500}});
        keeper.write(DiskFileSource::History, {u"0910200001"_qs}, out.filePath(u"salary"_qs), resultOf(1, 36500, bytes));
        QCOMPARE(fileBytes(out.filePath(u"salary"_qs)), bytes);
        QVERIFY(newRunFinding(connection.db(), Clock::system(), bytes));
        QCOMPARE(filesIn(keptCopiesFolder(folder)).size(), 1);
    }

    void aRecordThatCannotBeAddedKeepsNoCopy()
    {
        TestProgramFolder folder;
        folder.execInOne({u"DROP TABLE diskfile_log"_qs, u"CREATE TABLE diskfile_log (dl_id INTEGER)"_qs});
        Connection connection(folder.strConn());
        const DiskFileKeeper keeper(connection.db(), folder.strConn(), folder.path(), Clock::system());
        const QByteArray bytes = diskLine("1234567893", "0000036500", "");
        const QTemporaryDir out;
        const QString target = out.filePath(u"salary"_qs);
        writeBytes(target, "old");
        addFile(folder, DiskFileSource::Current, u"0910200001"_qs, {{u"1234567893"_qs, 36500}});
        QVERIFY_THROWS_EXCEPTION(Failure, keeper.write(DiskFileSource::Current, {u"0910200001"_qs}, target,
                                                       resultOf(1, 36500, bytes)));
        QCOMPARE(filesIn(keptCopiesFolder(folder)), QStringList());
        // The bank file without its record is no bank file: the old one stays.
        QCOMPARE(fileBytes(target), QByteArray("old"));
        QCOMPARE(filesIn(out.path()), QStringList({u"salary"_qs}));
        QVERIFY(!QFileInfo::exists(folder.file(FileChange::planFileName())));
    }

    // Another clerk's change between the totals the clerk was shown (and
    // asked about) and the write: nothing is written, kept or recorded. A
    // file gone meanwhile (cut off) is the held file's refusal, never an
    // empty bank file.
    void aFileChangedSinceItWasComposedIsNotWritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount") << u"UPDATE mfile SET mf_amt = 36501"_qs << DbTexts::changedMeanwhile;
        QTest::newRow("account") << u"UPDATE employee SET em_acno = '1234567909'"_qs << DbTexts::changedMeanwhile;
        QTest::newRow("cut off") << u"DELETE FROM mfile"_qs << DbTexts::rowsInUse;
    }

    void aFileChangedSinceItWasComposedIsNotWritten()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestProgramFolder folder;
        addFile(folder, DiskFileSource::Current, u"0910200001"_qs, {{u"1234567893"_qs, 36500}});
        Connection connection(folder.strConn());
        const DiskFileKeeper keeper(connection.db(), folder.strConn(), folder.path(), Clock::system());
        const DiskFileResult planned = DiskFileWriter(connection.db()).compose(DiskFileSource::Current, {u"0910200001"_qs});
        QCOMPARE(planned.records, 1);
        folder.exec(change);
        const QTemporaryDir out;
        const QString target = out.filePath(u"salary"_qs);
        writeBytes(target, "old");
        QCOMPARE(failureOf([&] { keeper.write(DiskFileSource::Current, {u"0910200001"_qs}, target, planned); }), message);
        QCOMPARE(fileBytes(target), QByteArray("old"));
        QCOMPARE(filesIn(out.path()), QStringList({u"salary"_qs}));
        QVERIFY(DiskFileLog(connection.db()).newestFirst().isEmpty());
        QCOMPARE(filesIn(keptCopiesFolder(folder)), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_DiskFileLog)
#include "tst_DiskFileLog.moc"
