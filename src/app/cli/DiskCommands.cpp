/*
 * Writes bank files, lists those already written, and shows or sets the resend window. Each
 * handler takes its arguments and calls args.finish() before it opens the company's database.
 * Answers go out through a CliTable, except when the bank file itself is sent to standard output.
 * addDiskCommands ties each handler to its name and usage line.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/cliTexts.h"

#include "db/Connection.h"
#include "output/DiskFileLog.h"
#include "output/ResendDays.h"
#include "output/WriteBankFile.h"
#include "output/diskTexts.h"
#include "platform/Questions.h"

#include <QFileInfo>

namespace {

int diskFile(CliContext& context, CliArgs& args)
{
    const bool current = args.firstOf(QStringLiteral("--current"), QStringLiteral("--history"));
    // The names are collected without dashes, the form FlagAnswers is built from: --again on the
    // command line becomes "again" here.
    QStringList flags;
    for (const QString& flag : {QStringLiteral("overwrite"), QStringLiteral("again"), QStringLiteral("reviewed")}) {
        if (args.flag(QStringLiteral("--") + flag))
            flags << flag;
    }
    const QString path = args.requiredOption(QStringLiteral("--out"), QStringLiteral("PATH"));
    const QStringList filenos = args.remainingPositionals();
    args.finish();
    if (filenos.isEmpty())
        throw UsageError(CliTexts::missingArgument.arg(u"KEY"_qs));

    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    const bool toStdout = CliContext::isStandardStream(path);
    const QFileInfo target(path);
    FlagAnswers answers(flags);
    // A real path is split into folder and file name: /media/floppy/salary gives /media/floppy and
    // salary. For standard output the folder is empty and the path is passed on unsplit.
    const DiskFileResult result =
        WriteBankFile(connection.db(), context.strConn(), context.folder, clock)
            .run({current ? DiskFileSource::Current : DiskFileSource::History, filenos,
                  toStdout ? QString() : target.path(), toStdout ? path : target.fileName()},
                 answers);
    // The bank file is the output: its figures would be taken for records.
    if (toStdout) {
        context.writeOut(result.content);
        return 0;
    }
    // No columns but figures: in JSON this prints a single object with records and total as its
    // fields.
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
    CliTable table = context.table({QStringLiteral("written"), QStringLiteral("mode"), QStringLiteral("filenos"),
                                    QStringLiteral("records"), QStringLiteral("total"), QStringLiteral("sha256"),
                                    QStringLiteral("target"), QStringLiteral("copy")});
    for (const DiskFileLogEntry& entry : log.newestFirst()) {
        table.row({cliTime(entry.written), DiskFileLog::modeText(entry.source), entry.filenos.join(u','),
                   entry.records, entry.total, entry.sha256, entry.target, entry.copy});
    }
    table.finish();
    return 0;
}

// Shows the company's resend window in days, or sets it.
int resendDays(CliContext& context, CliArgs& args)
{
    const std::optional<QString> days = args.optionalPositional();
    args.finish();
    Connection connection(context.strConn());
    if (days) {
        bool ok = false;
        // Text that is no number, or one too large for an int, leaves ok false, so the command
        // stops before anything is stored.
        const int value = days->toInt(&ok);
        if (!ok)
            throw UsageError(CliTexts::wholeDays.arg(*days));
        ResendDays::set(connection.db(), value);
    }
    CliTable table = context.table({}, true);
    // Read back from the database even after setting, so the printed figure is the stored one
    // rather than an echo of the argument.
    table.figure(QStringLiteral("days"), ResendDays::of(connection.db()));
    table.finish();
    return 0;
}

} // namespace

void addDiskCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("disk-file"),
                           QStringLiteral("disk-file (--current|--history) KEY... --out PATH [--overwrite] [--again] [--reviewed]"),
                           diskFile}
             << CliCommand{QStringLiteral("disk-log"), QStringLiteral("disk-log"), diskLog}
             << CliCommand{QStringLiteral("resend-days"), QStringLiteral("resend-days [DAYS]"), resendDays};
}
