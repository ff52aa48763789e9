#include "app/cli/CliCommands.h"

void addRegisterCommands(CliCommandList&) {}
