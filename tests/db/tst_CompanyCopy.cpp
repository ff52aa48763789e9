/*
 * Copies a filled company from one database to another, file to file or through a server schema
 * and back, and compares row counts, amount totals and the full content of both ends.
 * fillEveryTable prepares the data, and most expected figures derive from its rows. A
 * CompanySource keeps the company locked against writes as long as it lives, so its scope matters.
 * toFile only stages its result until putInPlace is called, while copy and toServer work inside a
 * transaction that the caller opens and commits.
 */
#include "db/CompanyCopy.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/copyTexts.h"
#include "db/DatabaseCopy.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "FailureOf.h"
#include "folder/ProgramFolder.h"
#include "TestProgramFolder.h"
#include "TestServer.h"

#include <QTest>

namespace {

// A company with rows in every table: Chinese text, a quote already fixed,
// empty values, nulls and a ten-digit amount.
void fillEveryTable(const TestProgramFolder& folder)
{
    folder.addEmployee("E01", "王小明", "0123456789012");
    folder.exec("INSERT INTO employee VALUES ('E02', 'O’Neil', NULL)");
    folder.addEntry("2612210001", "0001", "E01", 9999999999LL, "薪資", "十二月");
    folder.addEntry("2612210001", "0002", "E02", QVariant(), QVariant(), "十二月");
    // History holds two files: 2612010001 with 1500 + 2500 = 4000 in two entries and 2612020001
    // with 9999999999 in one. The totals expected later, 10000003999 and 3 entries, come from
    // here. hfile_summary gets no insert of its own, as triggers on hfile fill it.
    folder.addHistory({{"2026-12-01", "2612010001", "0001", "E01", "王小明", "0123456789012", 1500, "獎金", "十一月"},
                       {"2026-12-01", "2612010001", "0002", "E02", "", "", 2500, QVariant(), "十一月"},
                       {"2026-12-02", "2612020001", "0001", "E01", "王小明", "0123456789012", 9999999999LL, "",
                        "年終"}});
    // The inserts from here on name no columns, so their values have to follow the order in which
    // each table declares them.
    folder.exec("INSERT INTO diskfile_log VALUES (1, '2026-12-01T10:00:00', 'history', '2612010001', "
                "'/media/a/pay.txt', 2, 4000, 'ab12', 'sent/1.txt')");
    folder.exec("INSERT INTO diskfile_record VALUES (1, '0123456789012', 1500), (1, '', 2500)");
    folder.exec("INSERT INTO file_state VALUES ('history', '2612010001', 'written', '2026-12-01T10:00:00')");
    folder.exec("INSERT INTO audit VALUES (1, '2026-12-01T10:00:00', '小華', 'cut-off', '2612010001', 'x', "
                "NULL, 4000)");
}

// Company 0 of folder copied into a schema of a fresh server database and
// from there back into the folder's file back; what went to the server.
QList<CopiedTable> copyThroughServer(const TestProgramFolder& folder, const QString& back)
{
    // Declared outside the block because both ways use the same database; it also outlives the
    // connections to it.
    const TestDatabase office;
    QList<CopiedTable> copied;
    {
        // The block closes the source and the server connection before the way back begins.
        CompanySource source(folder.strConn());
        Connection server(ConnectionString::forServer(office.service()));
        // Without the commit below the guard would roll back, and the connection that reads the
        // schema next would find no company.
        TransactionGuard writing(server.db());
        Schema::addCompanyList(server.db());  // an office is set up before its companies
        copied = CompanyCopy::toServer(source.db(), server.db(), "ravarivo0");
        writing.commit();
    }
    // The way back reads the schema just written, so a value altered on either way shows when the
    // caller compares the files.
    CompanySource source(ConnectionString::forSchema(office.service(), "ravarivo0"));
    CompanyCopy::toFile(source.db(), folder.file(ProgramFolder::templateFileName()), folder.file(back))
        .file.putInPlace();
    return copied;
}

QStringList tableNamesOf(const QString& strConn)
{
    Connection connection(strConn);
    QStringList names = connection.db().tables();
    names.sort();
    return names;
}

} // namespace

class tst_CompanyCopy : public QObject {
    Q_OBJECT
private slots:
    void everyTableOfACompanyIsTaken()
    {
        // Holds the list of tables against the database: a table added to one and not to the other
        // fails here. Both sides are sorted, so the order of declaration does not count.
        TestProgramFolder folder;
        QStringList listed;
        for (const Schema::CompanyTable& table : Schema::companyTables())
            listed << table.name;
        listed.sort();
        QCOMPARE(listed, tableNamesOf(folder.strConn()));
    }

    void copiesEveryRowIntoAFileMadeFromTheTemplate()
    {
        TestProgramFolder folder;
        fillEveryTable(folder);
        // The raw bytes are kept besides the content, to show that copying writes nothing into the
        // source file.
        const QByteArray sourceBytes = folder.readBytes("ravarivo0.mdb");
        {
            CompanySource source(folder.strConn());
            CompanyCopy::StagedCompany staged = CompanyCopy::toFile(
                source.db(), folder.file(ProgramFolder::templateFileName()), folder.file("copy.mdb"));
            // Until putInPlace nothing exists under the target name, so a copy given up before
            // that leaves no partly filled company there.
            QVERIFY(!QFile::exists(folder.file("copy.mdb")));
            staged.file.putInPlace();
            const auto mfile = std::find_if(staged.tables.begin(), staged.tables.end(),
                                            [](const CopiedTable& t) { return t.name == u"mfile"; });
            // Two rows but a total of 9999999999: the second entry has no amount, and NULL adds
            // nothing. The figure exceeds 32 bits.
            QCOMPARE(*mfile, (CopiedTable{"mfile", 2, {{"mf_amt", 9999999999LL}}}));
        }
        // hfile_summary among them: built on the way by the copy's triggers.
        QCOMPARE(folder.databaseContent("copy.mdb"), folder.databaseContent("ravarivo0.mdb"));
        QCOMPARE(folder.readBytes("ravarivo0.mdb"), sourceBytes);
        QCOMPARE(DatabaseCopy::integrity(folder.file("copy.mdb")), QStringLiteral("ok"));
    }

    void anOlderFileLeavesItsLaterTablesEmpty()
    {
        TestProgramFolder folder;
        fillEveryTable(folder);
        // Read before the tables are dropped, because the copy's summary is compared with this
        // content.
        const QString full = folder.databaseContent("ravarivo0.mdb");
        // hfile_summary goes too, but unlike the other three it comes back in the copy, computed
        // from the hfile rows as they are inserted.
        for (const char* table : {"diskfile_log", "diskfile_record", "audit", "hfile_summary"})
            folder.exec(QStringLiteral("DROP TABLE ") + table);
        CompanySource source(folder.strConn());
        CompanyCopy::toFile(source.db(), folder.file(ProgramFolder::templateFileName()), folder.file("copy.mdb"))
            .file.putInPlace();
        // The first tab-separated field of a content line is the name of its table.
        const auto linesOf = [](const QString& content, const QStringList& tables) {
            QStringList lines;
            for (const QString& line : content.split(u'\n')) {
                if (tables.contains(line.section(u'\t', 0, 0)))
                    lines << line;
            }
            return lines;
        };
        const QString copy = folder.databaseContent("copy.mdb");
        QCOMPARE(linesOf(copy, {"diskfile_log", "diskfile_record", "audit"}), QStringList());
        QCOMPARE(linesOf(copy, {"hfile", "hfile_summary"}), linesOf(full, {"hfile", "hfile_summary"}));
    }

    void aFaultOnTheTargetRollsItBack_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("row refused")
            << "CREATE TRIGGER fault BEFORE INSERT ON hfile WHEN NEW.hf_seqno = '0002' "
               "BEGIN SELECT RAISE(ABORT, 'no room'); END"
            << CopyTexts::rowsRefused.arg("hfile", "");
        // The trigger adds 1 to each inserted amount. Only the first entry has one, as NULL + 1
        // stays NULL, so the total goes from 9999999999 to 10000000000.
        QTest::newRow("amount changed")
            << "CREATE TRIGGER fault AFTER INSERT ON mfile BEGIN "
               "UPDATE mfile SET mf_amt = mf_amt + 1 WHERE rowid = NEW.rowid; END"
            << CopyTexts::figuresDiffer.arg("mfile", "2 筆、mf_amt 合計 9999999999", "2 筆、mf_amt 合計 10000000000");
        QTest::newRow("row lost")
            << "CREATE TRIGGER fault AFTER INSERT ON employee WHEN NEW.em_id = 'E02' BEGIN "
               "DELETE FROM employee WHERE em_id = 'E02'; END"
            << CopyTexts::figuresDiffer.arg("employee", "2 筆", "1 筆");
        // The 1 is the single audit row of the source, which has nowhere to go.
        QTest::newRow("a table with rows missing") << "DROP TABLE audit" << CopyTexts::tableMissing.arg("audit").arg(1);
        // The expected 10 is 9 + 1: at the third row the fault sets the first file's summary to 9,
        // and only then is the second file's summary added with its one entry. Were the fault to
        // fire last, both would be 9 and the sum 18.
        QTest::newRow("the summary built wrong")
            << "CREATE TRIGGER fault AFTER INSERT ON hfile BEGIN UPDATE hfile_summary SET hs_entries = 9; END"
            << CopyTexts::figuresDiffer.arg("hfile_summary", "2 筆、hs_amt 合計 10000003999、hs_entries 合計 3",
                                            "2 筆、hs_amt 合計 10000003999、hs_entries 合計 10");
    }
    void aFaultOnTheTargetRollsItBack()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestProgramFolder folder;
        fillEveryTable(folder);
        // The target is a plain copy of the template without the staging of toFile, so the
        // transaction alone has to undo the rows.
        DatabaseCopy::copy(folder.file(ProgramFolder::templateFileName()), folder.file("target.mdb"));
        const QString targetConn = ConnectionString::build(folder.path(), "target.mdb");
        const QString before = folder.databaseContent("target.mdb");
        CompanySource source(folder.strConn());
        Connection target(targetConn);
        // In the copy's own connection: a table dropped there stays dropped.
        Sql::exec(target.db(), fault);
        // When copy throws, commit is not reached, and the guard rolls back as it leaves the
        // scope.
        const QString failure = failureOf([&] {
            TransactionGuard writing(target.db());
            CompanyCopy::copy(source.db(), target.db());
            writing.commit();
        });
        // Only the start is compared, since the text for refused rows is built with its second
        // argument left empty.
        QVERIFY2(failure.startsWith(message), qPrintable(failure));
        // The fault ran before the transaction and stays in the target. The comparison is still
        // equal because it goes by rows, and the audit table held none in the template.
        QCOMPARE(folder.databaseContent("target.mdb"), before);
    }

    // A clerk's write waits for the copy to end instead of landing in a
    // company that is being moved.
    void aCompanyBeingCopiedTakesNoWrites()
    {
        TestProgramFolder folder;
        CompanySource source(folder.strConn());
        Connection clerk(folder.strConn());
        // A wait of 50 ms lets the refusal come quickly.
        Sql::exec(clerk.db(), "PRAGMA busy_timeout = 50");
        // Constructing the guard is enough to fail: it asks for the write lock at once, not at the
        // first write.
        QVERIFY(!failureOf([&] { TransactionGuard writing(clerk.db()); }).isEmpty());
    }

    void roundTripThroughTheServer()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
        TestProgramFolder folder;
        fillEveryTable(folder);
        QVERIFY(copyThroughServer(folder, "back.mdb").contains(CopiedTable{"hfile", 3, {{"hf_amt", 10000003999LL}}}));
        QCOMPARE(folder.databaseContent("back.mdb"), folder.databaseContent("ravarivo0.mdb"));
    }

    // More rows than one statement takes, and a last statement of fewer.
    void manyRowsGoInSeveralStatements()
    {
        TestProgramFolder folder;
        folder.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                    "INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_amt) "
                    "SELECT '2026-12-01', '2612010001', printf('%05d', i), i FROM n");
        // The amounts run from 1 to 450, and 450 × 451 / 2 = 101475.
        const CopiedTable hfile{"hfile", 450, {{"hf_amt", 101475}}};
        {
            // The source is released at the end of this block, before copyThroughServer opens one
            // on the same company.
            CompanySource source(folder.strConn());
            CompanyCopy::StagedCompany staged = CompanyCopy::toFile(
                source.db(), folder.file(ProgramFolder::templateFileName()), folder.file("copy.mdb"));
            QVERIFY(staged.tables.contains(hfile));
            staged.file.putInPlace();
        }
        QCOMPARE(folder.databaseContent("copy.mdb"), folder.databaseContent("ravarivo0.mdb"));
        // Returns instead of skipping: the file half has been checked by now, and a skip would
        // report the whole test as skipped.
        if (TestServer::service().isEmpty())
            return;
        QVERIFY(copyThroughServer(folder, "back.mdb").contains(hfile));
        QCOMPARE(folder.databaseContent("back.mdb"), folder.databaseContent("ravarivo0.mdb"));
    }
};

QTEST_GUILESS_MAIN(tst_CompanyCopy)
#include "tst_CompanyCopy.moc"
