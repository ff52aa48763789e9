#pragma once

#include <QSqlDatabase>
#include <QString>

class Clock;

// Deleting every employee of a company, in the window and the batch tool
// alike: the folder is backed up automatically first. The number removed.
namespace EmployeeDeletion {
int removeAll(const QString& programFolder, QSqlDatabase& db, const Clock& clock);
}
