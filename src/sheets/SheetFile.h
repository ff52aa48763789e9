#pragma once

#include "platform/DelimitedText.h"

#include <QString>

// A client's sheet as rows of cell texts, whatever form it came in: an
// Excel workbook (.xlsx, its first sheet), or text saved from one, CSV or
// TAB-separated, in UTF-8 (with or without a byte-order mark) or Big5.
// A row's line is its row number in the workbook, its line in a text file.
// Failures throw Failure with the reason.
namespace SheetFile {
QList<ListRecord> read(const QString& path);
QList<ListRecord> parse(const QByteArray& bytes, const QString& name);
}
