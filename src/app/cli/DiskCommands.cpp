#include "app/cli/CliCommands.h"

#include "app/cli/FileKeys.h"
#include "db/Connection.h"
#include "folder/OutputTarget.h"
#include "output/DiskFileKeeper.h"
#include "output/DiskFileWriter.h"
#include "output/diskTexts.h"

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
    Connection connection(context.strConn());
    FileKeys::requireExisting(connection.db(), current ? FileKeys::Kind::Current : FileKeys::Kind::History, filenos);
    const DiskFileSource source = current ? DiskFileSource::Current : DiskFileSource::History;
    const FixedClock clock = context.clock();
    const DiskFileKeeper keeper(connection.db(), context.strConn(), context.folder, clock);
    // Composed once, with the files held: nobody is asked in between.
    const DiskFileResult result = keeper.composeAndWrite(source, filenos, path, [&](const DiskFileResult& composed) {
        if (const auto paid = keeper.paidBefore(composed); paid && !again)
            throw Failure(DiskTexts::kAgainRefused.arg(*paid));
        // After the more important refusal, as the window asks.
        if (target.isFile() && !overwrite)
            throw Failure(DiskTexts::kOverwrite);
    });
    CliTable table = context.table({}, true);
    table.figure(QStringLiteral("records"), result.records);
    table.figure(QStringLiteral("total"), result.total);
    table.finish();
    return 0;
}

int diskLog(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    const DiskFileLog log(connection.db());
    if (!log.isAvailable())
        throw Failure(DiskTexts::kNoLog);
    CliTable table = context.table({QStringLiteral("written"), QStringLiteral("mode"), QStringLiteral("filenos"),
                                    QStringLiteral("records"), QStringLiteral("total"), QStringLiteral("sha256"),
                                    QStringLiteral("target"), QStringLiteral("copy")});
    for (const DiskFileLogEntry& entry : log.newestFirst()) {
        table.row({entry.written.toString(Qt::ISODate), DiskFileLog::modeText(entry.source), entry.filenos.join(u','),
                   entry.records, entry.total, entry.sha256, entry.target, entry.copy});
    }
    table.finish();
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
