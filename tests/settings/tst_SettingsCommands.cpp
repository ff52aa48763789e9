/*
 * Runs the settings commands through a command line runner against a fresh CompanyFixture folder
 * per test, then compares exit code, output and stored data with what the fixture started from.
 * The local runCli supplies the fixture's folder, and results are read back through a newly built
 * CompanySettings or straight from the databases, so a command counts as done only once its effect
 * is stored. Company indexes start at 0, and removing one moves the later ones down by one.
 * Comparisons of whole databases leave out the list changes, because adding and removing write
 * such rows themselves.
 */
#include "CliRunner.h"
#include "CompanyFixture.h"
#include "folder/ProgramFolder.h"
#include "settings/texts.h"

#include "db/Connection.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

CliResult runCli(const CompanyFixture& fixture, const QStringList& arguments)
{
    return runCli(fixture.folder.path(), arguments);
}

} // namespace

class tst_SettingsCommands : public QObject {
    Q_OBJECT

private slots:
    void companyPrintsOneLinePerKey();
    void setCompanyChangesTheGivenKeysOnly();
    void addAndRemoveCompanies();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void removalRollsBackAHotJournalFirst();
};

// A write killed in company 1 leaves its database half changed beside a hot
// journal. Removing company 0 copies company 1 down: the copy must be the
// database as the engine sees it once the journal is rolled back, and no
// company may pick up another's journal.
void tst_SettingsCommands::removalRollsBackAHotJournalFirst()
{
    if (TestServer::requested())
        QSKIP("a hot journal beside a company file is SQLite's");
    CompanyFixture fixture;
    // Keys run from K00000 to K02999. The table has to be far larger than the two-page cache set
    // below, or the deletion could stay in memory until the commit.
    for (int i = 0; i < 3000; ++i)
        fixture.folder.exec(QStringLiteral("INSERT INTO employee VALUES (?, ?, ?)"),
                            {QStringLiteral("K%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("乙的員工%1").arg(i),
                             QStringLiteral("1234567893")},
                            1);
    const QString company1 = fixture.folder.databasePath(1);
    const QString journal = company1 + QStringLiteral("-journal");
    // Read before the writer starts, while the committed rows are still the database's plain
    // content; these are what the rollback must bring back.
    const QString rowsOf1 = fixture.folder.databaseContent(CompanyRegistry::databaseFileName(1));
    const QString rowsOf2 = fixture.folder.databaseContent(CompanyRegistry::databaseFileName(2));

    // A small cache spills the deletion into the database file before it
    // commits; the writer is then killed.
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {company1});
    QVERIFY(writer.waitForStarted());
    // The sleep holds the shell inside the open transaction, so the kill arrives before any
    // commit.
    writer.write("PRAGMA cache_size=2;\nBEGIN;\nDELETE FROM employee;\n.shell sleep 60\n");
    const QByteArray before = fixture.folder.readBytes(CompanyRegistry::databaseFileName(1));
    QElapsedTimer waited;
    waited.start();
    // Both signs are needed: a journal with content, and database bytes that already differ. With
    // only the first, the file could still be whole and ignoring the journal would go unnoticed.
    // After 20 seconds the wait gives up.
    while (!(QFileInfo(journal).size() > 0
             && fixture.folder.readBytes(CompanyRegistry::databaseFileName(1)) != before)
           && waited.elapsed() < 20000)
        QTest::qWait(20);
    writer.kill();
    writer.waitForFinished();
    // Without a journal left behind, the removal would have nothing to roll back and the rest
    // would prove nothing.
    QVERIFY2(QFileInfo(journal).size() > 0, "no hot journal was left");

    const CliResult removed = runCli(fixture, {QStringLiteral("remove-company"), QStringLiteral("0")});
    QCOMPARE(removed.err, QString());
    QCOMPARE(removed.exitCode, 0);
    // With company 0 gone, the old companies 1 and 2 sit at indexes 0 and 1, so position i holds
    // the content expected there.
    const QStringList expected{rowsOf1, rowsOf2};
    for (int i = 0; i < 2; ++i) {
        Connection connection(fixture.folder.strConn(i));
        // Catches a copy mixing pages from before and after the deletion, which a comparison of
        // rows alone might miss.
        QCOMPARE(Sql::scalar(connection.db(), QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(i))),
                 CompanyFixture::withoutListChanges(expected.at(i)));
    }
}

void tst_SettingsCommands::companyPrintsOneLinePerKey()
{
    CompanyFixture fixture;
    const CliResult first = runCli(fixture, {QStringLiteral("company"), QStringLiteral("0")});
    QCOMPARE(first.exitCode, 0);
    // A line break inside a value is printed as a backslash and an n, which keeps every key on one
    // line. A backslash is doubled to stay distinguishable, as in the memo of company 1 below.
    QCOMPARE(first.out, QStringLiteral("name\t甲公司\naddr\t台北市信義路一段1號\\n3樓\ntel\t02-1111\n"
                                       "memo\t月底發薪\\n主管核章\n"));
    const CliResult second = runCli(fixture, {QStringLiteral("company"), QStringLiteral("1")});
    QCOMPARE(second.out, QStringLiteral("name\t許氏乙公司\naddr\t新竹市\ntel\t03-2222\nmemo\tC:\\\\備份\n"));
}

void tst_SettingsCommands::setCompanyChangesTheGivenKeysOnly()
{
    CompanyFixture fixture;
    // The index stands between the two options, so options are accepted on either side of it. The
    // memo carries a literal backslash and n, which the command turns into a real line break.
    const CliResult result = runCli(fixture, {QStringLiteral("set-company"), QStringLiteral("--tel"),
                                              QStringLiteral("09"), QStringLiteral("1"), QStringLiteral("--memo"),
                                              QStringLiteral("第一行\\n第二行")});
    QCOMPARE(result.exitCode, 0);
    CompanyDetails expected = fixture.companies.at(1);
    expected.tel = QStringLiteral("09");
    expected.memo = QStringLiteral("第一行\n第二行");
    QCOMPARE(CompanySettings(fixture.folder.path()).details(1), expected);
    QCOMPARE(CompanySettings(fixture.folder.path()).details(0), fixture.companies.at(0));
}

void tst_SettingsCommands::addAndRemoveCompanies()
{
    CompanyFixture fixture;
    const CliResult added = runCli(fixture, {QStringLiteral("add-company"), QStringLiteral("--name"),
                                             QStringLiteral("丁公司")});
    QCOMPARE(added.exitCode, 0);
    // The output is the new company's index: three companies take 0 to 2, so the added one is 3
    // and the count becomes 4.
    QCOMPARE(added.out, QStringLiteral("3\n"));
    QCOMPARE(fixture.storedCount(), QStringLiteral("4"));
    QCOMPARE(CompanySettings(fixture.folder.path()).details(3).name, QStringLiteral("丁公司"));
    QCOMPARE(CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(3))),
             fixture.newCompanyContent());
    QCOMPARE(fixture.listChanges(3), QStringList{QStringLiteral("company-added\t3\t丁公司")});

    // Taken before the removal, since afterwards index 2 belongs to the company that was 3.
    const QString third =
        CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(2)));
    const CliResult removed = runCli(fixture, {QStringLiteral("remove-company"), QStringLiteral("1")});
    QCOMPARE(removed.exitCode, 0);
    QCOMPARE(fixture.storedCount(), QStringLiteral("3"));
    CompanySettings settings(fixture.folder.path());
    QCOMPARE(settings.details(1), fixture.companies.at(2));
    QCOMPARE(settings.details(2).name, QStringLiteral("丁公司"));
    QCOMPARE(CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(1))),
             third);
    // The removal is recorded in the company that took over index 1, with the index and name of
    // the one removed.
    QVERIFY(fixture.listChanges(1).contains(QStringLiteral("company-removed\t1\t許氏乙公司")));
}

void tst_SettingsCommands::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("companies");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 1 goes with a well-formed command that is refused, 2 with a command line that
    // can't be understood.
    QTest::newRow("remove the last remaining")
        << 1 << QStringList{QStringLiteral("remove-company"), QStringLiteral("0")} << 1 << SettingsTexts::cannotRemove;
    // Two companies have indexes 0 and 1, so 2 is the first one out of range.
    QTest::newRow("show beyond the count")
        << 2 << QStringList{QStringLiteral("company"), QStringLiteral("2")} << 1 << SettingsTexts::noSuchCompany.arg(2).arg(2);
    QTest::newRow("set beyond the count")
        << 2 << QStringList{QStringLiteral("set-company"), QStringLiteral("2"), QStringLiteral("--name"), QStringLiteral("X")}
        << 1 << SettingsTexts::noSuchCompany.arg(2).arg(2);
    // Only the emoji is named in the message; the Chinese character before it can be stored.
    QTest::newRow("unstorable name")
        << 2 << QStringList{QStringLiteral("add-company"), QStringLiteral("--name"), QStringLiteral("笑😀")}
        << 1 << SettingsTexts::unencodable.arg(QStringLiteral("😀"));
    QTest::newRow("index not a number")
        << 2 << QStringList{QStringLiteral("remove-company"), QStringLiteral("x")} << 2 << QStringLiteral("N 要的是公司序號（0、1、2…），不是 x");
    QTest::newRow("unknown option")
        << 2 << QStringList{QStringLiteral("set-company"), QStringLiteral("0"), QStringLiteral("--fax"), QStringLiteral("1")}
        << 2 << QStringLiteral("不認得的選項 --fax");
}

void tst_SettingsCommands::refusalsChangeNothing()
{
    QFETCH(int, companies);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    CompanyFixture fixture(companies);
    const auto before = fixture.snapshot();

    const CliResult result = runCli(fixture, arguments);
    QCOMPARE(result.exitCode, exitCode);
    // The message must fill the first line of the error output; more text may follow it.
    QVERIFY2(result.err.startsWith(message + u'\n'), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(fixture.snapshot(), before);
}

// Runs without a GUI application object, as these tests open no windows.
QTEST_GUILESS_MAIN(tst_SettingsCommands)
#include "tst_SettingsCommands.moc"
