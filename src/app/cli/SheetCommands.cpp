// The sheet commands themselves, in ravarivo-cli-paint only: reading and
// writing .xlsx loads libzip and libxlsxwriter, which would cost every other
// command's start several milliseconds.
#include "app/cli/CliCommands.h"

#include "app/cli/CliQuestions.h"
#include "db/Connection.h"
#include "platform/Questions.h"
#include "sheets/AmountImport.h"
#include "sheets/SheetExport.h"
#include "sheets/SheetFile.h"

// The valued options are taken before the positionals, as in setCompany, so that their values
// can't be mistaken for FILENO or SHEET.
int importAmounts(CliContext& context, CliArgs& args)
{
    const auto count = args.option(QStringLiteral("--count"));
    const auto total = args.option(QStringLiteral("--total"));
    const auto hash = args.option(QStringLiteral("--hash"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString sheet = args.positional(QStringLiteral("SHEET"));
    args.finish();
    // An option that was not given reaches controls as an empty string.
    const ControlTotals controls =
        AmountImport::controls(count.value_or(QString()), total.value_or(QString()), hash.value_or(QString()));
    // The sheet is read before the connection is opened, so one that can't be read fails without
    // involving the database.
    const QList<SheetLine> lines = AmountSheet::lines(SheetFile::read(sheet));
    Connection connection(context.strConn());
    const auto figures = AmountImport::run(connection.db(), fileno, lines, controls, answers);
    // No figures means that a question was not answered with yes. The code below dereferences
    // figures, so it relies on refuseDeclined not returning.
    if (!figures)
        refuseDeclined(answers);
    // No columns: the result is three figures and no rows.
    CliTable table = context.table({}, true);
    table.figure(QStringLiteral("count"), figures->count);
    table.figure(QStringLiteral("total"), figures->total);
    table.figure(QStringLiteral("hash"), SheetFigures::hashText(figures->hash));
    table.finish();
    return 0;
}

int exportSheet(CliContext& context, CliArgs& args)
{
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("overwrite")});
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString path = args.positional(QStringLiteral("OUT.xlsx"));
    args.finish();
    Connection connection(context.strConn());
    // A false result is treated as a declined question, for which --overwrite is the answer given
    // in advance.
    if (!SheetExport::write(connection.db(), fileno, path, context.folder, answers))
        refuseDeclined(answers);
    return 0;
}
