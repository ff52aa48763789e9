// ravarivo-cli: the batch tool. It speaks the same rules and messages as the
// windows over a program folder and one company.
#include "app/cli/CliCommands.h"
#include "platform/Clock.h"
#include "shell/ProgramFolder.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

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

// The command named on the command line paints: read before any application
// exists, past the global options, as the parsing below reads it.
bool commandPaints(int argc, char* argv[], const CliCommandList& commands)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CliArgs args(arguments);
    try {
        for (const char* global : {"--folder", "--company", "--date"})
            args.option(QString::fromLatin1(global));
        const auto name = args.optionalPositional();
        for (const CliCommand& command : commands) {
            if (name && command.name == *name)
                return command.paints;
        }
    } catch (const UsageError&) {
        // Reported by the parsing below.
    }
    return false;
}

std::unique_ptr<QCoreApplication> startApplication(int& argc, char* argv[], bool paints)
{
    if (!paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Painting the register to PDF needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietMessages);
    const CliCommandList commands = allCommands();
    const auto app = startApplication(argc, argv, commandPaints(argc, argv, commands));

    QTextStream out(stdout);
    QTextStream err(stderr);

    CliArgs args(QCoreApplication::arguments().mid(1));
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
