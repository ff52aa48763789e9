#include "app/cli/CliCommands.h"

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
    const bool yes = args.flag(QStringLiteral("--yes"));
    const QString folder = args.positional(QStringLiteral("DIR"));
    args.finish();
    const FixedClock clock = context.clock();
    const Backups backups(context.folder, clock);
    Backups::read(folder);
    if (!yes) {
        context.err << BackupTexts::needsYes << '\n';
        return 1;
    }
    printValue(context, QStringLiteral("kept"), backups.restore(folder));
    return 0;
}

} // namespace

void addBackupCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("backup"), QStringLiteral("backup [DIR]"), backup}
             << CliCommand{QStringLiteral("backups"), QStringLiteral("backups [DIR]"), backups}
             << CliCommand{QStringLiteral("restore"), QStringLiteral("restore --yes DIR"), restore};
}
