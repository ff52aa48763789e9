/*
 * Turns database values into the register's printed text, handing back as it stands whatever does
 * not convert to a number.
 */
#include "output/RegisterFormat.h"

#include "rules/Amount.h"

QString RegisterFormat::account(const QVariant& acno)
{
    bool ok = false;
    const QString text = acno.toString();
    const qulonglong number = text.trimmed().toULongLong(&ok);
    if (!ok)
        return text;
    // 1234567890 becomes "12-3-4567890", 12 becomes "00-0-0000012", and eleven digits such as
    // 12345678901 give "123-4-5678901".
    const QString digits = QString::number(number).rightJustified(10, u'0');
    const qsizetype first = digits.size() - 8;
    return digits.left(first) + u'-' + digits.mid(first, 1) + u'-' + digits.right(7);
}

QString RegisterFormat::amount(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? formatAmount(number) : value.toString();
}

QString RegisterFormat::sum(qint64 value)
{
    return value < 0 ? QStringLiteral("-$") + formatAmount(-value) : u'$' + formatAmount(value);
}
