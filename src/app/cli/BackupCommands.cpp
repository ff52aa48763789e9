/*
 * Makes, lists and restores backups of the program folder through Backups. Each command first
 * takes its arguments and calls finish(), so that a leftover argument stops it before any backup
 * or restore starts. Backing up and restoring run on the context's clock, which carries the day of
 * --date.
 */
#include "app/cli/CliCommands.h"

#include "app/cli/CliQuestions.h"

#include "settings/Backups.h"
#include "settings/backupTexts.h"

namespace {

int backup(CliContext& context, CliArgs& args)
{
    const QString parent = args.optionalPositional().value_or(QString());
    args.finish();
    const FixedClock clock = context.clock();
    printValue(context, QStringLiteral("backup"), Backups(context.folder, clock).make(BackupInfo::Kind::Manual, parent));
    return 0;
}

int backups(CliContext& context, CliArgs& args)
{
    const QString parent = args.optionalPositional().value_or(QString());
    args.finish();
    CliTable table = context.table(
        {QStringLiteral("folder"), QStringLiteral("made"), QStringLiteral("kind"), QStringLiteral("companies")});
    for (const BackupInfo& info : Backups(context.folder).list(parent))
        table.row({info.path, cliTime(info.made), Backups::kindName(info.kind), info.companies});
    table.finish();
    return 0;
}

// The batch tool cannot ask: the clerk says yes on the command line.
int restore(CliContext& context, CliArgs& args)
{
    // Flags and options have to be taken before DIR: with "--company 2 DIR" still whole,
    // positional() would skip "--company" and return "2" as the folder.
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("yes")});
    const auto companyText = args.option(QStringLiteral("--company"));
    const QString folder = args.positional(QStringLiteral("DIR"));
    args.finish();
    // Stays empty without --company. Index 0 is valid; "-1" and "abc" are usage errors.
    std::optional<int> company;
    if (companyText) {
        bool ok = false;
        company = companyText->toInt(&ok);
        if (!ok || *company < 0)
            throw UsageError(QStringLiteral("--company needs a company index"));
    }
    const FixedClock clock = context.clock();
    // An empty result means a question was declined. refuseDeclined() always throws, so kept holds
    // a value when it is printed.
    const auto kept = Backups(context.folder, clock).restore(folder, answers, company);
    if (!kept)
        refuseDeclined(answers);
    printValue(context, QStringLiteral("kept"), *kept);
    return 0;
}

} // namespace

void addBackupCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("backup"), QStringLiteral("backup [DIR]"), backup}
             << CliCommand{QStringLiteral("backups"), QStringLiteral("backups [DIR]"), backups}
             << CliCommand{QStringLiteral("restore"), QStringLiteral("restore --yes [--company N] DIR"), restore};
}
