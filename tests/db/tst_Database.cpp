/*
 * Exercises the database layer from connection strings up to the unique keys of the entry tables.
 * Each slot that needs a database makes its own TestProgramFolder and connects with its strConn(),
 * so rows of one slot are not counted on by another. onServer() decides which engine's
 * expectations apply: some checks run for one engine alone, and slots that need a real file skip
 * on a server. Refusals are turned into text by failureOf or caught as Failure, and that text is
 * what gets compared. Connections that must be gone before the next step sit in inner blocks.
 */
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/FixQuotes.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/texts.h"
#include "db/TransactionGuard.h"
#include "FailureOf.h"
#include "folder/ProgramFolder.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class tst_Database : public QObject {
    Q_OBJECT
private slots:
    void connectionStringRoundTrip()
    {
        // The blanks around the file name must be trimmed before it is joined to the folder, or
        // the path would name another file. No user is passed, yet the expected string has UID=sa,
        // which build fills in.
        const QString strConn = ConnectionString::build("/opt/pay", "  ravarivo2.mdb ");
        QCOMPARE(strConn, QStringLiteral("DRIVER=QSQLITE;DBQ=/opt/pay/ravarivo2.mdb;UID=sa;PWD=;"));
        const ConnectionString parsed = ConnectionString::parse(strConn);
        QCOMPARE(parsed.driver, QStringLiteral("QSQLITE"));
        QCOMPARE(parsed.database, QStringLiteral("/opt/pay/ravarivo2.mdb"));
        QCOMPARE(parsed.user, QStringLiteral("sa"));
        QCOMPARE(parsed.password, QString());
        // The slash is added only where the folder lacks one, so "/a/" and "/a" both give "/a/b"
        // and never "/a//b".
        QCOMPARE(joinPath("/a/", "b"), QStringLiteral("/a/b"));
        QCOMPARE(joinPath("/a", "b"), QStringLiteral("/a/b"));
    }

    void fixQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain") << "E01" << "E01";
        QTest::newRow("one") << "it's" << QStringLiteral("it’s");
        // Each straight apostrophe is replaced wherever it stands, with no pairing into opening
        // and closing marks: three go in and three of the same sign come out.
        QTest::newRow("several") << "''a'" << QStringLiteral("’’a’");
        QTest::newRow("already fixed") << QStringLiteral("it’s") << QStringLiteral("it’s");
    }
    void fixQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, fixed);
        QCOMPARE(FixQuotes(text), fixed);
        // A second pass must change nothing, because text already stored in its fixed form can
        // come through again: it's becomes it’s and then stays it’s.
        QCOMPARE(FixQuotes(FixQuotes(text)), fixed);
    }

    void opensACompanyDatabase()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        // employee's columns stand in the order the import relies on.
        const QSqlRecord columns = Sql::exec(connection.db(), "SELECT * FROM employee WHERE 1 = 0").record();
        // The query's condition is false for every row, so it returns none, but record() still
        // describes the columns. The check therefore works on an empty table.
        QCOMPARE(columns.count(), 3);
        QCOMPARE((QStringList{columns.fieldName(0), columns.fieldName(1), columns.fieldName(2)}),
                 (QStringList{"em_id", "em_name", "em_acno"}));
        if (!folder.onServer()) {
            // Both settings are read through the Connection's own handle, because SQLite keeps
            // synchronous per connection and a second handle would report its own value.
            QCOMPARE(Sql::scalar(connection.db(), "PRAGMA journal_mode").toString(), QStringLiteral("delete"));
            QCOMPARE(Sql::scalar(connection.db(), "PRAGMA synchronous").toInt(), 2);  // FULL
            // Returning instead of skipping lets the column checks above count as a pass for
            // SQLite.
            return;
        }
        // On a server: by its service alone, no password anywhere, and in
        // the company's own schema.
        QCOMPARE(folder.strConn(), QStringLiteral("DRIVER=QPSQL;SERVICE=%1;DBQ=ravarivo0;").arg(folder.service()));
        QVERIFY(Engine::isServer(connection.db()));
        QVERIFY(Engine::hasTable(connection.db(), "hfile"));
        QVERIFY(Engine::hasIndex(connection.db(), "hfile_entry"));
        // A service name cannot carry other connection settings.
        const QString steered = failureOf([&] {
            // In libpq's key=value syntax an unquoted blank ends a value, so this suffix would add
            // a host setting if the service name were pasted in as it is.
            Connection other(ConnectionString::forCompany({}, "x.mdb", folder.service() + " host=elsewhere"));
        });
        QVERIFY2(steered.contains("elsewhere"), qPrintable(steered));
    }

    void missingDatabaseFailsAndCreatesNothing()
    {
        TestProgramFolder folder;
        const QString strConn = ConnectionString::forCompany(folder.path(), "ravarivo7.mdb", folder.service());
        // The constructor does the opening, so the failure has to come from there; no further call
        // is made on the object.
        const QString missing = failureOf([&] { Connection connection(strConn); });
        QVERIFY2(missing.contains("ravarivo7"), qPrintable(missing));
        // SQLite creates an absent file when it is opened in its usual mode, so without a check
        // beforehand a mistyped company would leave an empty database behind.
        QVERIFY(!QFile::exists(folder.file("ravarivo7.mdb")));
        // A server has no file to miss. The missing company shows by its tables, so the message
        // has to name one of them as well.
        if (folder.onServer())
            QVERIFY2(missing.contains("employee"), qPrintable(missing));
    }

    void fileWithoutCompanyTablesFails()
    {
        TestProgramFolder folder;
        if (folder.onServer())
            QSKIP("a file of the folder: SQLite only");
        QFile junk(folder.file("ravarivo3.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // SQLite does not read the content when it opens a file; the wrong header only comes to
        // light with the first statement. Connection must therefore run one before it reports
        // success.
        junk.write("this is no database");
        // Closing writes out the buffered bytes, so that the connection below finds the text and
        // not an empty file, which SQLite would take for a new database.
        junk.close();
        try {
            Connection connection(ConnectionString::build(folder.path(), "ravarivo3.mdb"));
            QFAIL("a file that is no company database must not open");
        } catch (const Failure& failure) {
            QVERIFY(failure.message().contains("ravarivo3.mdb"));
        }
    }

    void lockedDatabaseIsBusyNotMissingItsTables()
    {
        TestProgramFolder folder;
        if (folder.onServer())
            QSKIP("a file of the folder: SQLite only");
        const QString path = folder.file("ravarivo0.mdb");
        // These are plain Qt connections and not Connection objects. Two names give two separate
        // SQLite handles, which is what lets one lock the other out.
        const auto open = [&](const QString& name) {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(path);
            // With no timeout a blocked read fails at once instead of waiting for the lock. The
            // option has to be set before open() to take effect.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            return db.open() ? db : QSqlDatabase();
        };
        {
            QSqlDatabase holder = open("holder");
            QVERIFY(holder.isOpen());
            // In rollback-journal mode an exclusive transaction keeps other connections from
            // reading too, so the reader cannot even look at the list of tables.
            Sql::exec(holder, "BEGIN EXCLUSIVE");
            QSqlDatabase reader = open("reader");
            const QString busy = failureOf([&] { Schema::missingTables(reader); });
            // If the failed read were taken for an empty list, every company table would be
            // reported missing. It must surface as the busy text instead.
            QVERIFY2(busy.startsWith(DbTexts::busy), qPrintable(busy));
            Sql::exec(holder, "ROLLBACK");
            // The same reader is used again without reopening: the earlier refusal must leave
            // nothing behind on its connection.
            QCOMPARE(Schema::missingTables(reader), QStringList());
            Sql::exec(reader, "DROP TABLE employee");
            QCOMPARE(Schema::missingTables(reader), QStringList{"employee"});
            reader.close();
            holder.close();
        }
        // removeDatabase wants no QSqlDatabase of that name left alive, which is why holder and
        // reader went out of scope with the block above.
        QSqlDatabase::removeDatabase("reader");
        QSqlDatabase::removeDatabase("holder");
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        const QString insert = "INSERT INTO employee (em_id, em_name, em_acno) VALUES (?, ?, ?)";
        {
            TransactionGuard guard(connection.db());
            // No commit follows, so leaving the block destroys the guard and takes the row back.
            Sql::exec(connection.db(), insert, {"E01", "A", "1234567893"});
        }
        QCOMPARE(Sql::scalar(connection.db(), "SELECT count(*) FROM employee").toInt(), 0);
        {
            TransactionGuard guard(connection.db());
            // The same E01 can be inserted again only because the first attempt was rolled back;
            // otherwise its key would clash here.
            Sql::exec(connection.db(), insert, {"E01", "A", "1234567893"});
            guard.commit();
        }
        QCOMPARE(Sql::scalar(connection.db(), "SELECT count(*) FROM employee").toInt(), 1);
    }

    void refusedStatementCarriesTheEngineText()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        const QString insert = "INSERT INTO employee (em_id, em_name, em_acno) VALUES (?, ?, ?)";
        Sql::exec(connection.db(), insert, {"E01", "A", "1"});
        try {
            // Name and account number differ from the first row, so em_id alone causes the
            // refusal.
            Sql::exec(connection.db(), insert, {"E01", "B", "2"});
            QFAIL("a duplicate key must be refused");
        } catch (const Failure& failure) {
            // SQLite writes UNIQUE in capitals and PostgreSQL writes "unique constraint", hence
            // the comparison without regard to case.
            QVERIFY2(failure.message().contains("UNIQUE", Qt::CaseInsensitive), qPrintable(failure.message()));
        }
    }

    // The entries' unique keys refuse a second entry under one number as a
    // clash the stores may retry; an older file gets them when it is opened,
    // and init refuses one whose entries already hold a number twice.
    void entryKeysRefuseDuplicatesAndReachOlderFiles()
    {
        TestProgramFolder folder;
        {
            Connection connection(folder.strConn());
            const QString insert = "INSERT INTO hfile (hf_fileno, hf_seqno, hf_amt) VALUES ('0910200001', '00001', ?)";
            Sql::exec(connection.db(), insert, {100});
            QVERIFY_THROWS_EXCEPTION(KeyClash, Sql::exec(connection.db(), insert, {200}));
            // Here the two equal rows come in one statement, so the clash arises inside it and
            // neither row stays: mfile remains empty, which matters further down.
            QVERIFY_THROWS_EXCEPTION(KeyClash, Sql::exec(connection.db(),
                "INSERT INTO mfile (mf_fileno, mf_seqno) VALUES ('0910200001', '00001'), ('0910200001', '00001')"));
            // Without the two indexes the database looks like an older one. The block then closes
            // the connection before init works on it.
            Sql::exec(connection.db(), "DROP INDEX hfile_entry");
            Sql::exec(connection.db(), "DROP INDEX mfile_entry");
        }
        // init names a company by its file, or on a server by its schema.
        const QString company = folder.onServer() ? "ravarivo0" : "ravarivo0.mdb";
        QCOMPARE(ProgramFolder::init(folder.path(), "甲"), (QStringList{company + "\tmfile_entry",
                                                                        company + "\thfile_entry"}));
        // A second run finds both keys in place and reports nothing, so init may be repeated.
        QCOMPARE(ProgramFolder::init(folder.path(), "甲"), QStringList());

        {
            Connection connection(folder.strConn());
            // The index must go before the insert, which it would refuse: the entry with amount
            // 100 is still there under the same number, and 300 becomes its duplicate.
            Sql::exec(connection.db(), "DROP INDEX hfile_entry");
            Sql::exec(connection.db(), "DROP INDEX mfile_entry");
            Sql::exec(connection.db(),
                      "INSERT INTO hfile (hf_fileno, hf_seqno, hf_amt) VALUES ('0910200001', '00001', 300)");
        }
        // The file still opens and gets the key its entries allow; the one
        // they keep out is for the clerk to sort out, and init names it.
        const QString before = folder.databaseContent("ravarivo0.mdb");
        const QString refusal = failureOf([&] { ProgramFolder::init(folder.path(), "甲"); });
        QVERIFY2(refusal.contains(company) && refusal.contains("0910200001"), qPrintable(refusal));
        // A refused init must leave the content as it was, not half upgraded.
        QCOMPARE(folder.databaseContent("ravarivo0.mdb"), before);
        Connection connection(folder.strConn());
        // mfile has no rows to stand in the way, so opening adds its key; hfile holds
        // 0910200001/00001 twice and stays without one.
        QVERIFY(Engine::hasIndex(connection.db(), "mfile_entry"));
        QVERIFY(!Engine::hasIndex(connection.db(), "hfile_entry"));
    }

    void boundValuesAreNeverSql()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        // Pasted into the statement, this text would end the string and the value list and then
        // drop the table. Bound, it is stored and found again character for character, and the
        // SELECT also proves that employee still exists.
        const QString hostile = "x'); DROP TABLE employee; --";
        Sql::exec(connection.db(), "INSERT INTO employee (em_id, em_name, em_acno) VALUES (?, ?, ?)",
                  {hostile, hostile, "1"});
        QCOMPARE(Sql::scalar(connection.db(), "SELECT em_name FROM employee WHERE em_id = ?", {hostile}).toString(),
                 hostile);
    }
};

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
