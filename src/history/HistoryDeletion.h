#pragma once

#include "platform/Questions.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Clock;

// Deleting history, one file or every file of a date range, in the window
// and the batch tool alike: the clerk confirms what goes (in the batch tool
// the command is its yes), then the folder is backed up automatically and
// the files removed. The number of entries removed; nothing when the
// question was declined (nothing changed).
namespace HistoryDeletion {
// A number that matches no history file is refused before anything is done.
std::optional<int> deleteFile(const QString& programFolder, QSqlDatabase& db, const Clock& clock, const QString& key,
                              Questions& questions);
// A range that holds nothing asks nothing and removes nothing.
std::optional<int> deleteRange(const QString& programFolder, QSqlDatabase& db, const Clock& clock, const QDate& from,
                               const QDate& to, Questions& questions);
}
