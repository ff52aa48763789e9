#pragma once

#include "employees/Employee.h"

#include <QList>
#include <QString>

class EmployeeStore;

// An employee of a list file and the line he stands on, counted from 1.
struct ListedEmployee {
    int line = 0;
    Employee employee;
};

// The employee list as a text file: one employee a line, number, name and
// account number separated by TAB, CP950, CR LF. Failures throw Failure.
namespace EmployeeListFile {
// Writes folder/EmpData.csv whole or not at all and returns its path.
// Refused, naming them, when an employee has a character CP950 cannot hold,
// and where no output may go (a file of programFolder, not a regular file).
QString exportTo(const EmployeeStore& store, const QString& folder, const QString& programFolder);

// Replaces the store's employees by the file's; the file must exist. Blank
// lines are skipped, fields beyond the third ignored, ' becomes ’. Any bad
// line or refused insert leaves the previous list. Returns what it imported.
QList<ListedEmployee> importFrom(EmployeeStore& store, const QString& path);

// The employees of the file as the import reads them; the file must exist.
QList<ListedEmployee> read(const QString& path);

QByteArray format(const QList<Employee>& employees);
QList<ListedEmployee> parseLines(const QString& text);
// The file's bytes: refused, naming the line, when they are not Big5 text
// with LF or CR LF line ends (UTF-8, a byte-order mark, a lone CR, NUL).
QList<ListedEmployee> parse(const QByteArray& bytes);
}
