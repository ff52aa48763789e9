#include "output/RegisterFormat.h"

#include <QLocale>

namespace {

QString grouped(qint64 value)
{
    // The register groups with "," whatever the machine's locale.
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(value);
}

} // namespace

QString RegisterFormat::account(const QVariant& acno)
{
    bool ok = false;
    const QString text = acno.toString();
    const qulonglong number = text.trimmed().toULongLong(&ok);
    if (!ok)
        return text;
    const QString digits = QString::number(number).rightJustified(10, u'0');
    const qsizetype first = digits.size() - 8;
    return digits.left(first) + u'-' + digits.mid(first, 1) + u'-' + digits.right(7);
}

QString RegisterFormat::amount(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? grouped(number) : value.toString();
}

QString RegisterFormat::sum(qint64 value)
{
    return value < 0 ? QStringLiteral("-$") + grouped(-value) : u'$' + grouped(value);
}
