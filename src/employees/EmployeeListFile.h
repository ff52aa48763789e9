#pragma once

#include "employees/Employee.h"

#include <QList>
#include <QString>
#include <optional>

struct ListRecord;

class EmployeeStore;

// An employee of a list file and the line he stands on, counted from 1.
struct ListedEmployee {
    int line = 0;
    Employee employee;
};

// How a list file is read. Detect takes a file that starts with a UTF-8
// byte-order mark for UTF-8 (TAB-separated when its first line has a TAB,
// CSV otherwise) and any other for the program's own Big5 TAB list.
enum class ListFormat { Detect, Big5Tab, Utf8Tab, Utf8Csv };

// The employee list as a text file: one employee a line, number, name and
// account number separated by TAB, CP950, CR LF; the import also reads the
// UTF-8 forms of Utf8ListFile. Failures throw Failure.
namespace EmployeeListFile {
// Writes folder/EmpData.csv whole or not at all and returns its path.
// Refused, naming them, when an employee has a character CP950 cannot hold,
// and where no output may go (a file of programFolder, not a regular file).
QString exportTo(const EmployeeStore& store, const QString& folder, const QString& programFolder);

// Replaces the store's employees by the file's; the file must exist. Blank
// lines are skipped, fields beyond the third ignored, ' becomes ’. Any bad
// line or refused insert leaves the previous list. Returns what it imported.
QList<ListedEmployee> importFrom(EmployeeStore& store, const QString& path,
                                 ListFormat format = ListFormat::Detect);
// As importFrom, for a list already read (from read() or parse()).
void replaceWith(EmployeeStore& store, const QList<ListedEmployee>& listed);

// The employees of the file as the import reads them; the file must exist
// and be something to read (a regular file, a pipe such as /dev/stdin).
QList<ListedEmployee> read(const QString& path, ListFormat format = ListFormat::Detect);
// The batch tool's names: auto, big5, utf8, csv.
std::optional<ListFormat> formatNamed(const QString& name);

QByteArray format(const QList<Employee>& employees);
QList<ListedEmployee> parseLines(const QString& text);
// The file's bytes: refused, naming the line, when they are not Big5 text
// with LF or CR LF line ends (UTF-8, a byte-order mark, a lone CR, NUL).
QList<ListedEmployee> parse(const QByteArray& bytes);
QList<ListedEmployee> parse(const QByteArray& bytes, ListFormat format);
// The employees of records whose first three fields are number, name and
// account number; separator only rebuilds a line for a message.
QList<ListedEmployee> listed(const QList<ListRecord>& records, QChar separator);
}
