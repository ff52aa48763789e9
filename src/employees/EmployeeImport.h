#pragma once

#include "employees/EmployeeListFile.h"

class Clock;

// The import that replaces a company's whole employee list, in the window
// and the batch tool alike: the file is read and checked first, then the
// folder is backed up automatically, then the list is replaced.
namespace EmployeeImport {
QList<ListedEmployee> replaceList(const QString& programFolder, const Clock& clock, EmployeeStore& store,
                                  const QString& path, ListFormat format);
}
