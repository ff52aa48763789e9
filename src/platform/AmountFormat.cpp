#include "platform/AmountFormat.h"

#include <QLocale>

QString formatAmount(qint64 amount)
{
    // Grouped the same way whatever the locale of the machine.
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions({});
    return grouped.toString(amount);
}
