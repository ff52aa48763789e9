#pragma once

#include <QLocale>

class QDateEdit;

// Qt's own widgets (calendars, file dialogs) in the clerk's language. Set on
// those widgets alone, never as the default: the program's numbers and dates
// keep the forms it writes itself.
namespace TaiwanLocale {
QLocale locale();
// A date picker and its calendar in zh_TW; its display form stays its own.
void setUp(QDateEdit* picker);
}
