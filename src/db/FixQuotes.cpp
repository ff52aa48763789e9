#include "db/FixQuotes.h"

QString FixQuotes(const QString& text)
{
    QString fixed = text;
    fixed.replace(QChar(u'\''), QChar(0x2019));
    return fixed;
}
