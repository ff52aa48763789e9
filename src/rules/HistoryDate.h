#pragma once

#include <QDate>
#include <QString>

// The three forms a history date takes: typed by the clerk, shown in labels
// and grids (yyyy/M/d), and stored in hf_date (ISO yyyy-MM-dd, so that text
// order is date order).
namespace HistoryDate {
// A typed date: yyyy/M/d, yyyy/MM/dd or yyyy-M-d, blanks around it ignored.
// Anything else, or a day the calendar lacks, is an invalid date.
QDate parse(const QString& typed);
QString shortText(const QDate& date);
QString isoText(const QDate& date);
QDate fromIso(const QString& stored);
}
