#include "app/cli/CliCommands.h"

#include "db/Connection.h"
#include "output/DiskFileKeeper.h"
#include "output/DiskFileWriter.h"
#include "output/diskTexts.h"
#include "shell/OutputTarget.h"

#include <QFileInfo>

namespace {

int diskFile(CliContext& context, CliArgs& args)
{
    const bool current = args.firstOf(QStringLiteral("--current"), QStringLiteral("--history"));
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    const bool again = args.flag(QStringLiteral("--again"));
    const QString path = args.requiredOption(QStringLiteral("--out"), QStringLiteral("PATH"));
    const QStringList filenos = args.remainingPositionals();
    args.finish();
    if (filenos.isEmpty())
        throw UsageError(QStringLiteral("missing KEY"));

    const QFileInfo target(path);
    if (!QFileInfo(target.path()).isDir())
        throw Failure(DiskTexts::kPathNotFound);
    OutputTarget::check(path, context.folder);
    if (target.isFile() && !overwrite)
        throw Failure(DiskTexts::kOverwrite);
    Connection connection(context.strConn());
    const DiskFileSource source = current ? DiskFileSource::Current : DiskFileSource::History;
    const FixedClock clock = context.clock();
    const DiskFileKeeper keeper(connection.db(), context.strConn(), clock);
    if (const auto earlier = keeper.earlierWrite(source, filenos); earlier && !again)
        throw Failure(DiskTexts::kAgainRefused.arg(DiskFileKeeper::describe(*earlier)));
    const DiskFileResult result = DiskFileWriter(connection.db()).compose(source, filenos);
    keeper.write(source, filenos, path, result);
    context.out << "records\t" << result.records << '\n' << "total\t" << result.total << '\n';
    return 0;
}

int diskLog(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    const DiskFileLog log(connection.db());
    if (!log.isAvailable())
        throw Failure(DiskTexts::kNoLog);
    for (const DiskFileLogEntry& entry : log.newestFirst()) {
        context.out << entry.written.toString(Qt::ISODate) << '\t' << DiskFileLog::modeText(entry.source) << '\t'
                    << entry.filenos.join(u',') << '\t' << entry.records << '\t' << entry.total << '\t'
                    << entry.sha256 << '\t' << entry.target << '\t' << entry.copy << '\n';
    }
    return 0;
}

} // namespace

void addDiskCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("disk-file"),
                           QStringLiteral("disk-file (--current|--history) KEY... --out PATH [--overwrite] [--again]"),
                           diskFile}
             << CliCommand{QStringLiteral("disk-log"), QStringLiteral("disk-log"), diskLog};
}
