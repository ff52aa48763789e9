#include "app/cli/CliCommands.h"

#include "db/Connection.h"
#include "output/DiskFileWriter.h"
#include "output/diskTexts.h"

#include <QFileInfo>

namespace {

int diskFile(CliContext& context, CliArgs& args)
{
    const bool current = args.flag(QStringLiteral("--current"));
    const bool history = args.flag(QStringLiteral("--history"));
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    const auto path = args.option(QStringLiteral("--out"));
    const QStringList filenos = args.remainingPositionals();
    args.finish();
    if (current == history)
        throw UsageError(QStringLiteral("give one of --current and --history"));
    if (!path)
        throw UsageError(QStringLiteral("missing --out PATH"));
    if (filenos.isEmpty())
        throw UsageError(QStringLiteral("missing KEY"));

    const QFileInfo target(*path);
    if (!QFileInfo(target.path()).isDir())
        throw Failure(DiskTexts::kPathNotFound);
    if (target.isFile() && !overwrite)
        throw Failure(DiskTexts::kOverwrite);
    Connection connection(context.strConn());
    const DiskFileResult result = DiskFileWriter(connection.db())
                                      .write(current ? DiskFileSource::Current : DiskFileSource::History, filenos, *path);
    context.out << "records\t" << result.records << '\n' << "total\t" << result.total << '\n';
    return 0;
}

} // namespace

void addDiskCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("disk-file"),
                           QStringLiteral("disk-file (--current|--history) KEY... --out PATH [--overwrite]"), diskFile};
}
