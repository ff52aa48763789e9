// ravarivo-cli: the batch tool. It speaks the same rules and messages as the
// windows over a program folder and one company.
#include "app/cli/CliCommands.h"
#include "platform/Clock.h"
#include "shell/FolderRecovery.h"
#include "shell/ProgramFolder.h"
#include "shell/RunLog.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// The tool's stderr carries the program's own messages; Qt's chatter about
// the platform (runtime folders, fonts) stays out unless asked for.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || !qEnvironmentVariableIsEmpty("RAVARIVO_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

CliCommandList allCommands()
{
    CliCommandList commands;
    addFoundationCommands(commands);
    addEmployeeCommands(commands);
    addTransferCommands(commands);
    addHistoryCommands(commands);
    addDiskCommands(commands);
    addRegisterCommands(commands);
    addSettingsCommands(commands);
    return commands;
}

void printUsage(QTextStream& err, const CliCommandList& commands)
{
    err << "usage: ravarivo-cli [--folder DIR] [--company N] [--date YYYY-MM-DD] COMMAND ...\n";
    for (const CliCommand& command : commands)
        err << "  " << command.usage << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    // Painting the register to PDF needs a GUI application, never a display.
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const CliCommandList commands = allCommands();

    CliArgs args(app.arguments().mid(1));
    CliContext context{ProgramFolder::ofExecutable(), 0, Clock::system().today(), out, err};
    try {
        if (const auto folder = args.option(QStringLiteral("--folder")))
            context.folder = *folder;
        if (const auto company = args.option(QStringLiteral("--company"))) {
            bool ok = false;
            context.company = company->toInt(&ok);
            if (!ok || context.company < 0)
                throw UsageError(QStringLiteral("--company needs a company index"));
        }
        if (const auto date = args.option(QStringLiteral("--date"))) {
            context.today = QDate::fromString(*date, Qt::ISODate);
            if (!context.today.isValid())
                throw UsageError(QStringLiteral("--date needs YYYY-MM-DD"));
        }
        const auto name = args.optionalPositional();
        // Before any command reads the folder, a change a kill left behind
        // is put right.
        FolderRecovery::run(context.folder, RunLog(context.folder));
        if (!name) {
            printUsage(err, commands);
            return 2;
        }
        for (const CliCommand& command : commands) {
            if (command.name == *name) {
                const int code = command.run(context, args);
                out.flush();
                return code;
            }
        }
        err << "unknown command " << *name << '\n';
        printUsage(err, commands);
        return 2;
    } catch (const UsageError& usage) {
        out.flush();
        err << usage.message() << '\n';
        printUsage(err, commands);
        return 2;
    } catch (const Failure& failure) {
        out.flush();
        err << failure.message() << '\n';
        return 1;
    }
}
