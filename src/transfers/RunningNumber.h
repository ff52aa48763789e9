#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The numbering of transfer files, history files and their entries.

// File and history numbers run to 9999 a day, sequence numbers to 99999 a file.
constexpr int DayRunningWidth = 4;
constexpr int SequenceWidth = 5;

// File, history and sequence numbers end in a fixed-width run of digits with
// leading zeros, so max() over the text finds the highest. The run after
// `highest` (empty when there is none yet: the first, 0...01), or nothing
// when it no longer fits in `width` digits: wrapping would reuse a number.
std::optional<QString> nextRunningNumber(const QString& highest, int width);

// Every file and history number starts with its day: yymmdd.
QString dayStamp(const QDate& day);

// The day's next file or history number after the day's highest (NULL when
// the day has none yet); Failure with fullText once the day's 9999 are used.
QString nextNumberOfDay(const QVariant& highest, const QString& stamp, const QString& fullText);
