#pragma once

#include <QSqlDatabase>
#include <QString>

class Questions;

// The sheet a client fills in: the file's employees (ID, name, account,
// amount, memo) under a heading row, in the file's order, and a totals row,
// as an Excel workbook written whole at path or not at all. The import
// reads it back as it is. Refused (Failure) where no output may go; a file
// already there is replaced only when the questions say so (false: left).
namespace SheetExport {
bool write(const QSqlDatabase& db, const QString& fileno, const QString& path, const QString& programFolder,
           Questions& questions);
}
