/*
 * Rewrites the kept copies' paths in one company database, in a single transaction. A removal runs
 * it on the staged database, before that takes its new place.
 */
#include "folder/KeptCopyRecord.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "folder/KeptCopiesShift.h"

#include <QFileInfo>
#include <QSqlQuery>

void KeptCopyRecord::follow(const QString& databasePath, int from, int to)
{
    const QFileInfo file(databasePath);
    Connection connection(ConnectionString::build(file.absolutePath(), file.fileName()));
    QSqlDatabase& db = connection.db();
    TransactionGuard transaction(db);
    QSqlQuery copies = Sql::exec(db, QStringLiteral("SELECT dl_id, dl_copy FROM diskfile_log WHERE dl_copy <> ''"));
    // The changed paths are collected first, so that no row is updated while the query is still
    // reading the same table.
    QList<std::pair<qint64, QString>> moved;
    while (copies.next()) {
        const QString copy = copies.value(1).toString();
        // Paths outside sent/<from>/ come back unchanged and cost no update.
        if (const QString path = KeptCopiesShift::movedPath(copy, from, to); path != copy)
            moved << std::pair{copies.value(0).toLongLong(), path};
    }
    for (const auto& [id, path] : moved)
        Sql::exec(db, QStringLiteral("UPDATE diskfile_log SET dl_copy = ? WHERE dl_id = ?"), {path, id});
    transaction.commit();
}
