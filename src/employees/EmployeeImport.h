#pragma once

#include "employees/EmployeeListFile.h"
#include "platform/Questions.h"

#include <QSqlDatabase>

class Clock;

// The import that replaces a company's whole employee list, in the window
// and the batch tool alike: given the list as read and checked, employees
// it leaves out that a current file still pays need a yes that says so
// (--force in the batch tool); the folder is backed up automatically, then
// the list is replaced. false when a question was declined (nothing changed).
namespace EmployeeImport {
bool replaceList(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                 const QList<ListedEmployee>& listed, Questions& questions);
}
