#include "TransferFixture.h"

#include "db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

void TransferFixture::addEntry(const QString& fileno, const QString& seqno, const QString& id,
                               const QVariant& amount, const QString& memo, const QString& description)
{
    Sql::exec(connection.db(),
              QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {fileno, seqno, id, amount, memo, description});
}

void TransferFixture::addHistory(const QString& date, const QString& fileno, const QString& seqno,
                                 const QString& id, const QVariant& amount, const QString& memo,
                                 const QString& description)
{
    Sql::exec(connection.db(),
              QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, "
                             "hf_memo, hf_description) VALUES (?, ?, ?, ?, '', '', ?, ?, ?)"),
              {date, fileno, seqno, id, amount, memo, description});
}

QStringList TransferFixture::rows(const QString& select, const QVariantList& values)
{
    QSqlQuery query = Sql::exec(connection.db(), select, values);
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join(u'|');
    }
    return rows;
}
