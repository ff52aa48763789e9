/*
 * Turns raw rows into sheet lines in one pass. The first row that is not blank must be the
 * heading; it settles which column holds what, and the rows below it are read by those positions.
 * Amounts are not parsed here: an empty employee or amount goes on as empty text, with its line
 * number for later messages.
 */
#include "sheets/AmountSheet.h"

#include "platform/Failure.h"
#include "sheets/texts.h"

#include <algorithm>

namespace {

bool isBlank(const ListRecord& row)
{
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const QString& field) { return field.trimmed().isEmpty(); });
}

// The column whose heading is one of names, or -1.
int columnNamed(const QStringList& headings, const QStringList& names)
{
    for (int i = 0; i < headings.size(); ++i)
        if (names.contains(headings.at(i).trimmed(), Qt::CaseInsensitive))
            return i;
    return -1;
}

QString cell(const ListRecord& row, int column)
{
    // A row may be shorter than the heading, since a workbook row ends at its last stored cell.
    return column < row.fields.size() ? row.fields.at(column) : QString();
}

} // namespace

QList<SheetLine> AmountSheet::lines(const QList<ListRecord>& rows)
{
    const auto heading = std::find_if(rows.begin(), rows.end(), [](const ListRecord& row) { return !isBlank(row); });
    if (heading == rows.end())
        throw Failure(SheetTexts::empty);
    const int idColumn = columnNamed(heading->fields, {u"員工編號"_qs, u"編號"_qs, u"ID"_qs});
    const int amountColumn = columnNamed(heading->fields, {u"金額"_qs, u"實發金額"_qs, u"amount"_qs});
    const int memoColumn = columnNamed(heading->fields, {u"摘要"_qs, u"memo"_qs});
    if (idColumn < 0 || amountColumn < 0)
        throw Failure(SheetTexts::noHeading.arg(heading->line));
    QList<SheetLine> lines;
    for (auto row = heading + 1; row != rows.end(); ++row) {
        const QString id = cell(*row, idColumn).trimmed();
        if (isBlank(*row) || id == SheetTexts::totalRow)
            continue;
        SheetLine line{row->line, id, cell(*row, amountColumn).trimmed(), std::nullopt};
        // The memo stays as typed, untrimmed; nullopt keeps a sheet without the column apart from
        // an empty memo cell.
        if (memoColumn >= 0)
            line.memo = cell(*row, memoColumn);
        lines << line;
    }
    return lines;
}
