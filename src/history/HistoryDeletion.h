#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class Clock;

// Deleting history, one file or every file of a date range, in the window
// and the batch tool alike: the folder is backed up automatically first.
// The number of entries removed.
namespace HistoryDeletion {
// A number that matches no history file is refused before anything is done.
int deleteFile(const QString& programFolder, QSqlDatabase& db, const Clock& clock, const QString& key);
int deleteRange(const QString& programFolder, QSqlDatabase& db, const Clock& clock, const QDate& from,
                const QDate& to);
}
