#include "TransferFixture.h"

#include "db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
