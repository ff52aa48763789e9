#include "rules/HistoryDate.h"

QDate HistoryDate::parse(const QString& typed)
{
    const QString text = typed.trimmed();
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
