#include "db/Schema.h"

#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QSqlError>
#include <QUuid>

namespace {

// Tables that came after the first company files went out; init adds each
// to a database that lacks it, and the program works without them.
struct LaterTable {
    QString name;
    QStringList statements;
};

const QList<LaterTable>& laterTables()
{
    static const QList<LaterTable> tables{
        {QStringLiteral("diskfile_log"),
         {QStringLiteral("CREATE TABLE diskfile_log (dl_id INTEGER NOT NULL PRIMARY KEY, dl_written TEXT, "
                         "dl_mode TEXT, dl_filenos TEXT, dl_target TEXT, dl_records INTEGER, dl_total INTEGER, "
                         "dl_sha256 TEXT, dl_copy TEXT)")}},
    };
    return tables;
}

bool hasTable(const QSqlDatabase& db, const QString& table)
{
    return db.tables().contains(table, Qt::CaseInsensitive);
}

} // namespace

QStringList Schema::statements()
{
    // employee's columns stay in this order: the import inserts by position.
    QStringList all{
        QStringLiteral("CREATE TABLE employee (em_id TEXT NOT NULL PRIMARY KEY, em_name TEXT, em_acno TEXT)"),
        QStringLiteral("CREATE TABLE mfile (mf_seqno TEXT, mf_id TEXT, mf_amt INTEGER, mf_memo TEXT, "
                       "mf_fileno TEXT, mf_description TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX mfile_entry ON mfile (mf_fileno, mf_seqno)"),
        QStringLiteral("CREATE TABLE hfile (hf_date TEXT, hf_fileno TEXT, hf_seqno TEXT, hf_id TEXT, "
                       "hf_name TEXT, hf_acno TEXT, hf_amt INTEGER, hf_memo TEXT, hf_description TEXT)"),
        QStringLiteral("CREATE INDEX hfile_fileno ON hfile (hf_fileno)"),
        QStringLiteral("CREATE INDEX hfile_date ON hfile (hf_date)"),
    };
    for (const LaterTable& table : laterTables())
        all += table.statements;
    return all;
}

QStringList Schema::addLaterTables(QSqlDatabase& db)
{
    QList<LaterTable> missing;
    for (const LaterTable& table : laterTables()) {
        if (!hasTable(db, table.name))
            missing << table;
    }
    QStringList added;
    if (missing.isEmpty())
        return added;
    TransactionGuard transaction(db);
    for (const LaterTable& table : missing) {
        for (const QString& statement : table.statements)
            Sql::exec(db, statement);
        added << table.name;
    }
    transaction.commit();
    return added;
}

QStringList Schema::requiredTables()
{
    return {QStringLiteral("employee"), QStringLiteral("mfile"), QStringLiteral("hfile")};
}

QStringList Schema::missingTables(const QSqlDatabase& db)
{
    QStringList missing;
    for (const QString& table : requiredTables()) {
        if (!hasTable(db, table))
            missing << table;
    }
    return missing;
}

void Schema::createDatabaseFile(const QString& path)
{
    StagedFile staged = StagedFile::produce(path, [&](const QString& partial) {
        const QString name = QStringLiteral("schema-") + QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(partial);
        bool ok = db.open();
        QString reason = db.lastError().text();
        if (ok) {
            try {
                Sql::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                db.transaction();
                for (const QString& statement : statements())
                    Sql::exec(db, statement);
                ok = db.commit();
                reason = db.lastError().text();
            } catch (const Failure& failure) {
                ok = false;
                reason = failure.message();
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        if (!ok)
            throw Failure(QStringLiteral("無法建立資料庫 %1：%2").arg(path, reason));
    });
    staged.putInPlace();
}
