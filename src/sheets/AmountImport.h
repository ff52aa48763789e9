#pragma once

#include "sheets/AmountSheet.h"
#include "transfers/FileEntryStore.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

class Questions;

// What a client sends beside his sheet to show it is the one he meant: the
// number of lines with an amount, their sum, and the last 10 digits of the
// sum of their account numbers taken as numbers. Any of them may be missing.
struct ControlTotals {
    std::optional<qint64> count;
    std::optional<qint64> total;
    std::optional<qint64> hash;
};

// The same three figures of the sheet as read.
struct SheetFigures {
    qint64 count = 0;
    qint64 total = 0;
    qint64 hash = 0;
    static QString hashText(qint64 hash);  // ten digits, leading zeros kept
};

// One of the client's control figures beside the sheet's, as the import
// dialog shows them: a figure the client did not give agrees.
struct ControlFigure {
    QString what;
    QString sheet;
    QString client;      // empty: not given
    QString difference;  // the sheet's less the client's; empty: not given
    bool agrees = true;
    QString fault;       // the refusal's line when it does not agree
};

// One entry's new amount (and memo, when the sheet has them).
struct SheetChange {
    FileEntry entry;
    qint64 amount = 0;
    std::optional<QString> memo;
};

// The sheet checked against the file: every fault named with its line, the
// figures, and the change each line makes.
struct AmountImportPlan {
    QStringList faults;
    SheetFigures figures;
    QList<SheetChange> changes;
};

// Amounts from the client's sheet into an open file, all or nothing: any
// fault of any line, or a control total that differs, changes nothing.
namespace AmountImport {
// The batch tool's and the import dialog's typed control totals; a text
// that is not a whole number is refused (Failure).
ControlTotals controls(const QString& count, const QString& total, const QString& hash);

AmountImportPlan plan(const QSqlDatabase& db, const QString& fileno, const QList<SheetLine>& lines);
// The count, the total and the hash, each the sheet's beside the client's.
QList<ControlFigure> compare(const SheetFigures& figures, const ControlTotals& controls);
// The control totals that differ from the sheet's, each naming the difference.
QStringList controlFaults(const SheetFigures& figures, const ControlTotals& controls);

// Checks and writes; Failure listing every fault when anything is wrong.
// A file whose bank file is written is changed only after questions said so.
// Returns the sheet's figures; nothing when a question was declined.
std::optional<SheetFigures> run(QSqlDatabase& db, const QString& fileno, const QList<SheetLine>& lines,
                                const ControlTotals& controls, Questions& questions);
}
