/*
 * Lists history files by date range, prints the entries of one file, and deletes one file or a
 * whole range. Both listings refuse an empty result with a failure instead of printing an empty
 * table. Dates from the command line pass through dateArgument(), which throws on an invalid one
 * before any query or deletion uses it.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/CliQuestions.h"

#include "db/Connection.h"
#include "history/HistoryDeletion.h"
#include "history/HistoryStore.h"
#include "history/texts.h"
#include "rules/HistoryDate.h"

#include <optional>

namespace {

QDate dateArgument(CliArgs& args, const QString& what)
{
    const QDate date = HistoryDate::parse(args.positional(what));
    if (!date.isValid())
        throw Failure(HistoryTexts::EnterCorrectDate);
    return date;
}

int history(CliContext& context, CliArgs& args)
{
    // Positional arguments are taken in the order they were typed, so FROM has to be read before
    // TO.
    const QDate from = dateArgument(args, QStringLiteral("FROM"));
    const QDate to = dateArgument(args, QStringLiteral("TO"));
    args.finish();
    Connection connection(context.strConn());
    const HistoryStore store(connection.db());
    const QList<HistorySummary> summaries = store.summaries(from, to);
    if (summaries.isEmpty())
        throw Failure(HistoryTexts::NoData);
    CliTable table = context.table(
        {QStringLiteral("date"), QStringLiteral("fileno"), QStringLiteral("description"), QStringLiteral("total")},
        true);
    for (const HistorySummary& summary : summaries)
        table.row({cliDate(summary.date), summary.fileno, summary.description, summary.amtTotal});
    // The total comes from the store for the same two dates, not from adding up the rows above;
    // both calls must keep the same range.
    table.figure(QStringLiteral("total"), store.rangeTotal(from, to));
    table.finish();
    return 0;
}

int historyEntries(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("KEY"));
    args.finish();
    Connection connection(context.strConn());
    // Printed as read; the table opens with the first entry, so a file with
    // none is refused before anything is printed.
    std::optional<CliTable> table;
    HistoryStore(connection.db()).forEachEntry(fileno, HistoryStore::EntryOrder::ById, [&](const HistoryEntry& entry) {
        // CliTable can be neither copied nor default-constructed, so emplace() builds it in place
        // on the first entry. The figures argument is left at false, which makes the JSON answer a
        // plain array.
        if (!table)
            table.emplace(context.out, context.style, QStringList{QStringLiteral("id"), QStringLiteral("name"),
                                                                  QStringLiteral("acno"), QStringLiteral("amount"),
                                                                  QStringLiteral("memo")});
        table->row({entry.id, entry.name, entry.acno, entry.amt, entry.memo});
    });
    if (!table)
        throw Failure(HistoryTexts::NoData);
    table->finish();
    return 0;
}

int deleteHistory(CliContext& context, CliArgs& args)
{
    // The flag decides which positionals follow, two dates or one key, so it is read first and
    // each branch calls args.finish() after taking its own.
    const bool range = args.flag(QStringLiteral("--range"));
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    // The command is its own confirmation.
    FlagAnswers answers({});
    // Empty means the deletion was declined, which is different from a count of 0: a zero would be
    // printed as the answer.
    std::optional<int> removed;
    if (range) {
        const QDate from = dateArgument(args, QStringLiteral("FROM"));
        const QDate to = dateArgument(args, QStringLiteral("TO"));
        args.finish();
        removed = HistoryDeletion::deleteRange(context.folder, connection.db(), clock, from, to, answers);
    } else {
        const QString fileno = args.positional(QStringLiteral("KEY"));
        args.finish();
        removed = HistoryDeletion::deleteFile(context.folder, connection.db(), clock, fileno, answers);
    }
    if (!removed)
        refuseDeclined(answers);
    printValue(context, QStringLiteral("removed"), *removed);
    return 0;
}

} // namespace

void addHistoryCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("history"), QStringLiteral("history FROM TO"), history}
             << CliCommand{QStringLiteral("history-entries"), QStringLiteral("history-entries KEY"), historyEntries}
             << CliCommand{QStringLiteral("delete-history"),
                           QStringLiteral("delete-history KEY | delete-history --range FROM TO"), deleteHistory};
}
