#include "db/RestoreCarry.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The rows of a table beyond the restored file's last one: its own key, or
// for the records of a bank file the key of the bank file they belong to.
struct CarriedTable {
    QString table;
    QString key;
    QString lastTable;
    QString lastKey;
};

const QList<CarriedTable>& carriedTables()
{
    // The records first: their bank files' rows are what tells which are new.
    static const QList<CarriedTable> tables{
        {QStringLiteral("diskfile_record"), QStringLiteral("dr_log"), QStringLiteral("diskfile_log"),
         QStringLiteral("dl_id")},
        {QStringLiteral("diskfile_log"), QStringLiteral("dl_id"), QStringLiteral("diskfile_log"),
         QStringLiteral("dl_id")},
        {QStringLiteral("audit"), QStringLiteral("au_id"), QStringLiteral("audit"), QStringLiteral("au_id")},
    };
    return tables;
}

bool currentHasTable(const QSqlDatabase& db, const QString& table)
{
    return Sql::scalar(db, QStringLiteral("SELECT count(*) FROM current_company.sqlite_master "
                                          "WHERE type = 'table' AND name = ?"),
                       {table})
               .toInt()
        > 0;
}

// The restored table's columns, which the current one (made by the same or a
// later program) has too.
QString columnsOf(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString();
    return columns.join(u", ");
}

QString strConnOf(const QString& path)
{
    const QFileInfo info(path);
    return ConnectionString::build(info.absolutePath(), info.fileName());
}

} // namespace

void RestoreCarry::carryForward(const QString& restoredPath, const QString& currentPath)
{
    if (!QFileInfo(currentPath).isFile())
        return;
    Connection restored(strConnOf(restoredPath));
    QSqlDatabase& db = restored.db();
    Sql::exec(db, QStringLiteral("ATTACH DATABASE ? AS current_company"), {currentPath});
    {
        TransactionGuard transaction(db);
        for (const CarriedTable& carried : carriedTables()) {
            if (!Engine::hasTable(db, carried.table) || !Engine::hasTable(db, carried.lastTable)
                || !currentHasTable(db, carried.table))
                continue;
            // Names from the table above, never from outside.
            const QString columns = columnsOf(db, carried.table);
            Sql::exec(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM current_company.%1 "
                                         "WHERE %3 > (SELECT coalesce(max(%5), 0) FROM main.%4)")
                              .arg(carried.table, columns, carried.key, carried.lastTable, carried.lastKey));
        }
        transaction.commit();
    }
    Sql::exec(db, QStringLiteral("DETACH DATABASE current_company"));
}
