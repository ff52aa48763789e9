/*
 * Reads query results back as lines of text that tests can compare, and puts a transfer file into
 * its written state. Both work on the fixture's one open connection.
 */
#include "TransferFixture.h"

#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "transfers/FileStateStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList TransferFixture::rows(const QString& select, const QVariantList& values)
{
    QSqlQuery query = Sql::exec(connection.db(), select, values);
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        // NULL is spelled out, as toString() would make it look like an empty text.
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join(u'|');
    }
    return rows;
}

void TransferFixture::markWritten(const QString& fileno, const QDate& day)
{
    // The log record and the file's state are committed together, after both have succeeded.
    TransactionGuard transaction(connection.db());
    // As a bank file does: its record first, which the state follows.
    Sql::exec(connection.db(),
              QStringLiteral("INSERT INTO diskfile_log (dl_id, dl_written, dl_mode, dl_filenos) "
                             "SELECT coalesce(max(dl_id), 0) + 1, ?, 'current', ? FROM diskfile_log"),
              {day.toString(Qt::ISODate) + QStringLiteral("T09:00:00.000"), fileno});
    FileStateStore(connection.db()).markWritten(FileSource::Current, {fileno}, day);
    transaction.commit();
}

QStringList TransferFixture::auditActions()
{
    return rows(QStringLiteral("SELECT CASE WHEN au_action = 'override' THEN 'override ' || au_detail ELSE au_action END "
                               "FROM audit ORDER BY au_id"));
}
