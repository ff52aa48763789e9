// What ravarivo-cli adds to the commands every build of the batch tool
// shares. Loading Qt Gui, or libzip and libxlsxwriter for sheets, costs each
// start several milliseconds, more than most commands' own work; so this
// build carries none of them and hands a command that paints or reads or
// writes a sheet to ravarivo-cli-paint beside it, which runs it with the
// same arguments in this process's place.
#include "app/cli/CliCommands.h"
#include "app/cli/cliTexts.h"

#include "platform/ProgramHandOver.h"

std::unique_ptr<QCoreApplication> startApplication(int& argc, char* argv[], bool)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {
int handOver(CliContext& context)
{
    context.out.flush();
    context.err.flush();
    return handOverTo(QStringLiteral("ravarivo-cli-paint"), CliTexts::painterNotStarted);
}
} // namespace

int printRegister(CliContext& context, CliArgs&)
{
    return handOver(context);
}

int importAmounts(CliContext& context, CliArgs&)
{
    return handOver(context);
}

int exportSheet(CliContext& context, CliArgs&)
{
    return handOver(context);
}
