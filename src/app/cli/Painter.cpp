// What the painting build of the batch tool (ravarivo-cli-paint) adds to
// the commands every build shares: a GUI application for a command that
// paints, and the register painted to PDF.
#include "app/cli/CliCommands.h"

#include "app/cli/FileKeys.h"
#include "db/Connection.h"
#include "folder/OutputTarget.h"
#include "output/DataReport1.h"
#include "output/RegisterFormat.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/JoinPath.h"

#include <QFileInfo>
#include <QGuiApplication>

// Creates a GUI application only when the command paints; the others get the lighter
// QCoreApplication. Qt keeps referring to argc and argv, so both must outlive the returned object.
std::unique_ptr<QCoreApplication> startApplication(int& argc, char* argv[], bool paints)
{
    if (!paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Painting the register to PDF needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen inside this constructor, so the variable has to be set before
    // it. A value already set by the user is kept.
    return std::make_unique<QGuiApplication>(argc, argv);
}
int printRegister(CliContext& context, CliArgs& args)
{
    const bool current = args.firstOf(QStringLiteral("--current"), QStringLiteral("--history"));
    const QString pdf = args.requiredOption(QStringLiteral("--pdf"), QStringLiteral("OUT"));
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    const QString key = args.positional(QStringLiteral("KEY"));
    args.finish();
    const bool toStdout = CliContext::isStandardStream(pdf);
    // Both checks of the target come before the database is opened, and "-" skips them because no
    // file is written.
    if (!toStdout)
        OutputTarget::check(pdf, context.folder);
    if (!toStdout && QFileInfo::exists(pdf) && !overwrite)
        throw Failure(RegisterTexts::pdfExists.arg(shownPath(pdf)));

    Connection connection(context.strConn());
    // An unknown key throws here, before the report is made, so it leaves no PDF behind.
    FileKeys::requireExisting(connection.db(), current ? FileKeys::Kind::Current : FileKeys::Kind::History, {key});
    const RegisterStore store(connection.db());
    const RegisterData data = current ? store.currentFile(key) : store.historyFile(key);
    const DataReport1 report(data, context.today);
    if (toStdout) {
        // pdf() reports the page count through this argument, but it isn't printed: figures would
        // mix with the PDF bytes on standard output.
        int pages = 0;
        context.writeOut(report.pdf(pages));
        return 0;
    }
    const int pages = report.writePdf(pdf);
    CliTable table = context.table({}, true);
    table.figure(QStringLiteral("lines"), data.rows.size());
    table.figure(QStringLiteral("persons"), data.headCount);
    // JSON gets the total as a number, plain text gets the string from RegisterFormat::sum().
    table.figure(QStringLiteral("total"), data.total(), RegisterFormat::sum(data.total()));
    table.figure(QStringLiteral("pages"), pages);
    table.finish();
    return 0;
}
