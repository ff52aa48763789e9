/*
 * Checks a sheet of amounts against a transfer file and, when nothing is wrong, writes the amounts
 * to the file's entries. plan() matches lines to entries by id and gathers changes, figures and
 * faults without writing; compare() sets the figures against the client's control totals; run()
 * throws the faults of both together or goes on to apply the changes. The figures cover only the
 * lines that passed, so one faulty line can make the controls differ as well.
 */
#include "sheets/AmountImport.h"

#include "db/FixQuotes.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "rules/Amount.h"
#include "sheets/SheetAmountStore.h"
#include "sheets/texts.h"
#include "transfers/WrittenFileChange.h"
#include "transfers/texts.h"

#include <QHash>

namespace {

constexpr qint64 hashModulus = 10'000'000'000;

// An account number's contribution to the control hash: its digits as a
// number, of which only the last ten count.
qint64 accountValue(const QString& acno)
{
    // Cutting to ten digits at each step keeps the number small however long the account is:
    // 123456789012 gives 3456789012. Other characters are skipped, so 12-34 gives 1234.
    qint64 value = 0;
    for (const QChar c : acno)
        if (c.isDigit())
            value = (value * 10 + c.digitValue()) % hashModulus;
    return value;
}

std::optional<qint64> control(const QString& text, const QString& what)
{
    const QString trimmed = text.trimmed();
    // Blank means the client gave no such figure and nothing is compared; a typed 0 is a figure
    // and is compared.
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto value = parseAmount(trimmed);
    if (!value || *value < 0)
        throw Failure(SheetTexts::badControl.arg(what, text));
    return value;
}

std::optional<QString> memoFault(const QString& memo)
{
    if (!FieldLimits::fitsOneLine(memo))
        return FieldLimits::lineBreakRefused.arg(SheetTexts::headingMemo);
    if (!AnsiText::canEncode(memo))
        return QStringLiteral("含有 Big5 無法表示的字");
    return std::nullopt;
}

} // namespace

QString SheetFigures::hashText(qint64 hash)
{
    // Padded to ten digits, so 42 reads 0000000042 and two hashes can be compared as text.
    return QStringLiteral("%1").arg(hash, 10, 10, QLatin1Char('0'));
}

ControlTotals AmountImport::controls(const QString& count, const QString& total, const QString& hash)
{
    return {control(count, QStringLiteral("筆數")), control(total, QStringLiteral("總額")),
            control(hash, QStringLiteral("檢查碼"))};
}

AmountImportPlan AmountImport::plan(const QSqlDatabase& db, const QString& fileno, const QList<SheetLine>& lines)
{
    QSqlDatabase connection = db;
    const FileEntryStore store(connection);
    const QList<FileEntry> entries = store.entries(fileno);
    if (entries.isEmpty())
        throw Failure(TransferTexts::NoSuchFileNumbered.arg(fileno));
    // An id can stand on several entries of the file. Grouping shows that, and such an id is
    // refused below, since a sheet line cannot tell which entry it means.
    QHash<QString, QList<FileEntry>> entriesById;
    for (const FileEntry& entry : entries)
        entriesById[entry.id] << entry;

    AmountImportPlan plan;
    QHash<QString, int> lineOfId;
    for (const SheetLine& line : lines) {
        // The lookups go by the id after FixQuotes(), while the messages show it as the sheet has
        // it.
        const QString id = FixQuotes(line.id);
        if (const auto earlier = lineOfId.constFind(id); earlier != lineOfId.constEnd()) {
            plan.faults << SheetTexts::idTwice.arg(line.line).arg(line.id).arg(*earlier);
            continue;
        }
        // Noted before the other checks: a line refused for its amount still counts as present, so
        // its employee is not reported a second time as missing from the sheet.
        lineOfId.insert(id, line.line);
        const auto inFile = entriesById.constFind(id);
        if (inFile == entriesById.constEnd()) {
            plan.faults << (store.employeeName(line.id) ? SheetTexts::notInFile : SheetTexts::unknownEmployee)
                               .arg(line.line)
                               .arg(line.id);
            continue;
        }
        if (inFile->size() > 1) {
            plan.faults << SheetTexts::twiceInFile.arg(line.id).arg(inFile->size());
            continue;
        }
        if (line.amount.isEmpty()) {
            plan.faults << SheetTexts::blankAmount.arg(line.line).arg(line.id);
            continue;
        }
        if (const auto refusal = amountRefusal(line.amount)) {
            plan.faults << SheetTexts::badAmount.arg(line.line).arg(line.id, line.amount, *refusal);
            continue;
        }
        if (line.memo && !line.memo->trimmed().isEmpty()) {
            if (const auto fault = memoFault(*line.memo)) {
                plan.faults << SheetTexts::badMemo.arg(line.line).arg(line.id, *fault);
                continue;
            }
        }
        const FileEntry& entry = inFile->first();
        // Dereferenced without a check of its own: amountRefusal() above has to turn away whatever
        // parseAmount() cannot read.
        const qint64 amount = *parseAmount(line.amount);
        // A blank memo cell keeps the memo the file has.
        const bool newMemo = line.memo && !line.memo->trimmed().isEmpty();
        plan.changes << SheetChange{entry, amount, newMemo ? line.memo : std::nullopt};
        plan.figures.count += 1;
        plan.figures.total += amount;
        // The sum is cut to ten digits as well: 9999999999 so far and an account of 2 make
        // 10000000001, kept as 1.
        plan.figures.hash = (plan.figures.hash + accountValue(entry.acno)) % hashModulus;
    }
    for (const FileEntry& entry : entries)
        if (!lineOfId.contains(entry.id))
            plan.faults << SheetTexts::missingFromSheet.arg(entry.seqno, entry.id, entry.name);
    return plan;
}

QList<ControlFigure> AmountImport::compare(const SheetFigures& figures, const ControlTotals& controls)
{
    ControlFigure count{SheetTexts::figureCount, QString::number(figures.count)};
    if (controls.count) {
        // Sheet less client: 12 lines against a control of 10 give 2, and 9 lines give -1.
        const qint64 difference = figures.count - *controls.count;
        count.client = QString::number(*controls.count);
        count.difference = QString::number(difference);
        count.agrees = difference == 0;
        // Written even when the figures agree; controlFaults() takes it only when they do not.
        count.fault = SheetTexts::countDiffers.arg(figures.count).arg(*controls.count).arg(difference);
    }
    ControlFigure total{SheetTexts::figureTotal, formatAmount(figures.total)};
    if (controls.total) {
        const qint64 difference = figures.total - *controls.total;
        total.client = formatAmount(*controls.total);
        total.difference = formatAmount(difference);
        total.agrees = difference == 0;
        total.fault = SheetTexts::totalDiffers.arg(total.sheet, total.client, total.difference);
    }
    // Only the last ten digits of a sum of accounts count; a difference of
    // two such sums says nothing, so it is only told whether they agree.
    ControlFigure hash{SheetTexts::figureHash, SheetFigures::hashText(figures.hash)};
    if (controls.hash) {
        // A client's hash may be longer than ten digits: 30000000005 is cut to 0000000005, the
        // form the sheet's own hash has.
        hash.client = SheetFigures::hashText(*controls.hash % hashModulus);
        hash.agrees = hash.client == hash.sheet;
        hash.difference = hash.agrees ? SheetTexts::figuresAgree : SheetTexts::figuresDiffer;
        hash.fault = SheetTexts::hashDiffers.arg(hash.sheet, hash.client);
    }
    return {count, total, hash};
}

QStringList AmountImport::controlFaults(const SheetFigures& figures, const ControlTotals& controls)
{
    QStringList faults;
    for (const ControlFigure& figure : compare(figures, controls))
        if (!figure.agrees)
            faults << figure.fault;
    return faults;
}

std::optional<SheetFigures> AmountImport::run(QSqlDatabase& db, const QString& fileno, const QList<SheetLine>& lines,
                                              const ControlTotals& controls, Questions& questions)
{
    const AmountImportPlan plan = AmountImport::plan(db, fileno, lines);
    const QStringList faults = plan.faults + controlFaults(plan.figures, controls);
    // Thrown before the question about a written file and before the store is touched, so a
    // refused sheet changes nothing and the clerk is not asked in vain.
    if (!faults.isEmpty())
        throw Failure(SheetTexts::importRefused + u'\n' + faults.join(u'\n'));
    // The import changes every entry's amount: a written file asks as a set-entry does.
    if (!WrittenFileChange::run(db, fileno, WrittenFileChange::Change::SetEntry, questions,
                                [&] { SheetAmountStore(db).apply(fileno, plan.changes); }))
        return std::nullopt;
    return plan.figures;
}
