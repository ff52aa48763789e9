#pragma once

#include "platform/DelimitedText.h"

#include <QString>
#include <optional>

// One line of a client's sheet as typed: the employee, the amount to pay
// and, when the sheet has the column, the memo.
struct SheetLine {
    int line = 0;
    QString id;
    QString amount;
    std::optional<QString> memo;
};

// The lines of a sheet whose first row names its columns (員工編號 / 編號 /
// ID, 金額 / 實發金額 / amount, 摘要 / memo optional) in any order. Blank
// rows and the totals row (合計, as the sheet written for the client ends)
// are left out. A sheet without that heading row is refused (Failure).
namespace AmountSheet {
QList<SheetLine> lines(const QList<ListRecord>& rows);
}
