#include "app/cli/CliCommands.h"

void addHistoryCommands(CliCommandList&) {}
