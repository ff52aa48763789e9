#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "platform/Failure.h"
#include "platform/FolderOpen.h"
#include "platform/OperatingSystemUser.h"
#include "platform/fileTexts.h"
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
    for (const char* statement : {"SELECT em_id, em_name, em_acno FROM employee ORDER BY em_id",
                                  "SELECT mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo FROM mfile ORDER BY 1, 2"}) {
        QSqlQuery query = Sql::exec(connection.db(), QString::fromLatin1(statement));
        while (query.next()) {
            QStringList row;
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
    QCOMPARE(cli(folder, {"add-company", "--name", "乙公司"}).exitCode, 0);
    for (int company : {0, 1}) {
        folder.addEmployee(u"E1"_qs, u"王小明"_qs, u"1234567893"_qs, company);
        folder.addEmployee(u"E2"_qs, u"李大同"_qs, u"0510100001"_qs, company);
        for (int seq = 1; seq <= 2; ++seq)
            folder.exec(u"INSERT INTO mfile VALUES (?, ?, ?, '薪資', '2612210001', '十二月')"_qs,
                        {QStringLiteral("%1").arg(seq, 5, 10, QChar(u'0')), u"E%1"_qs.arg(seq), seq * 1000}, company);
    }
}

const QStringList databases{u"ravarivo0.mdb"_qs, u"ravarivo1.mdb"_qs};

} // namespace

class tst_Backups : public QObject {
    Q_OBJECT

private slots:
    void backupDamageRestoreGivesTheBackedUpFiles()
    {
        TestProgramFolder folder;
        fill(folder);
        const QStringList before0 = rowsOf(folder, 0);
        const QStringList before1 = rowsOf(folder, 1);

        const CliResult made = cli(folder, {"backup"});
        QCOMPARE(made.exitCode, 0);
        const QString backup = made.out.trimmed();
        QVERIFY(QDir(backup).dirName().contains(QRegularExpression(u"^\\d{8}-\\d{6}$"_qs)));
        QCOMPARE(QFileInfo(backup).absolutePath(), QDir(folder.path()).filePath(u"backup"_qs));
        QCOMPARE(QDir(backup).entryList(QDir::Files),
                 QStringList({"backup.json", "ravarivo.ini", "ravarivo0.mdb", "ravarivo1.mdb"}));

        // The damage: entries and employees deleted, a company renamed.
        folder.exec(u"DELETE FROM mfile"_qs);
        folder.exec(u"DELETE FROM employee WHERE em_id = 'E2'"_qs, {}, 1);
        QCOMPARE(cli(folder, {"set-company", "1", "--name", "改名"}).exitCode, 0);
        const QByteArray damagedRegistry = folder.readBytes(u"ravarivo.ini"_qs);

        const CliResult unasked = cli(folder, {"restore", backup});
        QCOMPARE(unasked.exitCode, 1);
        QCOMPARE(unasked.err.trimmed(), BackupTexts::needsYes);
        QCOMPARE(rowsOf(folder, 0).size(), 2);  // untouched

        const CliResult restored = cli(folder, {"restore", "--yes", backup});
        QCOMPARE(restored.exitCode, 0);
        for (const QString& name : databases + QStringList{u"ravarivo.ini"_qs})
            QCOMPARE(sha256Of(folder.file(name)), sha256Of(QDir(backup).filePath(name)));
        QCOMPARE(rowsOf(folder, 0), before0);
        QCOMPARE(rowsOf(folder, 1), before1);
        QCOMPARE(cli(folder, {"company", "1"}).out.section(u'\n', 0, 0), u"name\t乙公司"_qs);

        // The damaged state was kept first.
        const QString kept = restored.out.trimmed();
        QCOMPARE(QFile(QDir(kept).filePath(u"ravarivo.ini"_qs)).open(QIODevice::ReadOnly), true);
        QFile keptRegistry(QDir(kept).filePath(u"ravarivo.ini"_qs));
        QVERIFY(keptRegistry.open(QIODevice::ReadOnly));
        QCOMPARE(keptRegistry.readAll(), damagedRegistry);
        QCOMPARE(Backups::read(kept).kind, BackupInfo::Kind::BeforeRestore);
        QVERIFY(cli(folder, {"backups"}).out.contains(kept + u"\t"_qs));
    }

    void backupOfACompanyBeingWrittenHoldsOnlyWhatWasCommitted()
    {
        TestProgramFolder folder;
        fill(folder);
        Connection other(folder.strConn(0));  // another program in the middle of a change
        Sql::exec(other.db(), u"BEGIN IMMEDIATE"_qs);
        Sql::exec(other.db(), u"DELETE FROM mfile WHERE mf_seqno = '00001'"_qs);
        Sql::exec(other.db(), u"INSERT INTO employee VALUES ('E9', '半途', '1234567893')"_qs);

        const QString during = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        Sql::exec(other.db(), u"COMMIT"_qs);
        const QString after = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        QVERIFY(during != after);

        auto rowsIn = [](const QString& backup) {
            Connection copy(ConnectionString::build(backup, u"ravarivo0.mdb"_qs));
            return QList<qlonglong>{Sql::scalar(copy.db(), u"SELECT count(*) FROM mfile"_qs).toLongLong(),
                                    Sql::scalar(copy.db(), u"SELECT count(*) FROM employee"_qs).toLongLong()};
        };
        QCOMPARE(rowsIn(during), QList<qlonglong>({2, 2}));
        QCOMPARE(rowsIn(after), QList<qlonglong>({1, 3}));
        QVERIFY(!QFile::exists(QDir(during).filePath(u"ravarivo0.mdb-journal"_qs)));
    }

    void restoreRefusesABackupThatIsNotWhatItRecorded_data()
    {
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
            QByteArray manifest = file.readAll().replace("\"ravarivo1.mdb\"", "\"../ravarivo1.mdb\"");
            file.close();
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(manifest);
        } else {
            Connection copy(ConnectionString::build(backup, damage));
            Sql::exec(copy.db(), u"DELETE FROM employee"_qs);
        }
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
        QCOMPARE(sha256Of(folder.file(u"ravarivo.ini"_qs)), registry);
        QCOMPARE(sha256Of(folder.file(u"ravarivo0.mdb"_qs)), database);
        QCOMPARE(Backups(folder.path()).list().size(), backups);  // no state kept for a refused restore
    }

    void automaticBackupsKeepTheNewestTen()
    {
        TestProgramFolder folder;
        QList<QDateTime> moments;
        for (int i = 0; i < 13; ++i)
            moments << QDateTime(QDate(2026, 12, 21), QTime(9, 0, i));
        ScriptedClock clock(moments);
        const Backups backups(folder.path(), clock);
        const QString manual = backups.make(BackupInfo::Kind::Manual);
        for (int i = 0; i < 12; ++i)
            backups.make(BackupInfo::Kind::Automatic);

        const QList<BackupInfo> kept = backups.list();
        QCOMPARE(kept.size(), 11);
        QCOMPARE(kept.constFirst().made.time(), QTime(9, 0, 12));
        QCOMPARE(QDir(kept.at(9).path).dirName(), u"20261221-090003"_qs);  // the tenth automatic
        QCOMPARE(kept.constLast().path, manual);
        QCOMPARE(QDir(backups.defaultParent()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 11);
    }

    // Another program with the folder open would go on writing the files a
    // restore replaces, or the store a move leaves: both are refused,
    // naming who has it open, and go ahead once it is closed. The window's
    // own restore, in the program that has the folder open, is not refused.
    void restoreAndMigrateWaitForTheFolderToBeClosed()
    {
        TestProgramFolder folder;
        const QString backup = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        const QString refused = FileTexts::folderInUseBy.arg(folder.path(), operatingSystemUserName() + u'@');
        {
            const FolderOpen other(folder.path());
            for (const QStringList& args : {QStringList{"restore", "--yes", backup},
                                            QStringList{"migrate", "--to-server", "ravarivo_nowhere"}}) {
                const CliResult result = cli(folder, args);
                QCOMPARE(result.exitCode, 1);
                QVERIFY2(result.err.startsWith(refused.section(u'@', 0, 0) + u'@'), qPrintable(result.err));
                QVERIFY2(result.err.contains(refused.section(u'@', 1)), qPrintable(result.err));
            }
            QCOMPARE(Backups(folder.path()).list().size(), 1);  // no state kept for a refused restore
            Backups(folder.path()).restore(backup);
        }
        QCOMPARE(cli(folder, {"restore", "--yes", backup}).exitCode, 0);
    }

    void backupsMadeInTheSameSecondGetTheirOwnFolders()
    {
        TestProgramFolder folder;
        const QTemporaryDir elsewhere;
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
