#include "app/cli/CliCommands.h"

void addSettingsCommands(CliCommandList&) {}
