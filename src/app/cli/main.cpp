// ravarivo-cli: the batch tool. It speaks the same rules and messages as the
// windows over a program folder and one company.
#include "app/cli/CliCommands.h"
#include "folder/FolderRecovery.h"
#include "folder/ProgramFolder.h"
#include "folder/RunLog.h"
#include "output/DiskFileKeeper.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Warnings.h"

#include <QCommandLineParser>
#include <QRegularExpression>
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
    addAuditCommands(commands);
    addBackupCommands(commands);
    addSheetCommands(commands);
    return commands;
}

const char* const kUsage =
    "usage: ravarivo-cli [--folder DIR] [--company N] [--date YYYY-MM-DD] [--header|--json] COMMAND ...\n";

void printUsage(QTextStream& stream, const CliCommandList& commands)
{
    stream << kUsage;
    for (const CliCommand& command : commands)
        stream << "  " << command.usage << '\n';
}

// The tool's global options; everything from the command name on belongs to
// the command.
struct GlobalOptions {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("print this help")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("print the version")};
    QCommandLineOption folder{QStringLiteral("folder"), QStringLiteral("the program folder"), QStringLiteral("DIR")};
    QCommandLineOption company{QStringLiteral("company"), QStringLiteral("the company index (default 0)"),
                               QStringLiteral("N")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("the day the command acts on (default today)"),
                            QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption header{QStringLiteral("header"), QStringLiteral("print a line of column names first")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("print the answer as JSON")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({help, version, folder, company, date, header, json});
        parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("the command and its arguments"),
                                     QStringLiteral("COMMAND ..."));
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    }
};

void applyGlobals(const QCommandLineParser& parser, const GlobalOptions& options, CliContext& context)
{
    if (parser.isSet(options.folder)) {
        // An empty one (a script's unset variable) must not fall back to the
        // clerk's own folder.
        context.folder = parser.value(options.folder);
        if (context.folder.isEmpty())
            throw UsageError(QStringLiteral("--folder needs a folder"));
    }
    if (parser.isSet(options.company)) {
        bool ok = false;
        context.company = parser.value(options.company).toInt(&ok);
        if (!ok || context.company < 0)
            throw UsageError(QStringLiteral("--company needs a company index"));
    }
    if (parser.isSet(options.date)) {
        // Exactly YYYY-MM-DD: ISO's reading also takes a time or a sign.
        static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
        const QString date = parser.value(options.date);
        context.today = form.match(date).hasMatch() ? QDate::fromString(date, QStringLiteral("yyyy-MM-dd")) : QDate();
        if (!context.today.isValid())
            throw UsageError(QStringLiteral("--date needs YYYY-MM-DD"));
    }
    if (parser.isSet(options.header) && parser.isSet(options.json))
        throw UsageError(QStringLiteral("give one of --header and --json"));
    if (parser.isSet(options.header))
        context.style = CliStyle::Header;
    if (parser.isSet(options.json))
        context.style = CliStyle::Json;
}

// Whether the command named on the command line paints: known before any
// application exists, so the globals are read here as below.
bool commandPaints(int argc, char* argv[], const CliCommandList& commands)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    GlobalOptions().addTo(parser);
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty())
        return false;  // reported once the application runs
    const QString name = parser.positionalArguments().constFirst();
    for (const CliCommand& command : commands) {
        if (command.name == name)
            return command.paints;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietMessages);
    const CliCommandList commands = allCommands();
    const auto app = startApplication(argc, argv, commandPaints(argc, argv, commands));
    Application::setUp();

    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    const GlobalOptions options;
    options.addTo(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << '\n';
        printUsage(err, commands);
        return 2;
    }
    if (parser.isSet(options.help)) {
        out << kUsage << '\n' << parser.helpText().section(u'\n', 2) << "\ncommands:\n";
        for (const CliCommand& command : commands)
            out << "  " << command.usage << '\n';
        return 0;
    }
    if (parser.isSet(options.version)) {
        out << "ravarivo-cli " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    Warnings::setSink([&err](const QString& text) { err << text << '\n'; });
    CliArgs args(parser.positionalArguments());
    CliContext context{QString(), 0, Clock::system().today(), out, err};
    // Where a failure is logged: only a folder known to be a program folder.
    QString logFolder;
    QString operation;
    try {
        applyGlobals(parser, options, context);
        context.folder = ProgramFolder::locate(context.folder);
        const auto name = args.optionalPositional();
        // Before any command reads the folder, a change a kill left behind
        // is put right.
        FolderRecovery::run(context.folder, RunLog(context.folder), DiskFileKeeper::finishRecord);
        logFolder = context.folder;
        if (!name) {
            printUsage(err, commands);
            return 2;
        }
        for (const CliCommand& command : commands) {
            if (command.name == *name) {
                operation = command.name;
                if (args.flag(QStringLiteral("--help")) || args.flag(QStringLiteral("-h"))) {
                    out << "usage: ravarivo-cli [OPTIONS] " << command.usage << '\n';
                    return 0;
                }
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
        if (!logFolder.isEmpty())
            RunLog(logFolder).WriteFailure(failure, operation);
        return 1;
    }
}
