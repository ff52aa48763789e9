// The server's connections go through our own libpq driver: what it reads,
// binds and refuses must be what Qt's PostgreSQL driver did, its
// transactions (BEGIN sent with the first statement) must hold or leave
// nothing, and a commit that changed rows must reach the company's
// listeners.
#include "FailureOf.h"
#include "TestServer.h"
#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/EngineFailure.h"
#include "db/PgDriver.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <functional>

namespace {

// Runs work on a connection through Qt's own driver, to the same database.
void withQtDriver(const QString& service, const std::function<void(QSqlDatabase&)>& work)
{
    // The random part keeps the name unique, since addDatabase replaces an existing connection of
    // the same name.
    const QString name = QStringLiteral("qt-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(QStringLiteral("service=") + service);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        work(db);
        // The inner block ends db's life before removeDatabase, which must not find a copy still
        // in use. Work must therefore not keep its QSqlDatabase or a query on it.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Gives the connection string for the test database's service; two connections made from it reach
// the same database.
QString office(const TestDatabase& database)
{
    return ConnectionString::forServer(database.service());
}

} // namespace

// The first tests run the same SQL through both drivers and compare the outcome, with Qt's driver
// as the measure. The later ones cover refusals, transactions and notifications on our driver
// alone.
class tst_PgDriver : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function, and a skip here skips that function, so no
    // test tries to connect without a server.
    void init()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void readsWhatQtsDriverRead()
    {
        TestDatabase database;
        Connection ours(office(database));
        Sql::exec(ours.db(), "CREATE TABLE t (n INTEGER, big BIGINT, txt TEXT, yes BOOLEAN, day DATE)");
        // The rows cover a number beyond 32 bits, text outside ASCII, an empty text beside a NULL
        // one, and NULL in every column.
        Sql::exec(ours.db(), "INSERT INTO t VALUES (5, 9999999999, '薪資 月', true, '2026-12-25'), "
                             "(NULL, NULL, '', false, NULL), (-1, 0, NULL, NULL, NULL)");
        // NULLS FIRST fixes the order as NULL, -1, 5, so both drivers can be compared row by row.
        // The window functions add computed columns: the sum is 9999999999 and the count 3 on
        // every row.
        const QString select = QStringLiteral("SELECT n, big, txt, yes, day, sum(big) OVER (), count(*) OVER () "
                                              "FROM t ORDER BY n NULLS FIRST");
        // Our rows are copied into plain values first, so the comparison below can walk them
        // beside the other driver's query.
        QList<QVariantList> read;
        QSqlQuery rows = Sql::exec(ours.db(), select);
        while (rows.next()) {
            QVariantList row;
            for (int column = 0; column < 7; ++column)
                row << rows.value(column);
            read << row;
        }
        QCOMPARE(read.size(), 3);
        withQtDriver(database.service(), [&](QSqlDatabase& qt) {
            QSqlQuery theirs(qt);
            QVERIFY(theirs.exec(select));
            for (const QVariantList& row : read) {
                QVERIFY(theirs.next());
                for (int column = 0; column < 7; ++column) {
                    QVariant expected = theirs.value(column);
                    // Qt's driver gives an unsigned 64-bit number for a
                    // BIGINT that is not negative; ours keeps it signed.
                    if (expected.typeId() == QMetaType::ULongLong)
                        expected = QVariant(expected.toLongLong());
                    // Types are compared before values because QVariant's == may convert between
                    // numeric types and would let a wrong type pass.
                    QVERIFY2(row.at(column).metaType() == expected.metaType(),
                             qPrintable(QStringLiteral("column %1: %2, not %3")
                                            .arg(column)
                                            .arg(row.at(column).metaType().name(), expected.metaType().name())));
                    // Checked apart from the value, because a null QString equals an empty one:
                    // without this line NULL and '' would count as the same.
                    QCOMPARE(row.at(column).isNull(), expected.isNull());
                    QCOMPARE(row.at(column), expected);
                }
            }
        });
    }

    void bindsWhatQtsDriverBound_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        // The quotes, the ? and the $1 would all mean something in SQL, and the last character
        // takes two UTF-16 units and four UTF-8 bytes.
        QTest::newRow("quotes and Chinese") << QVariant(QStringLiteral("員工's \"名\" ? $1 𠀀"));
        QTest::newRow("int") << QVariant(7);
        QTest::newRow("64-bit") << QVariant(qint64(9999999999));
        QTest::newRow("double") << QVariant(2.25);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("date") << QVariant(QDate(2026, 12, 25));
    }
    void bindsWhatQtsDriverBound()
    {
        QFETCH(QVariant, value);
        TestDatabase database;
        Connection ours(office(database));
        Sql::exec(ours.db(), "CREATE TABLE t (way TEXT, v TEXT)");
        // A '?' in a quoted text stays text, not a value.
        const QString insert = QStringLiteral("INSERT INTO t VALUES (? || '?', ?)");
        // The statement takes two values, as the quoted ? is no placeholder. The first value gets
        // that sign appended, so ours is stored as "ours?".
        Sql::exec(ours.db(), insert, {QStringLiteral("ours"), value});
        withQtDriver(database.service(), [&](QSqlDatabase& qt) {
            QSqlQuery theirs(qt);
            QVERIFY(theirs.prepare(insert));
            theirs.addBindValue(QStringLiteral("theirs"));
            theirs.addBindValue(value);
            QVERIFY2(theirs.exec(), qPrintable(theirs.lastError().text()));
        });
        // quote_nullable gives the bare word NULL for a null and '' for an empty text, so DISTINCT
        // keeps them apart. One row left means that both drivers stored the same.
        QSqlQuery stored = Sql::exec(ours.db(), "SELECT DISTINCT quote_nullable(v) FROM t");
        QVERIFY(stored.next());
        QVERIFY2(!stored.next(), "bound differently");
        // Shows that both inserts arrived, since DISTINCT alone would also yield one row if only
        // one had been stored.
        QCOMPARE(Sql::scalar(ours.db(), "SELECT string_agg(way, ',' ORDER BY way) FROM t").toString(),
                 QStringLiteral("ours?,theirs?"));
    }

    void refusesWithTheServersCodes()
    {
        TestDatabase database;
        Connection first(office(database));
        Connection second(office(database));
        Sql::exec(first.db(), "CREATE TABLE t (k TEXT PRIMARY KEY)");
        Sql::exec(first.db(), "INSERT INTO t VALUES (?)", {QStringLiteral("a")});

        bool clash = false;
        const QString refused = failureOf([&] {
            // The inner catch notes the exception's type and throws it on, so that failureOf can
            // still turn it into text.
            try {
                Sql::exec(second.db(), "INSERT INTO t VALUES (?)", {QStringLiteral("a")});
            } catch (const KeyClash&) {
                clash = true;
                throw;
            }
        });
        QVERIFY(clash);
        QVERIFY2(refused.contains(QStringLiteral("duplicate key")), qPrintable(refused));

        // The guard keeps the first connection's row lock until the end of the test. Neither guard
        // commits, and both are destroyed before the connections they refer to.
        TransactionGuard holding(first.db());
        Sql::exec(first.db(), "SELECT k FROM t WHERE k = ? FOR UPDATE", {QStringLiteral("a")});
        TransactionGuard waiting(second.db());
        // NOWAIT makes the server refuse a locked row at once. Without it the second connection
        // would wait for a lock that this same thread holds, and the test would hang.
        QVERIFY_THROWS_EXCEPTION(RowsInUse, Sql::exec(second.db(), "SELECT k FROM t WHERE k = ? FOR UPDATE NOWAIT",
                                                      {QStringLiteral("a")}));
    }

    // BEGIN travels with the first statement, with or without values; what
    // is not committed is gone, and a transaction that failed cannot commit.
    void transactionsHoldOrLeaveNothing()
    {
        TestDatabase database;
        Connection connection(office(database));
        QSqlDatabase& db = connection.db();
        Sql::exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY)");
        // Counts on the same connection, so it runs after each guard's block has ended and sees
        // what the transaction left.
        const auto count = [&] { return Sql::scalar(db, "SELECT count(*) FROM t").toInt(); };
        {
            TransactionGuard committed(db);
            Sql::exec(db, "INSERT INTO t VALUES (?)", {QStringLiteral("a")});
            Sql::exec(db, "INSERT INTO t VALUES ('b')");
            committed.commit();
        }
        QCOMPARE(count(), 2);
        // The first pass binds 'c' and the second writes it into the SQL, because statements with
        // and without values must both carry the BEGIN. The second pass would clash if the first
        // had not been rolled back.
        for (const QVariantList& values : {QVariantList{QStringLiteral("c")}, QVariantList{}}) {
            TransactionGuard dropped(db);
            Sql::exec(db, values.isEmpty() ? QStringLiteral("INSERT INTO t VALUES ('c')")
                                           : QStringLiteral("INSERT INTO t VALUES (?)"),
                      values);
        }
        QCOMPARE(count(), 2);
        {
            TransactionGuard failed(db);
            QVERIFY_THROWS_EXCEPTION(KeyClash, Sql::exec(db, "INSERT INTO t VALUES (?)", {QStringLiteral("a")}));
            // After an error PostgreSQL answers COMMIT with a rollback and reports no error, so
            // the driver has to notice this itself; otherwise the caller would believe the rows
            // were saved.
            QVERIFY_THROWS_EXCEPTION(SystemFailure, failed.commit());
        }
        TransactionGuard empty(db);  // nothing run: nothing to send
        empty.commit();
        QCOMPARE(count(), 2);
    }

    void aCommitThatChangedRowsReachesTheListeners()
    {
        TestDatabase database;
        Connection writer(office(database));
        Connection reader(office(database));
        // Done before anything listens, so creating the table adds nothing to the counts below.
        Sql::exec(writer.db(), "CREATE TABLE t (k TEXT)");
        ChangeWatcher watcher(reader.db());
        QSignalSpy changed(&watcher, &ChangeWatcher::changed);
        // This spy sits on the driver and counts each notification as it arrives, while the one
        // above sees only what the watcher makes of them.
        QSignalSpy heard(reader.db().driver(), &QSqlDriver::notification);
        {
            // A transaction that merely reads comes first. PostgreSQL delivers notifications in
            // the order of the commits, so one sent for it would arrive ahead of the other.
            TransactionGuard reading(writer.db());
            Sql::exec(writer.db(), "SELECT count(*) FROM t");
            reading.commit();
        }
        {
            TransactionGuard writing(writer.db());
            Sql::exec(writer.db(), "INSERT INTO t VALUES (?)", {QStringLiteral("a")});
            writing.commit();
        }
        // Notifications come in through the event loop, which wait() runs for up to 20 seconds;
        // without it neither spy would hear anything.
        QVERIFY(changed.wait(20000));
        // Only the commit that changed rows was told.
        QCOMPARE(heard.size(), 1);
        // The first argument of the signal is the channel, and that depends on the schema, here
        // public.
        QCOMPARE(heard.first().at(0).toString(), PgDriver::changeChannel(QStringLiteral("public")));
    }
};

QTEST_MAIN(tst_PgDriver)
#include "tst_PgDriver.moc"
