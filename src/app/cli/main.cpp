// ravarivo-cli: the batch tool. It speaks the same rules and messages as the
// windows over a program folder and one company.
#include "app/cli/CliCommands.h"
#include "app/cli/CommandHelp.h"
#include "app/cli/cliTexts.h"
#include "db/LoginReuse.h"
#include "folder/FolderRecovery.h"
#include "folder/ProgramFolder.h"
#include "folder/RunLog.h"
#include "output/DiskFileKeeper.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FolderOpen.h"
#include "platform/Warnings.h"
#include "rules/HistoryDate.h"
#include "settings/StoreMigration.h"
#include "settings/migrationTexts.h"

#include <algorithm>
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
    addRightsCommands(commands);
    addSheetCommands(commands);
    return commands;
}

// Chinese has no spaces to break a line at: a summary is cut into lines
// of a terminal's width (and a manual page's), after a comma where one is near.
QString wrapped(const QString& text, const QString& indent)
{
    constexpr qsizetype width = 30;  // characters of double width, beside an indent
    QString lines;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        qsizetype cut = std::min(width, rest.size());
        if (cut < rest.size()) {
            for (qsizetype at = cut; at > width / 2; --at) {
                if (QStringView(u"，；：、。").contains(rest.at(at - 1))) {
                    cut = at;
                    break;
                }
            }
        }
        lines += indent + rest.left(cut).toString() + u'\n';
        rest = rest.mid(cut);
    }
    return lines;
}

// The command list of the global help: each usage, and what it does.
QString commandLines(const CliCommandList& commands)
{
    QString lines;
    for (const CliCommand& command : commands) {
        const auto help = commandHelp(command.name);
        lines += QStringLiteral("  ") + command.usage + u'\n';
        if (help)
            lines += wrapped(help->summary, QStringLiteral("      "));
    }
    return lines;
}

void printCommandHelp(QTextStream& out, const CliCommand& command)
{
    out << CliTexts::oneLineUsage.arg(command.usage) << '\n';
    if (const auto help = commandHelp(command.name)) {
        out << wrapped(help->summary, QString());
        if (!help->arguments.isEmpty())
            out << "\n引數與選項：\n" << help->arguments;
        out << "\n範例：\n  " << help->example << '\n';
    }
    out << "\n全域選項、日期的寫法與結束代碼：ravarivo-cli --help\n";
}

// A usage error: what is wrong, then one line of the right use and where
// the rest is told; never the whole command list.
void printUsageError(QTextStream& err, const QString& message, const CliCommand* command)
{
    err << message << '\n';
    if (command)
        err << CliTexts::oneLineUsage.arg(command->usage) << '\n' << CliTexts::seeCommandHelp.arg(command->name) << '\n';
    else
        err << CliTexts::seeHelp << '\n';
}

// The tool's global options, before the command; everything from the
// command name on belongs to the command.
struct GlobalOptions {
    bool help = false;
    bool version = false;
    std::optional<QString> folder;
    std::optional<QString> company;
    std::optional<QString> date;
    bool header = false;
    bool json = false;
    QStringList command;  // the command's name and arguments
};

GlobalOptions parseGlobals(const QStringList& arguments)
{
    GlobalOptions options;
    const QList<std::pair<QString, std::optional<QString>*>> valued{
        {u"--folder"_qs, &options.folder}, {u"--company"_qs, &options.company}, {u"--date"_qs, &options.date}};
    const QList<std::pair<QString, bool*>> flags{{u"--help"_qs, &options.help}, {u"-h"_qs, &options.help},
                                                 {u"--version"_qs, &options.version},
                                                 {u"--header"_qs, &options.header}, {u"--json"_qs, &options.json}};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (name == u"--") {
            options.command = arguments.mid(i + 1);
            break;
        }
        if (!name.startsWith(u'-') || name == u"-") {
            options.command = arguments.mid(i);
            break;
        }
        std::optional<QString> inline_;
        if (const qsizetype equals = name.indexOf(u'='); name.startsWith(u"--") && equals > 2) {
            inline_ = name.mid(equals + 1);
            name.truncate(equals);
        }
        bool known = false;
        for (const auto& [option, value] : valued) {
            if (option != name)
                continue;
            if (!inline_ && i + 1 >= arguments.size())
                throw UsageError(CliTexts::needsValue.arg(name));
            *value = inline_ ? *inline_ : arguments.at(++i);
            known = true;
        }
        for (const auto& [flag, value] : flags) {
            if (flag == name && !inline_)
                known = *value = true;
        }
        if (!known)
            throw UsageError(CliTexts::unknownOption.arg(arguments.at(i)));
    }
    return options;
}

void applyGlobals(const GlobalOptions& options, CliContext& context)
{
    if (options.folder) {
        // An empty one (a script's unset variable) must not fall back to the
        // clerk's own folder.
        context.folder = *options.folder;
        if (context.folder.isEmpty())
            throw UsageError(CliTexts::emptyFolder);
    }
    if (options.company) {
        bool ok = false;
        context.company = options.company->toInt(&ok);
        if (!ok || context.company < 0)
            throw UsageError(CliTexts::companyIndex.arg(u"--company"_qs, *options.company));
    }
    if (options.date) {
        context.today = HistoryDate::parse(*options.date);
        if (!context.today.isValid())
            throw UsageError(CliTexts::badDate.arg(u"--date"_qs, *options.date));
    }
    if (options.header && options.json)
        throw UsageError(CliTexts::headerOrJson);
    if (options.header)
        context.style = CliStyle::Header;
    if (options.json)
        context.style = CliStyle::Json;
}

// Whether the command named on the command line paints: known before any
// application exists.
bool commandPaints(const QStringList& arguments, const CliCommandList& commands)
{
    try {
        const GlobalOptions options = parseGlobals(arguments);
        for (const CliCommand& command : commands) {
            if (!options.command.isEmpty() && command.name == options.command.constFirst())
                return command.paints;
        }
    } catch (const UsageError&) {
        // reported once the application runs
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietMessages);
    const CliCommandList commands = allCommands();
    const QStringList arguments = commandLineArguments(argc, argv);
    const auto app = startApplication(argc, argv, commandPaints(arguments, commands));
    Application::setUp();
    setUpConsoleStreams();

    QTextStream out(stdout);
    QTextStream err(stderr);
    Warnings::setSink([&err](const QString& text) { err << text << '\n'; });
    CliContext context{QString(), 0, Clock::system().today(), out, err};
    const CliCommand* current = nullptr;
    // Where a failure is logged: only a folder known to be a program folder.
    QString logFolder;
    QString operation;
    try {
        const GlobalOptions options = parseGlobals(arguments);
        if (options.help) {
            out << CliTexts::globalHelp.arg(commandLines(commands));
            return 0;
        }
        if (options.version) {
            out << "ravarivo-cli " << QCoreApplication::applicationVersion() << '\n';
            return 0;
        }
        applyGlobals(options, context);
        CliArgs args(options.command);
        const auto name = args.optionalPositional();
        if (!name)
            throw UsageError(CliTexts::noCommand);
        for (const CliCommand& command : commands) {
            if (command.name == *name)
                current = &command;
        }
        if (!current)
            throw UsageError(CliTexts::unknownCommand.arg(*name));
        if (args.flag(QStringLiteral("--help")) || args.flag(QStringLiteral("-h"))) {
            printCommandHelp(out, *current);
            return 0;
        }
        context.folder = ProgramFolder::locate(context.folder);
        // Held to the end: a restore or a move between stores waits for no
        // one and is refused while this runs.
        const FolderOpen open(context.folder);
        // One login to the server for the whole command.
        const LoginReuse oneLogin;
        // Before any command reads the folder, a change a kill left behind
        // is put right.
        FolderRecovery::run(context.folder, RunLog(context.folder), DiskFileKeeper::finishRecord);
        logFolder = context.folder;
        if (StoreMigration::finishInterrupted(context.folder))
            RunLog(context.folder).WriteLog(MigrationTexts::logFinished);
        operation = current->name;
        const int code = current->run(context, args);
        out.flush();
        return code;
    } catch (const UsageError& usage) {
        out.flush();
        printUsageError(err, usage.message(), current);
        return 2;
    } catch (const Failure& failure) {
        out.flush();
        err << failure.message() << '\n';
        if (!logFolder.isEmpty())
            RunLog(logFolder).WriteFailure(failure, operation);
        // A script can tell "try again later" from "this was refused".
        return dynamic_cast<const SystemFailure*>(&failure) ? 3 : 1;
    }
}
