#pragma once

#include "employees/Employee.h"

#include <QList>
#include <QString>

class EmployeeStore;

// The employee list as a text file: one employee a line, number, name and
// account number separated by TAB, CP950, CR LF. Failures throw Failure.
namespace EmployeeListFile {
// Writes folder/EmpData.csv whole or not at all and returns its path.
// Refused, naming them, when an employee has a character CP950 cannot hold.
QString exportTo(const EmployeeStore& store, const QString& folder);

// Replaces the store's employees by the file's; the file must exist. Blank
// lines are skipped, fields beyond the third ignored, ' becomes ’. Any bad
// line or refused insert leaves the previous list. Returns the count.
int importFrom(EmployeeStore& store, const QString& path);

QByteArray format(const QList<Employee>& employees);
QList<Employee> parse(const QString& text);
}
