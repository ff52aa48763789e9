/*
 * Looks for characters that would break a line, and adds with a built-in overflow test because
 * signed overflow is undefined.
 */
#include "platform/FieldLimits.h"

bool FieldLimits::fitsOneLine(const QString& text)
{
    for (const QChar c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            return false;
    return true;
}

std::optional<qint64> FieldLimits::checkedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}
