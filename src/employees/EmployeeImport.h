#pragma once

#include "employees/EmployeeListFile.h"

class Clock;

// The import that replaces a company's whole employee list, in the window
// and the batch tool alike: given the list as read and checked, the folder
// is backed up automatically, then the list is replaced.
namespace EmployeeImport {
void replaceList(const QString& programFolder, const Clock& clock, EmployeeStore& store,
                 const QList<ListedEmployee>& listed);
}
