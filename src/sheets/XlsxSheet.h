#pragma once

#include "platform/DelimitedText.h"

#include <QByteArray>

// The first sheet of an Excel workbook (.xlsx) as rows of cell texts, each
// row with its own row number. Shared strings, inline strings, formula
// strings, booleans and numbers are read as Excel stores them (a date is its
// serial number); a number is given as its shortest exact text. Failures
// throw Failure naming the part of the workbook.
namespace XlsxSheet {
bool looksLikeXlsx(const QByteArray& bytes);
QList<ListRecord> rows(const QByteArray& bytes, const QString& name);
}
