/*
 * Prints the audit trail as a table, optionally limited by a first and a last date. The arguments
 * are read and checked to the end before the database is opened, so a mistyped command never
 * reaches it.
 */
#include "app/cli/CliCommands.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "history/texts.h"
#include "rules/HistoryDate.h"

namespace {

// A missing option gives nullopt, which leaves that end of the range open. A date that does not
// parse is a plain Failure, not a UsageError.
std::optional<QDate> dateOption(CliArgs& args, const QString& name)
{
    const std::optional<QString> text = args.option(name);
    if (!text)
        return std::nullopt;
    const QDate date = HistoryDate::parse(*text);
    if (!date.isValid())
        throw Failure(HistoryTexts::EnterCorrectDate);
    return date;
}

int audit(CliContext& context, CliArgs& args)
{
    const std::optional<QDate> from = dateOption(args, QStringLiteral("--from"));
    const std::optional<QDate> to = dateOption(args, QStringLiteral("--to"));
    args.finish();
    Connection connection(context.strConn());
    CliTable table = context.table({QStringLiteral("time"), QStringLiteral("user"), QStringLiteral("action"),
                                    QStringLiteral("key"), QStringLiteral("detail"), QStringLiteral("old"),
                                    QStringLiteral("new")});
    // Rows are printed as they are read, not collected first. The cells must follow the order of
    // the column names above.
    AuditTrail(connection.db()).forEachRow(from, to, [&table](const AuditRow& row) {
        table.row({cliTime(row.time), row.user, AuditTrail::actionText(row.action), row.key, row.detail, row.oldAmount,
                   row.newAmount});
    });
    table.finish();
    return 0;
}

} // namespace

void addAuditCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("audit"), QStringLiteral("audit [--from DATE] [--to DATE]"), audit};
}
