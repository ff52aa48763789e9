/*
 * Adds no commands and leaves the list as it was.
 */
#include "app/cli/CliCommands.h"

void addOutputCommands(CliCommandList&) {}
