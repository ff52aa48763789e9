#include "rules/HistoryDate.h"

#include <QRegularExpression>

QDate HistoryDate::parse(const QString& typed)
{
    const QString text = typed.trimmed();
    // QDate reads a sign or a longer year too; a typed date has neither.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}([/-])\d{1,2}\1\d{1,2}$)"));
    if (!form.match(text).hasMatch())
        return {};
    // "M" and "d" also take a leading zero, so these two cover yyyy/MM/dd.
    const QDate slashed = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
    return slashed.isValid() ? slashed : QDate::fromString(text, QStringLiteral("yyyy-M-d"));
}

QString HistoryDate::shortText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/M/d"));
}

QString HistoryDate::isoText(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QDate HistoryDate::fromIso(const QString& stored)
{
    return QDate::fromString(stored, Qt::ISODate);
}
