#pragma once

#include "platform/Questions.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Clock;

// Deleting employees, one or all of a company, in the window and the batch
// tool alike. Employees that a current file still pays need a yes that says
// so (--force in the batch tool): that file's bank file would be refused.
// Deleting all backs the folder up automatically first. Nothing when a
// question was declined (nothing changed).
namespace EmployeeDeletion {
std::optional<int> removeAll(const QString& programFolder, QSqlDatabase& db, const Clock& clock, Questions& questions);
// false when there was no such employee.
std::optional<bool> removeOne(QSqlDatabase& db, const QString& id, Questions& questions);

// The question before these employees (numbers as stored) leave the list,
// or nothing when no current file pays any of them. Asked by the import
// that replaces the list too.
std::optional<Question> stillPaidQuestion(QSqlDatabase& db, const QStringList& leaving);
}
