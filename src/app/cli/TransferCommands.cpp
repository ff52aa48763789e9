#include "app/cli/CliCommands.h"

void addTransferCommands(CliCommandList&) {}
