#include "db/TextRows.h"

#include "db/Engine.h"
#include "db/Sql.h"

namespace {
// One column's values as an array literal the server parses itself: each
// element quoted, so commas, braces and quotes in a text stay part of it.
QString arrayLiteral(const QList<QStringList>& rows, qsizetype column)
{
    QString literal(QLatin1Char('{'));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (row > 0)
            literal += QLatin1Char(',');
        const QString& value = rows.at(row).at(column);
        if (value.isNull()) {
            literal += QLatin1String("NULL");
            continue;
        }
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        literal += QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return literal + QLatin1Char('}');
}
}

void TextRows::insert(const QSqlDatabase& db, const QString& insert, const QList<QStringList>& rows,
                      const QStringList& serverTypes)
{
    if (rows.isEmpty())
        return;
    const qsizetype columns = rows.first().size();
    if (!Engine::isServer(db)) {
        const QString marks = QStringLiteral("?, ").repeated(columns).chopped(2);
        Sql::Statement one(db, insert + QStringLiteral(" VALUES (") + marks + u')');
        for (const QStringList& row : rows)
            one.exec(QVariantList(row.begin(), row.end()));
        return;
    }
    QStringList arrays;
    QVariantList values;
    for (qsizetype column = 0; column < columns; ++column) {
        arrays << QStringLiteral("CAST(? AS %1[])").arg(column < serverTypes.size() ? serverTypes.at(column)
                                                                                   : QStringLiteral("TEXT"));
        values << arrayLiteral(rows, column);
    }
    Sql::exec(db, insert + QStringLiteral(" SELECT * FROM unnest(") + arrays.join(QStringLiteral(", ")) + u')', values);
}
