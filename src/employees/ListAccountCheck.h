#pragma once

#include "employees/EmployeeListFile.h"

#include <QList>
#include <QString>

// An employee of a list whose account number fails the bank's check.
struct AccountFailure {
    ListedEmployee listed;
    QString reason;  // the new-employee dialog's own text for it
};

// The account check of an employee list: the import itself takes any
// account, so the clerk is told which ones the bank would refuse.
namespace ListAccountCheck {
QList<AccountFailure> failures(const QList<ListedEmployee>& employees);
// The one warning after an import: a line for each of the first 20 and the
// count of the rest. Empty when nothing fails.
QString warning(const QList<AccountFailure>& failures);
}
