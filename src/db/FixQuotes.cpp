/*
 * Swaps straight apostrophes for U+2019, in a string or through SQL built around a column.
 */
#include "db/FixQuotes.h"

QString FixQuotes(const QString& text)
{
    QString fixed = text;
    fixed.replace(QChar(u'\''), QChar(0x2019));
    return fixed;
}

QString fixedQuotesSql(const QString& column)
{
    return QStringLiteral("replace(coalesce(%1, ''), '''', '%2')").arg(column, QChar(0x2019));
}
