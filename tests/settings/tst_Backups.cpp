/*
 * Drives backup and restore of a program folder, through the command line tool and through Backups
 * directly, and compares the company databases before and after. Each test builds its own folder,
 * and most let fill() give companies 0 and 1 the same rows, so expected counts are plain numbers.
 * A typical test makes a backup, changes the live folder, restores, and reads the result back by
 * rowsOf, single counts or file hashes. The order matters: whatever a check compares against must
 * be read before the step that could alter it. The last two tests replace the clock, which fixes
 * the backups' folder names and their order.
 */
#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "platform/Failure.h"
#include "settings/Backups.h"
#include "settings/backupTexts.h"

#include "CliRunner.h"
#include "ScriptedClock.h"
#include "TestProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives a null string, which differs from the 64 hex digits of a file
// that was read.
QString sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// Every row of the tables a clerk's work lives in, in key order.
QStringList rowsOf(const TestProgramFolder& folder, int company)
{
    Connection connection(folder.strConn(company));
    QStringList rows;
    // Both statements sort their rows, so two lists taken at different times can be compared
    // directly. Employees come first, then entries: after fill() a company gives four strings, two
    // of each.
    for (const char* statement : {"SELECT em_id, em_name, em_acno FROM employee ORDER BY em_id",
                                  "SELECT mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo FROM mfile ORDER BY 1, 2"}) {
        QSqlQuery query = Sql::exec(connection.db(), QString::fromLatin1(statement));
        while (query.next()) {
            QStringList row;
            // toString() turns NULL into an empty string, so NULL and empty text look alike in the
            // joined row.
            for (int c = 0; c < query.record().count(); ++c)
                row << query.value(c).toString();
            rows << row.join(u'|');
        }
    }
    return rows;
}

CliResult cli(const TestProgramFolder& folder, const QStringList& args)
{
    return runCli(folder.path(), args);
}

// Two companies with employees and a file of entries each.
void fill(const TestProgramFolder& folder)
{
    // QCOMPARE in a helper returns from the helper alone: on a failure the test is marked failed,
    // but the calling test goes on with a half-filled folder. The new folder already has company
    // 0, so this one becomes company 1.
    QCOMPARE(cli(folder, {"add-company", "--name", "乙公司"}).exitCode, 0);
    for (int company : {0, 1}) {
        folder.addEmployee(u"E1"_qs, u"王小明"_qs, u"1234567893"_qs, company);
        folder.addEmployee(u"E2"_qs, u"李大同"_qs, u"0510100001"_qs, company);
        // The sequence number is padded to five digits: seq 1 gives 00001 for E1 with 1000, seq 2
        // gives 00002 for E2 with 2000. Both belong to file 2612210001, the number the cut-off and
        // disk-file commands below are given.
        for (int seq = 1; seq <= 2; ++seq)
            folder.exec(u"INSERT INTO mfile VALUES (?, ?, ?, '薪資', '2612210001', '十二月')"_qs,
                        {QStringLiteral("%1").arg(seq, 5, 10, QChar(u'0')), u"E%1"_qs.arg(seq), seq * 1000}, company);
    }
}

} // namespace

// Each private slot is run as a test of its own, and a slot whose name ends in _data supplies the
// rows for the slot of the same name without it.
class tst_Backups : public QObject {
    Q_OBJECT

private slots:
    // The whole round trip: back up, damage both companies and the registry, be refused without
    // --yes, restore, then check three things: the rows are back, the audit is kept, and the
    // damaged state was set aside.
    void backupDamageRestoreGivesTheBackedUpFiles()
    {
        TestProgramFolder folder;
        fill(folder);
        const QStringList before0 = rowsOf(folder, 0);
        const QStringList before1 = rowsOf(folder, 1);

        const CliResult made = cli(folder, {"backup"});
        QCOMPARE(made.exitCode, 0);
        // The command prints the path of the folder it made, and the later steps use that path as
        // it stands.
        const QString backup = made.out.trimmed();
        QVERIFY(QDir(backup).dirName().contains(QRegularExpression(u"^\\d{8}-\\d{6}$"_qs)));
        QCOMPARE(QFileInfo(backup).absolutePath(), QDir(folder.path()).filePath(u"backup"_qs));
        // entryList sorts by name, so the expected list is in that order. The comparison is exact:
        // a leftover file beside these four would fail it.
        QCOMPARE(QDir(backup).entryList(QDir::Files),
                 QStringList({"backup.json", "ravarivo.ini", "ravarivo0.mdb", "ravarivo1.mdb"}));

        // The damage: entries and employees deleted, a company renamed.
        folder.exec(u"DELETE FROM mfile"_qs);
        // The statement before this one names no company and so hits company 0; the 1 here sends
        // the deletion to the second company, so each database is damaged in its own way.
        folder.exec(u"DELETE FROM employee WHERE em_id = 'E2'"_qs, {}, 1);
        QCOMPARE(cli(folder, {"set-company", "1", "--name", "改名"}).exitCode, 0);
        // Read after the last damaging step, because this is the state the restore is expected to
        // set aside.
        const QByteArray damagedRegistry = folder.readBytes(u"ravarivo.ini"_qs);

        const CliResult unasked = cli(folder, {"restore", backup});
        QCOMPARE(unasked.exitCode, 1);
        QCOMPARE(unasked.err.trimmed(), BackupTexts::needsYes);
        // Two of the four rows are left: the employees. Had the refused restore gone ahead, the
        // two deleted entries would be back and the size would be 4.
        QCOMPARE(rowsOf(folder, 0).size(), 2);  // untouched

        const CliResult restored = cli(folder, {"restore", "--yes", backup});
        QCOMPARE(restored.exitCode, 0);
        // Company 1's record of the renaming stays; what nothing came after
        // is the backup byte for byte.
        for (const QString& name : {u"ravarivo0.mdb"_qs, u"ravarivo.ini"_qs})
            QCOMPARE(sha256Of(folder.file(name)), sha256Of(QDir(backup).filePath(name)));
        {
            // The extra scope destroys this connection before the rows are read again and further
            // commands run on the folder.
            Connection restoredSecond(folder.strConn(1));
            const QList<AuditRow> audit = AuditTrail(restoredSecond.db()).rows();
            QCOMPARE(audit.size(), 2);  // its coming as the folder was made, then the renaming
            QCOMPARE(audit.constFirst().action, AuditAction::CompanyAdded);
            // The backup is older than the renaming, so this row can only have been carried over
            // from the database that was replaced.
            QCOMPARE(audit.constLast().action, AuditAction::SettingsChanged);
        }
        QCOMPARE(rowsOf(folder, 0), before0);
        QCOMPARE(rowsOf(folder, 1), before1);
        QCOMPARE(cli(folder, {"company", "1"}).out.section(u'\n', 0, 0), u"name\t乙公司"_qs);

        // The damaged state was kept first.
        const QString kept = restored.out.trimmed();
        QCOMPARE(QFile(QDir(kept).filePath(u"ravarivo.ini"_qs)).open(QIODevice::ReadOnly), true);
        // The restore prints the folder in which it kept the replaced state. The registry there
        // must match, byte for byte, what was read after the damage and not what the backup holds.
        QFile keptRegistry(QDir(kept).filePath(u"ravarivo.ini"_qs));
        QVERIFY(keptRegistry.open(QIODevice::ReadOnly));
        QCOMPARE(keptRegistry.readAll(), damagedRegistry);
        QCOMPARE(Backups::read(kept).kind, BackupInfo::Kind::BeforeRestore);
        // The tab ends the path in the listing, so a longer name, such as the same one with -2
        // behind it, would not match.
        QVERIFY(cli(folder, {"backups"}).out.contains(kept + u"\t"_qs));
    }

    // Each change that cannot be taken back is backed up first: the newest
    // backup holds the company as it was before.
    void destructiveCommandsAreBackedUpFirst_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("cut-off") << QStringList{"cut-off", "--force", "2612210001"};
        QTest::newRow("delete-history") << QStringList{"delete-history", "2612200001"};
        QTest::newRow("delete-history --range")
            << QStringList{"delete-history", "--range", "2026/12/1", "2026/12/31"};
        // The run pays the employees: the list's change needs its yes.
        QTest::newRow("delete-employees") << QStringList{"delete-employees", "--force"};
        // The path of the list file is not known while the rows are built, so @list stands in for
        // it until the test has made the file.
        QTest::newRow("import-employees") << QStringList{"import-employees", "--force", "@list"};
    }
    void destructiveCommandsAreBackedUpFirst()
    {
        QFETCH(QStringList, command);
        TestProgramFolder folder;
        fill(folder);
        // One history row for the two delete-history commands: its file number is the one the
        // first names, and 2026-12-20 lies within the range the second gives.
        folder.addHistory({{.date = u"2026-12-20"_qs, .fileno = u"2612200001"_qs, .seqno = u"00001"_qs,
                            .id = u"E1"_qs, .name = u"王小明"_qs, .acno = u"1234567893"_qs, .amt = 500,
                            .memo = u"獎金"_qs, .description = u"獎金"_qs}});
        QTemporaryDir lists;
        const QString list = QDir(lists.path()).filePath(u"list.txt"_qs);
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The list starts with a byte order mark, separates its fields by tabs and ends its line
        // with CR LF. Its one employee, E7, is neither E1 nor E2.
        file.write(u"\uFEFFE7\t張三\t1234567893\r\n"_qs.toUtf8());
        file.close();
        command.replaceInStrings(u"@list"_qs, list);
        // Joins three counts into one string, so a single comparison covers all three tables: the
        // filled folder with its history row gives 2|2|1, for employees, entries and history.
        const QString tables = u"SELECT (SELECT count(*) FROM employee) || '|' || (SELECT count(*) FROM mfile) "
                               u"|| '|' || (SELECT count(*) FROM hfile)"_qs;
        // Takes the folder as an argument because a backup holds the database under the same file
        // name: the same query can read the live folder and the backup.
        const auto counts = [&tables](const QString& folderPath) {
            Connection connection(ConnectionString::build(folderPath, u"ravarivo0.mdb"_qs));
            return Sql::scalar(connection.db(), tables).toString();
        };
        const QString before = counts(folder.path());

        const CliResult run = cli(folder, command);
        // The error text is compared before the exit code, so a failing command shows its message
        // in the test's output.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Shows that the command did change something. Without this, a command that did nothing
        // would also pass the comparison with the backup below.
        QVERIFY(counts(folder.path()) != before);
        const QList<BackupInfo> backups = Backups(folder.path()).list();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.constFirst().kind, BackupInfo::Kind::Automatic);
        // The live counts have changed by now, so a backup that still shows the old ones was taken
        // before the command's change.
        QCOMPARE(counts(backups.constFirst().path), before);
    }

    // backup, bank file, restore: the bank file is still known, so the same
    // run again is stopped as a second payment, and its audit row stays.
    void restoreKeepsTheBankFilesAndAuditSinceTheBackup()
    {
        TestProgramFolder folder;
        fill(folder);
        const QString backup = cli(folder, {"backup"}).out.trimmed();
        QTemporaryDir diskette;
        const QString first = QDir(diskette.path()).filePath(u"first"_qs);
        const CliResult written = cli(folder, {"disk-file", "--current", "2612210001", "--out", first});
        QCOMPARE(written.err, QString());
        QCOMPARE(written.exitCode, 0);

        QCOMPARE(cli(folder, {"restore", "--yes", backup}).exitCode, 0);
        Connection restored(folder.strConn(0));
        // The backup was made before the bank file, so it has no trace of it; these rows survive
        // only if the restore carries them over. One file gives one log row, and the entries of E1
        // and E2 give the two records.
        QCOMPARE(Sql::scalar(restored.db(), u"SELECT count(*) FROM diskfile_log"_qs).toInt(), 1);
        QCOMPARE(Sql::scalar(restored.db(), u"SELECT count(*) FROM diskfile_record"_qs).toInt(), 2);
        QCOMPARE(Sql::scalar(restored.db(), u"SELECT count(*) FROM audit WHERE au_action = 'bank-file-written'"_qs)
                     .toInt(),
                 1);

        const QString again = QDir(diskette.path()).filePath(u"again"_qs);
        const CliResult second = cli(folder, {"disk-file", "--current", "2612210001", "--out", again});
        QCOMPARE(second.exitCode, 1);
        QVERIFY(second.err.contains(u"--again"_qs));
        // The refusal has to come before anything is written: a file left here could be taken for
        // a second payment.
        QVERIFY(!QFileInfo::exists(again));
    }

    // restore --company 1 puts back company 1 alone: the others keep every
    // row and their details.
    void restoreOfOneCompanyLeavesTheOthers()
    {
        TestProgramFolder folder;
        fill(folder);
        QCOMPARE(cli(folder, {"add-company", "--name", "丙公司"}).exitCode, 0);
        folder.addEmployee(u"E1"_qs, u"陳三"_qs, u"1234567893"_qs, 2);
        const QStringList before1 = rowsOf(folder, 1);
        const QString backup = cli(folder, {"backup"}).out.trimmed();
        for (int company : {0, 1, 2})
            folder.exec(u"DELETE FROM mfile"_qs, {}, company);
        QCOMPARE(cli(folder, {"set-company", "0", "--name", "新甲"}).exitCode, 0);
        QCOMPARE(cli(folder, {"set-company", "2", "--name", "新丙"}).exitCode, 0);
        // Taken after the deletions and renamings, so the restore of company 1 must leave
        // companies 0 and 2 in their damaged state and not bring back their backed-up rows.
        const QString content0 = folder.databaseContent(u"ravarivo0.mdb"_qs);
        const QString content2 = folder.databaseContent(u"ravarivo2.mdb"_qs);

        const CliResult unasked = cli(folder, {"restore", "--company", "1", backup});
        QCOMPARE(unasked.exitCode, 1);
        QCOMPARE(unasked.err.trimmed(), BackupTexts::needsYesCompany.arg(1));
        QCOMPARE(cli(folder, {"restore", "--yes", "--company", "1", backup}).exitCode, 0);
        QCOMPARE(folder.databaseContent(u"ravarivo0.mdb"_qs), content0);
        QCOMPARE(folder.databaseContent(u"ravarivo2.mdb"_qs), content2);
        QCOMPARE(rowsOf(folder, 1), before1);
        // Companies 0 and 2 must show the names set after the backup. Putting the backed-up
        // registry back as a whole would have undone them.
        const QString names = cli(folder, {"companies"}).out;
        QVERIFY2(names.contains(u"新甲"_qs) && names.contains(u"乙公司"_qs) && names.contains(u"新丙"_qs),
                 qPrintable(names));

        // The companies are numbered 0 to 2, so number 3 is neither in the folder nor in the
        // backup.
        QCOMPARE(cli(folder, {"restore", "--yes", "--company", "3", backup}).exitCode, 1);
    }

    // Makes one backup while another connection has a change open and one after its commit, then
    // counts the rows in both copies.
    void backupOfACompanyBeingWrittenHoldsOnlyWhatWasCommitted()
    {
        TestProgramFolder folder;
        fill(folder);
        Connection other(folder.strConn(0));  // another program in the middle of a change
        // BEGIN IMMEDIATE takes SQLite's write lock at once, and the two changes below stay
        // uncommitted until the COMMIT further down.
        Sql::exec(other.db(), u"BEGIN IMMEDIATE"_qs);
        Sql::exec(other.db(), u"DELETE FROM mfile WHERE mf_seqno = '00001'"_qs);
        Sql::exec(other.db(), u"INSERT INTO employee VALUES ('E9', '半途', '1234567893')"_qs);

        const QString during = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        Sql::exec(other.db(), u"COMMIT"_qs);
        const QString after = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        // Both backups may fall within the same second, and even then they need folders of their
        // own.
        QVERIFY(during != after);

        auto rowsIn = [](const QString& backup) {
            Connection copy(ConnectionString::build(backup, u"ravarivo0.mdb"_qs));
            return QList<qlonglong>{Sql::scalar(copy.db(), u"SELECT count(*) FROM mfile"_qs).toLongLong(),
                                    Sql::scalar(copy.db(), u"SELECT count(*) FROM employee"_qs).toLongLong()};
        };
        // The first copy holds the two entries and two employees of fill(). The second has one
        // entry less, 00001 being deleted, and one employee more, E9.
        QCOMPARE(rowsIn(during), QList<qlonglong>({2, 2}));
        QCOMPARE(rowsIn(after), QList<qlonglong>({1, 3}));
        // SQLite takes a journal beside a database for an unfinished change and may roll it back
        // on opening, so none may be copied along.
        QVERIFY(!QFile::exists(QDir(during).filePath(u"ravarivo0.mdb-journal"_qs)));
    }

    void restoreRefusesABackupThatIsNotWhatItRecorded_data()
    {
        // A leading minus means the named file is deleted, backup.json means the manifest is
        // edited, and another name means that database is changed. An empty message stands for the
        // notABackup text, which needs the backup's path and so can only be built in the test.
        QTest::addColumn<QString>("damage");  // what is done to the backup
        QTest::addColumn<QString>("message");
        QTest::newRow("database changed") << "ravarivo1.mdb" << BackupTexts::backupDamaged.arg(
            u"ravarivo1.mdb"_qs, BackupTexts::changedSince);
        QTest::newRow("database gone") << "-ravarivo0.mdb"
                                       << BackupTexts::backupDamaged.arg(u"ravarivo0.mdb"_qs, BackupTexts::missing);
        QTest::newRow("no manifest") << "-backup.json" << QString();
        QTest::newRow("manifest naming another file") << "backup.json" << QString();
    }

    void restoreRefusesABackupThatIsNotWhatItRecorded()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        TestProgramFolder folder;
        fill(folder);
        const QString backup = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        const QString target = QDir(backup).filePath(damage.startsWith(u'-') ? damage.mid(1) : damage);
        if (damage.startsWith(u'-')) {
            QVERIFY(QFile::remove(target));
        } else if (damage == u"backup.json") {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The quotes in the pattern match the whole JSON string, so the manifest stays valid
            // JSON, but the recorded name now leads out of the backup folder.
            QByteArray manifest = file.readAll().replace("\"ravarivo1.mdb\"", "\"../ravarivo1.mdb\"");
            file.close();
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(manifest);
        } else {
            // The change goes through SQL, so the copy is still a proper database that opens; it
            // merely no longer matches what was recorded when the backup was made.
            Connection copy(ConnectionString::build(backup, damage));
            Sql::exec(copy.db(), u"DELETE FROM employee"_qs);
        }
        // Makes the live company 0 differ from the backup. Otherwise a restore that wrongly went
        // ahead could leave the same content and pass unnoticed.
        folder.exec(u"DELETE FROM mfile"_qs);
        const QString registry = sha256Of(folder.file(u"ravarivo.ini"_qs));
        const QString database = sha256Of(folder.file(u"ravarivo0.mdb"_qs));
        const qsizetype backups = Backups(folder.path()).list().size();

        const CliResult run = cli(folder, {"restore", "--yes", backup});
        QCOMPARE(run.exitCode, 1);
        if (message.isEmpty())
            QCOMPARE(run.err.trimmed(), BackupTexts::notABackup.arg(QDir::toNativeSeparators(backup)));
        else
            QCOMPARE(run.err.trimmed(), message);
        // A refusal must come before the first write: registry and database are compared by hash
        // with their state just before the command.
        QCOMPARE(sha256Of(folder.file(u"ravarivo.ini"_qs)), registry);
        QCOMPARE(sha256Of(folder.file(u"ravarivo0.mdb"_qs)), database);
        QCOMPARE(Backups(folder.path()).list().size(), backups);  // no state kept for a refused restore
    }

    void automaticBackupsKeepTheNewestTen()
    {
        TestProgramFolder folder;
        QList<QDateTime> moments;
        // Thirteen moments, 09:00:00 to 09:00:12, one for each backup: the manual one takes the
        // first, the twelve automatic ones the rest.
        for (int i = 0; i < 13; ++i)
            moments << QDateTime(QDate(2026, 12, 21), QTime(9, 0, i));
        ScriptedClock clock(moments);
        const Backups backups(folder.path(), clock);
        const QString manual = backups.make(BackupInfo::Kind::Manual);
        for (int i = 0; i < 12; ++i)
            backups.make(BackupInfo::Kind::Automatic);

        const QList<BackupInfo> kept = backups.list();
        // Ten automatic backups and the manual one. Those of seconds 1 and 2 are gone.
        QCOMPARE(kept.size(), 11);
        QCOMPARE(kept.constFirst().made.time(), QTime(9, 0, 12));
        // The list runs from newest to oldest: index 0 is second 12, so index 9 is second 3.
        QCOMPARE(QDir(kept.at(9).path).dirName(), u"20261221-090003"_qs);  // the tenth automatic
        // The manual backup is the oldest of all and still there: it neither counts towards the
        // ten nor is removed for them.
        QCOMPARE(kept.constLast().path, manual);
        // Counts the folders on the disk as well, since a dropped backup has to be deleted and not
        // just left out of the list.
        QCOMPARE(QDir(backups.defaultParent()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 11);
    }

    void backupsMadeInTheSameSecondGetTheirOwnFolders()
    {
        TestProgramFolder folder;
        const QTemporaryDir elsewhere;
        // The clock gives the same moment for both backups, so their names would collide; the
        // second gets -2 appended.
        FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
        const Backups backups(folder.path(), clock);
        const QString first = backups.make(BackupInfo::Kind::Manual, elsewhere.path());
        const QString second = backups.make(BackupInfo::Kind::Manual, elsewhere.path());
        QCOMPARE(QDir(first).dirName(), u"20261221-090000"_qs);
        QCOMPARE(QDir(second).dirName(), u"20261221-090000-2"_qs);
        QCOMPARE(backups.list(elsewhere.path()).size(), 2);
    }
};

QTEST_MAIN(tst_Backups)
#include "tst_Backups.moc"
