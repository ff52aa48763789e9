/*
 * Changes companies through the command line and checks that a change is recorded in the audit
 * with its user, and that a change that fails leaves no row. The tests mostly call cli, which
 * fixes the business day, and read the record back with auditLines or through AuditTrail on a
 * connection of their own. Failures are provoked with triggers put into the database, after which
 * the contents taken before and after the command must be equal. Cases that need a server's
 * session users or its company list skip themselves when they run on a folder.
 */
#include "CliRunner.h"
#include "TestProgramFolder.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "folder/ProgramFolder.h"
#include "db/Sql.h"
#include "folder/CompanyRegistry.h"
#include "db/auditTexts.h"
#include "platform/Clock.h"
#include "platform/OperatingSystemUser.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDay = QStringLiteral("2009-10-20");

// The fixed day decides the file numbers: with 2009-10-20 the first new file is 0910200001 and the
// second 0910200002. The option stands before the command, as a global one.
CliResult cli(const TestProgramFolder& folder, const QStringList& args)
{
    return runCli(folder.path(), QStringList{"--date", kDay} + args);
}

// The audit listing without its time column: what the clerk can check.
QStringList auditLines(const TestProgramFolder& folder)
{
    // The output ends with a line break, so the empty last piece is skipped. Field 0 is the time;
    // what is kept starts with the user.
    QStringList lines;
    for (const QString& line : cli(folder, {"audit"}).out.split(u'\n', Qt::SkipEmptyParts))
        lines << line.section(u'\t', 1);
    return lines;
}

} // namespace

class tst_AuditTrail : public QObject {
    Q_OBJECT

private slots:

    // Two clerks of an office, each with a login of his own on the server:
    // the audit names each by the server's session user.
    void twoClerksOnAServerAreToldApart()
    {
        if (!TestServer::requested())
            QSKIP("the server's session users: on the test server only");
        TestDatabase office;
        QTemporaryDir first, second, secret;
        QCOMPARE(runCli(first.path(), {"init", "--server", office.service(), "--name", "總公司"}).exitCode, 0);
        // The second clerk's login: a role of this run, its password in a
        // password file of its own.
        const QString role = "clerk_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // Role and password consist of hexadecimal digits without braces or dashes, so both can go
        // unescaped into the SQL and into the colon-separated password file. The role is in small
        // letters, which PostgreSQL's folding of unquoted names leaves alone, so it equals the
        // session user compared below.
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        {
            // The role is made through the first clerk's connection, which closes with this block.
            // As a superuser it may write to tables the first login owns without a grant.
            Connection company(CompanyRegistry(first.path()).strConn(CompanyRegistry::databaseFileName(0)));
            Sql::exec(company.db(), QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD '%2'").arg(role, password));
        }
        const QString passfile = QDir(secret.path()).filePath("pgpass");
        QFile file(passfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password; the stars match whatever server
        // the test runs on.
        file.write(QStringLiteral("*:*:*:%1:%2\n").arg(role, password).toUtf8());
        file.close();
        // On Unix libpq ignores a password file that group or others may read, and the second
        // login would then be left without its password.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString secondLogin = office.variant("second", {"user=" + role, "passfile=" + passfile});
        QCOMPARE(runCli(second.path(), {"init", "--server", secondLogin}).exitCode, 0);

        QCOMPARE(runCli(first.path(), {"add-employee", "E01", "甲", "1234567893"}).exitCode, 0);
        QCOMPARE(runCli(second.path(), {"add-employee", "E02", "乙", "1234567893"}).exitCode, 0);
        QStringList users;
        {
            // Read through the first clerk's folder: the second clerk's row shows up here only if
            // both folders reach the same database.
            Connection company(CompanyRegistry(first.path()).strConn(CompanyRegistry::databaseFileName(0)));
            for (const AuditRow& row : AuditTrail(company.db()).rows())
                users << row.user;
            Sql::exec(company.db(), QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                   "WHERE usename = '%1'").arg(role));
        }
        // Exactly two rows, in the order of the two commands: neither init leaves a row in this
        // record.
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.at(1), role);
        QVERIFY(!users.at(0).isEmpty() && users.at(0) != role);
    }
    void salaryRunIsListedInOrderWithTheUser()
    {
        // The steps build on each other. new-file gives each employee an entry of 0, 00001 for E01
        // and 00002 for E02; add-entry then takes 00003, and 00002 is deleted. That leaves 37000 +
        // 1000 = 38000 for the bank file and two entries in the file, which is why the deleted
        // copy and the deleted history both count 2. Moving or adding a step changes the numbers
        // expected below.
        TestProgramFolder folder;
        const QTemporaryDir out;
        // A check inside a lambda returns from the lambda only, so the later commands still run
        // after a failed one. The message therefore carries the arguments and the error output.
        const auto ok = [&](const QStringList& args) {
            const CliResult run = cli(folder, args);
            QVERIFY2(run.exitCode == 0, qPrintable(args.join(u' ') + QStringLiteral(": ") + run.err));
        };
        ok({"add-employee", "E01", "甲", "1234567893"});
        ok({"add-employee", "E02", "乙", "1234567893"});
        ok({"new-file", "十月薪資", "薪資"});
        // The amount may be typed with a thousands comma; the record holds it without, 36,500 as
        // 36500.
        ok({"set-entry", "0910200001", "00001", "--amount", "36,500"});
        ok({"set-entry", "0910200001", "00001", "--amount", "37000", "--memo", "調薪"});
        ok({"add-entry", "0910200001", "E02", "1,000", "獎金"});
        ok({"delete-entry", "0910200001", "00002"});
        ok({"disk-file", "--current", "0910200001", "--out", out.filePath("salary")});
        ok({"copy-file", "0910200001", "--desc", "複本"});
        ok({"delete-file", "0910200002"});
        ok({"cut-off", "--force", "0910200001"});
        ok({"delete-history", "0910200001"});
        ok({"delete-employee", "E02"});
        ok({"set-company", "0", "--tel", "02-1234"});

        // On a server the session user it knows the clerk by, on a folder the
        // operating system's.
        const QString user = [&folder] {
            // The connection lives only inside the lambda and is closed before the audit is listed
            // below.
            Connection company(folder.strConn());
            return AuditTrail::userOf(company.db());
        }();
        QCOMPARE(user.isEmpty(), false);
        if (!folder.onServer())
            QCOMPARE(user, operatingSystemUserName());
        using namespace AuditTexts;
        // After the user come action, key, detail, old value and new value. A side that does not
        // exist, such as the old value of an added entry, is an empty text, while an amount of
        // zero is written as 0.
        const QStringList expected{
            QStringList{employeeAdded, "E01", "甲", "", ""}.join(u'\t'),
            QStringList{employeeAdded, "E02", "乙", "", ""}.join(u'\t'),
            QStringList{fileCreated, "0910200001", "十月薪資", "", ""}.join(u'\t'),
            QStringList{entryChanged, "0910200001", "00001", "0", "36500"}.join(u'\t'),
            QStringList{entryChanged, "0910200001", "00001 調薪", "36500", "37000"}.join(u'\t'),
            QStringList{entryAdded, "0910200001", "00003 E02", "", "1000"}.join(u'\t'),
            QStringList{entryDeleted, "0910200001", "00002 E02", "0", ""}.join(u'\t'),
            QStringList{bankFileWritten, "0910200001", out.filePath("salary"), "", "38000"}.join(u'\t'),
            QStringList{fileCopied, "0910200002", "0910200001", "", ""}.join(u'\t'),
            QStringList{fileDeleted, "0910200002", "2", "", ""}.join(u'\t'),
            QStringList{cutOff, "0910200001", "0910200001", "", ""}.join(u'\t'),
            QStringList{historyDeleted, "0910200001", "2", "", ""}.join(u'\t'),
            QStringList{employeeDeleted, "E02", "1", "", ""}.join(u'\t'),
            QStringList{settingsChanged, "0", "tel", "", ""}.join(u'\t'),
        };
        QStringList withUser;
        for (const QString& line : expected)
            withUser << user + u'\t' + line;
        QCOMPARE(auditLines(folder), withUser);

        // Every row carries the moment it was made, today on the real clock.
        const QJsonArray rows = QJsonDocument::fromJson(cli(folder, {"--json", "audit"}).out.toUtf8()).array();
        // JSON keeps a difference the text listing cannot show: a missing new value is null there,
        // not an empty text.
        QCOMPARE(rows.size(), expected.size());
        const QJsonObject first = rows.first().toObject();
        QCOMPARE(first.value("user").toString(), user);
        QVERIFY(first.value("new").isNull());
        QVERIFY2(first.value("time").toString().startsWith(QDate::currentDate().toString(Qt::ISODate) + u'T'),
                 qPrintable(first.value("time").toString()));
    }

    // The engine refuses one statement of the change (or the audit row
    // itself): the change is told as failed, and the database, audit
    // included, is as it was.
    void failedChangeLeavesNoRow_data()
    {
        // The first column is the event and table of the trigger that folder.refuse puts in, the
        // second the command that must run into it.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("new file") << "INSERT ON mfile" << QStringList{"new-file", "d", "m"};
        QTest::newRow("amount") << "UPDATE ON mfile" << QStringList{"set-entry", "0910200001", "00001", "--amount", "5"};
        // Bound to the memo column, the trigger does not fire for a statement that sets only the
        // amount. The amount given in the same command must still be gone when the memo is
        // refused.
        QTest::newRow("memo after amount") << "UPDATE OF mf_memo ON mfile"
                                           << QStringList{"set-entry", "0910200001", "00001", "--amount", "5", "--memo", "x"};
        QTest::newRow("entry deleted") << "DELETE ON mfile" << QStringList{"delete-entry", "0910200001", "00001"};
        QTest::newRow("cut-off") << "INSERT ON hfile" << QStringList{"cut-off", "--force", "0910200001"};
        QTest::newRow("history deleted") << "DELETE ON hfile" << QStringList{"delete-history", "0910190001"};
        QTest::newRow("employee added") << "INSERT ON employee" << QStringList{"add-employee", "E09", "丙", "1234567893"};
        // Here the change itself meets no refusal, only the record of it: a change that cannot be
        // recorded must not stand.
        QTest::newRow("audit row itself") << "INSERT ON audit" << QStringList{"set-entry", "0910200001", "00001", "--amount", "5"};
        QTest::newRow("audit row of the settings") << "INSERT ON audit" << QStringList{"set-company", "0", "--tel", "02"};
        QTest::newRow("audit row of a deletion") << "INSERT ON audit" << QStringList{"delete-employee", "--force", "E01"};
    }

    void failedChangeLeavesNoRow()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, args);
        TestProgramFolder folder;
        folder.addEmployee("E01", "甲", "1234567890");
        folder.addEntry("0910200001", "00001", "E01", 100);
        folder.addHistory({{.date = "2009-10-19", .fileno = "0910190001", .seqno = "00001", .id = "E01", .amt = 700,
                            .description = "九月"}});
        // Put in after the rows above, since a refusal of inserts into employee, mfile or hfile
        // would hit the fixture's own inserts. The snapshots follow it, so that the command alone
        // lies between them and the later comparison.
        folder.refuse(change, "refused");
        const QString before = folder.databaseContent("ravarivo0.mdb");
        // The settings file lies outside the database, so a rollback there would not restore it;
        // it is compared on its own.
        const QByteArray registry = folder.readBytes("ravarivo.ini");
        const CliResult run = cli(folder, args);
        QCOMPARE(run.exitCode, 3);  // the engine failed the write
        QVERIFY2(run.err.contains("refused"), qPrintable(run.err));
        QCOMPARE(folder.databaseContent("ravarivo0.mdb"), before);
        QCOMPARE(folder.readBytes("ravarivo.ini"), registry);
        QCOMPARE(auditLines(folder), QStringList());
    }

    // A change of the company list that fails at its audit row, or on a
    // server at the step after it: the companies are as they were and no
    // company's record tells of the change.
    void failedListChangeLeavesNoRow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("refusal");  // the refusing trigger's target: a company's audit, or the list
        QTest::addColumn<int>("company");      // where the refusal is put (-1: the template)
        // A removal is recorded in a company that stays: removing 1 writes to company 2, while
        // removing 2, the last, writes to company 1. The trigger has to sit in that company's
        // audit to be hit.
        QTest::newRow("removal: its row") << QStringList{"remove-company", "1"} << "audit" << 2;
        QTest::newRow("removal of the last: its row") << QStringList{"remove-company", "2"} << "audit" << 1;
        QTest::newRow("removal: the list after its row") << QStringList{"remove-company", "0"} << "list" << 1;
        // In a folder the new company's file is made from the template, so a trigger placed there
        // comes along and refuses the audit row of the addition.
        QTest::newRow("addition: its row") << QStringList{"add-company", "--name", "丁"} << "audit" << -1;
    }
    void failedListChangeLeavesNoRow()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, refusal);
        QFETCH(int, company);
        TestProgramFolder folder({"甲", "乙", "丙"});
        if (folder.onServer() && company < 0)
            QSKIP("a server's new company comes from no template");
        if (company < 0) {
            Connection templateFile(ConnectionString::build(folder.path(), ProgramFolder::templateFileName()));
            Sql::exec(templateFile.db(), "CREATE TRIGGER refuse BEFORE INSERT ON audit BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else if (refusal == "audit") {
            folder.refuse("INSERT ON audit", "refused", QString(), company);
        } else if (folder.onServer()) {
            // A PostgreSQL trigger needs a function to call, hence two statements. It refuses the
            // delete from the list, the step that follows the audit row, so a row already written
            // has to be undone as well.
            folder.exec("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; END$$",
                        {}, company);
            folder.exec("CREATE TRIGGER refuse BEFORE DELETE ON public.company_list FOR EACH ROW EXECUTE FUNCTION refuse()",
                        {}, company);
        } else {
            QSKIP("the list after the row: a server's");
        }
        const QString companies = cli(folder, {"companies"}).out;
        // Taken once the trigger is in place, and for the three companies alike, because the audit
        // row goes to another company than the one being removed.
        QStringList before;
        for (int i = 0; i < 3; ++i)
            before << folder.databaseContent(CompanyRegistry::databaseFileName(i));
        const CliResult run = cli(folder, args);
        QVERIFY2(run.exitCode != 0 && run.err.contains("refused"), qPrintable(run.err));
        QCOMPARE(cli(folder, {"companies"}).out, companies);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(folder.databaseContent(CompanyRegistry::databaseFileName(i)), before.at(i));
            // The content was just found equal before and after, so looking for company-removed in
            // the earlier text covers the later one too.
            QVERIFY(!before.at(i).contains("company-removed"));
        }
        // Companies 0 to 2 exist, so a half-made addition would have left file 3 behind.
        if (!folder.onServer())
            QVERIFY(!QFile::exists(folder.databasePath(3)));
    }

    void rangeOfDays()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        // The first two moments lie one second apart on either side of midnight, the third a day
        // later. Each is also stored as the key of its row, which lets the listing show what a
        // range took.
        for (const QString& moment : {"2009-10-19T23:59:59", "2009-10-20T00:00:00", "2009-10-21T08:00:00"}) {
            const FixedClock clock(QDateTime::fromString(moment, Qt::ISODate));
            AuditTrail(connection.db(), clock).recordAlone({AuditAction::FileCreated, moment});
        }
        // Field 3 is the key, after time, user and action.
        const auto keys = [&](const QStringList& range) {
            QStringList found;
            for (const QString& line : cli(folder, QStringList{"audit"} + range).out.split(u'\n', Qt::SkipEmptyParts))
                found << line.section(u'\t', 3, 3);
            return found;
        };
        // Both ends count as whole days: from the 20th to the 20th takes the row of midnight
        // sharp, but neither 23:59:59 of the 19th nor the morning of the 21st.
        QCOMPARE(keys({"--from", "2009/10/20", "--to", "2009/10/20"}), QStringList{"2009-10-20T00:00:00"});
        QCOMPARE(keys({"--from", "2009/10/20"}), (QStringList{"2009-10-20T00:00:00", "2009-10-21T08:00:00"}));
        QCOMPARE(keys({"--to", "2009/10/19"}), QStringList{"2009-10-19T23:59:59"});
        // A range without rows still prints the header, and a day of one digit is accepted.
        QCOMPARE(cli(folder, {"--header", "audit", "--to", "2009/10/1"}).out, "time\tuser\taction\tkey\tdetail\told\tnew\n");
        // Month 13 in the command's own option exits with 1, whereas the global --date answers
        // such a month with 2.
        QCOMPARE(cli(folder, {"audit", "--from", "2009/13/1"}).exitCode, 1);
    }

    // A company file from before the record gets it when it is opened: its
    // changes go on and are recorded from then on.
    void olderDatabaseGetsTheTableWhenOpened()
    {
        TestProgramFolder folder;
        folder.addEmployee("E01", "甲", "1234567890");
        // Dropping the table turns the fixture into such a file.
        folder.exec("DROP TABLE audit");
        QCOMPARE(cli(folder, {"new-file", "d", "m"}).exitCode, 0);
        QCOMPARE(cli(folder, {"set-company", "0", "--memo", "x"}).exitCode, 0);
        const QStringList lines = cli(folder, {"audit"}).out.split(u'\n', Qt::SkipEmptyParts);
        // Both commands are recorded, the first included, so the table has to be there before the
        // first change is recorded, not only from the next opening on.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).contains(AuditTrail::actionText(AuditAction::SettingsChanged)), qPrintable(lines.at(1)));
    }
};

QTEST_GUILESS_MAIN(tst_AuditTrail)
#include "tst_AuditTrail.moc"
