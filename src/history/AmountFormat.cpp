#include "history/AmountFormat.h"

#include <QLocale>

QString formatAmount(qint64 amount)
{
    // The Taiwanese locale groups as the clerk's system does, whatever the
    // locale of the machine the program runs on.
    static const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    return taiwan.toString(amount);
}
