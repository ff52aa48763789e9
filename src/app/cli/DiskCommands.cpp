#include "app/cli/CliCommands.h"

void addDiskCommands(CliCommandList&) {}
