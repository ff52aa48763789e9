/*
 * Supplies the Traditional Chinese locale for Taiwan and applies it to date pickers.
 */
#include "platform/TaiwanLocale.h"

#include <QCalendarWidget>
#include <QDateEdit>

QLocale TaiwanLocale::locale()
{
    return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
}

void TaiwanLocale::setUp(QDateEdit* picker)
{
    picker->setLocale(locale());
    // Null unless the picker's calendar popup is enabled, so enable that before calling setUp().
    if (QCalendarWidget* calendar = picker->calendarWidget()) {
        calendar->setLocale(locale());
        calendar->setFirstDayOfWeek(Qt::Sunday);
    }
}
