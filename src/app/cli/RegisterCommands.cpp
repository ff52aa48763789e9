/*
 * Adds the register command; its handler, printRegister, is defined differently by the two builds.
 */
#include "app/cli/CliCommands.h"

void addRegisterCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("register"),
                           QStringLiteral("register (--current|--history) KEY --pdf OUT [--overwrite]"), printRegister,
                           true};
}
