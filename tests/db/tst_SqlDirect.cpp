// Sql::Rows and Sql::Statement step SQLite's statements themselves; what
// they read, bind and refuse must be what QSqlQuery reads, binds and refuses.
#include "FailureOf.h"
#include "TestProgramFolder.h"
#include "db/Connection.h"
#include "db/EngineFailure.h"
#include "db/Sql.h"

#include <QSqlQuery>
#include <QTest>

// Every test puts the same values or statements through both ways and compares types, values and
// refusal texts, so QSqlQuery sets the expected result.
class tst_SqlDirect : public QObject {
    Q_OBJECT
private slots:
    void readsWhatQSqlQueryReads()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        QSqlDatabase& db = connection.db();
        // v is declared without a type, so SQLite stores each value in the class it was given in
        // and does not convert it.
        Sql::exec(db, "CREATE TABLE t (n INTEGER PRIMARY KEY, v)");
        // 2147483648 is one more than a signed 32-bit number holds, the blob begins with a zero
        // byte, and char(233) is a character outside ASCII joined on by SQL.
        Sql::exec(db, "INSERT INTO t (v) VALUES (5), (2147483648), (1.5), ('薪資 月'), (''), (NULL), (x'00ff'), "
                      "('𠀀 and a lone byte: ' || char(233))");
        const QString select = QStringLiteral("SELECT v FROM t WHERE n >= ? ORDER BY n");
        QSqlQuery query = Sql::exec(db, select, {1});
        // Both statements are open on the same connection and are stepped in turn, so neither may
        // disturb the other.
        Sql::Rows rows(db, select, {1});
        int count = 0;
        while (query.next()) {
            QVERIFY(rows.next());
            ++count;
            QCOMPARE(rows.value(0).metaType(), query.value(0).metaType());
            QCOMPARE(rows.value(0), query.value(0));
            QCOMPARE(rows.value(0).isNull(), query.value(0).isNull());
            QCOMPARE(rows.text(0), query.value(0).toString());
        }
        // Guards against a loop that ended early: eight values went in, and n >= 1 selects them
        // all.
        QCOMPARE(count, 8);
        QVERIFY(!rows.next());
        QVERIFY(!rows.next());  // stays at the end rather than starting over
    }

    void bindsWhatQSqlQueryBinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("Chinese text") << QVariant(QStringLiteral("員工’s 𠀀"));
        // Half of a surrogate pair has no valid UTF-8 form, so both ways must replace it alike.
        QTest::newRow("lone surrogate") << QVariant(QString(QChar(0xD800)) + u'a');
        QTest::newRow("int") << QVariant(7);
        QTest::newRow("64-bit") << QVariant(qint64(9999999999));
        QTest::newRow("double") << QVariant(2.25);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("invalid") << QVariant();
        // Not one of the plain types above, so this row checks that the value still ends up as the
        // driver would store it.
        QTest::newRow("date (bound by the driver)") << QVariant(QDate(2026, 12, 25));
    }
    void bindsWhatQSqlQueryBinds()
    {
        QFETCH(QVariant, value);
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        QSqlDatabase& db = connection.db();
        Sql::exec(db, "CREATE TABLE t (way TEXT, v)");
        Sql::Statement insert(db, "INSERT INTO t VALUES (?, ?)");
        insert.exec({QStringLiteral("statement"), value});
        // The second run reuses the prepared statement, which has to be reset and given its values
        // anew.
        insert.exec({QStringLiteral("statement again"), value});
        Sql::exec(db, "INSERT INTO t VALUES (?, ?)", {QStringLiteral("query"), value});
        // typeof and quote together tell NULL from '' and 7 from '7', so the three rows shrink to
        // one only if they were stored alike.
        QSqlQuery stored = Sql::exec(db, "SELECT DISTINCT typeof(v), quote(v) FROM t");
        QVERIFY(stored.next());
        QVERIFY2(!stored.next(), "bound differently");
        // Rules out that the single distinct row came from an insert that was lost.
        QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM t").toInt(), 3);
    }

    void refusesAsQSqlQueryRefuses()
    {
        TestProgramFolder folder;
        Connection connection(folder.strConn());
        QSqlDatabase& db = connection.db();
        Sql::exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY)");
        const QString insert = QStringLiteral("INSERT INTO t VALUES (?)");
        Sql::Statement statement(db, insert);
        statement.exec({QStringLiteral("a")});

        bool clash = false;
        const QString direct = failureOf([&] {
            try {
                statement.exec({QStringLiteral("a")});
            } catch (const KeyClash&) {
                clash = true;
                throw;
            }
        });
        QVERIFY(clash);
        // Neither refused insert stored anything, so the same value clashes again here and the two
        // texts can be compared in full.
        QCOMPARE(direct, failureOf([&] { Sql::exec(db, insert, {QStringLiteral("a")}); }));
        statement.exec({QStringLiteral("b")});  // still usable after a refusal
        // The rows are a and b; both refused attempts left none.
        QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM t").toInt(), 2);

        const QString bad = QStringLiteral("SELECT missing FROM t WHERE k = ?");
        // next() is not called, so the unknown column has to be reported by the constructor
        // already, where the statement is prepared.
        const QString refused = failureOf([&] { Sql::Rows rows(db, bad, {1}); });
        QVERIFY(refused.contains(QStringLiteral("no such column")));
        QCOMPARE(refused, failureOf([&] { Sql::exec(db, bad, {1}); }));
    }
};

QTEST_MAIN(tst_SqlDirect)
#include "tst_SqlDirect.moc"
