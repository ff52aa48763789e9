/*
 * Writes a list of rows by one of two paths, chosen by Engine::isServer(). Without a server, one
 * prepared statement runs once for each row; with one, arrayLiteral() turns each column into a
 * single bound text and unnest() spreads the columns back into rows. Both paths expect the rows to
 * have the same width and column order, and an empty list sends nothing.
 */
#include "db/TextRows.h"

#include "db/Engine.h"
#include "db/Sql.h"

#include <functional>

namespace {

bool isNullValue(const QVariant& value)
{
    // A QVariant holding a null QString is not null itself; without the second test it would be
    // written as an empty text.
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull());
}

// Looks at the type alone, so a null QVariant typed as Int still makes its column BIGINT.
bool isWhole(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong;
}

// One column's values as an array literal the server parses itself: each
// text quoted, so commas, braces and quotes in it stay part of it.
QString arrayLiteral(qsizetype count, const std::function<QVariant(qsizetype)>& valueAt)
{
    QString literal(QLatin1Char('{'));
    for (qsizetype row = 0; row < count; ++row) {
        if (row > 0)
            literal += QLatin1Char(',');
        // The form is chosen value by value: a, null and x"y give {"a",NULL,"x\"y"}. The quotes
        // also keep a text that reads NULL from becoming a null.
        const QVariant value = valueAt(row);
        if (isNullValue(value)) {
            literal += QLatin1String("NULL");
        } else if (isWhole(value)) {
            literal += QString::number(value.toLongLong());
        } else {
            QString quoted = value.toString();
            // Backslashes are doubled first; the other way round, those added before the quotes
            // would be doubled too.
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            literal += QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return literal + QLatin1Char('}');
}

QString arrayMark(bool whole)
{
    return whole ? QStringLiteral("CAST(? AS BIGINT[])") : QStringLiteral("CAST(? AS TEXT[])");
}

} // namespace

void TextRows::insert(const QSqlDatabase& db, const QString& insert, const QList<QStringList>& rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    // A null QString stays recognisable inside its QVariant, so it still arrives as NULL.
    for (const QStringList& row : rows)
        values << QVariantList(row.begin(), row.end());
    TextRows::insert(db, insert, values);
}

void TextRows::insert(const QSqlDatabase& db, const QString& insert, const QList<QVariantList>& rows)
{
    if (rows.isEmpty())
        return;
    const qsizetype columns = rows.first().size();
    if (!Engine::isServer(db)) {
        // Three columns give "?, ?, ?, ", and chopping two characters drops the last separator.
        // The first row therefore needs at least one value.
        const QString marks = QStringLiteral("?, ").repeated(columns).chopped(2);
        Sql::Statement one(db, insert + QStringLiteral(" VALUES (") + marks + u')');
        // Each row is a statement of its own, so the rows before a refused one stay unless the
        // caller's transaction is rolled back.
        for (const QVariantList& row : rows)
            one.exec(row);
        return;
    }
    QStringList arrays;
    QVariantList values;
    for (qsizetype column = 0; column < columns; ++column) {
        arrays << arrayMark(isWhole(rows.first().at(column)));
        values << arrayLiteral(rows.size(), [&](qsizetype row) { return rows.at(row).at(column); });
    }
    // unnest() pairs the arrays by position, so element k of each makes up row k. Two columns bind
    // two values, whether there are 3 rows or 3000.
    Sql::exec(db, insert + QStringLiteral(" SELECT * FROM unnest(") + arrays.join(QStringLiteral(", ")) + u')', values);
}

void TextRows::update(const QSqlDatabase& db, const QString& table, const QStringList& set, const QStringList& keys,
                      const QList<QVariantList>& rows)
{
    if (rows.isEmpty())
        return;
    QStringList assignments;
    QStringList matches;
    if (!Engine::isServer(db)) {
        // The marks for set come before those for keys, matching the order of values in a row.
        for (const QString& column : set)
            assignments << column + QStringLiteral(" = ?");
        for (const QString& column : keys)
            matches << column + QStringLiteral(" = ?");
        Sql::Statement one(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(table, assignments.join(QStringLiteral(", ")),
                                        matches.join(QStringLiteral(" AND "))));
        for (const QVariantList& row : rows)
            one.exec(row);
        return;
    }
    const QStringList columns = set + keys;
    QStringList arrays;
    QVariantList values;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        arrays << arrayMark(isWhole(rows.first().at(column)));
        values << arrayLiteral(rows.size(), [&](qsizetype row) { return rows.at(row).at(column); });
    }
    for (const QString& column : set)
        assignments << QStringLiteral("%1 = v.%1").arg(column);
    for (const QString& column : keys)
        matches << QStringLiteral("%1.%2 = v.%2").arg(table, column);
    // With set "amount" and key "id" on table t this reads UPDATE t SET amount = v.amount FROM
    // unnest(...) AS v(amount, id) WHERE t.id = v.id. A column must not be in both lists, as v
    // would then hold its name twice. Keys should not repeat either: the server applies just one
    // of the matching rows and does not say which.
    Sql::exec(db,
              QStringLiteral("UPDATE %1 SET %2 FROM unnest(%3) AS v(%4) WHERE %5")
                  .arg(table, assignments.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                       columns.join(QStringLiteral(", ")), matches.join(QStringLiteral(" AND "))),
              values);
}
