#include "app/cli/CliCommands.h"

void addEmployeeCommands(CliCommandList&) {}
