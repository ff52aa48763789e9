#include "transfers/RunningNumber.h"

std::optional<QString> nextRunningNumber(const QString& highest, int width)
{
    const qint64 next = highest.trimmed().right(width).toLongLong() + 1;
    const QString digits = QString::number(next).rightJustified(width, u'0');
    if (digits.size() > width)
        return std::nullopt;
    return digits;
}
