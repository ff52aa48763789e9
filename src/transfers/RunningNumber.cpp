/*
 * New numbers come from adding one to the trailing digits of the highest text so far.
 */
#include "transfers/RunningNumber.h"

#include "platform/Failure.h"

std::optional<QString> nextRunningNumber(const QString& highest, int width)
{
    // With width 4, "2403050012" leaves 0012 and gives 0013; empty text converts to 0 and gives
    // 0001, while 9999 gives five digits and is refused below.
    const qint64 next = highest.trimmed().right(width).toLongLong() + 1;
    const QString digits = QString::number(next).rightJustified(width, u'0');
    if (digits.size() > width)
        return std::nullopt;
    return digits;
}

QString dayStamp(const QDate& day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

QString nextNumberOfDay(const QVariant& highest, const QString& stamp, const QString& fullText)
{
    const auto running = nextRunningNumber(highest.toString(), DayRunningWidth);
    if (!running)
        throw Failure(fullText);
    return stamp + *running;
}
