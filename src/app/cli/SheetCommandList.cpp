// The sheet commands as both builds of the tool list them; ravarivo-cli
// hands them to ravarivo-cli-paint, which carries the sheet libraries.
#include "app/cli/CliCommands.h"

void addSheetCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("import-amounts"),
                           QStringLiteral("import-amounts FILENO SHEET [--count N] [--total T] [--hash H] [--force]"),
                           importAmounts}
             << CliCommand{QStringLiteral("export-sheet"), QStringLiteral("export-sheet FILENO OUT.xlsx [--overwrite]"), exportSheet};
}
