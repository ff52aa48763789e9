#pragma once

#include "app/cli/CliArgs.h"

#include <QList>
#include <functional>

// One command of the batch tool. run returns the exit code: 0 done,
// 1 refused (a Failure thrown from run is printed and also gives 1).
struct CliCommand {
    QString name;
    QString usage;
    std::function<int(CliContext&, CliArgs&)> run;
    // Painting needs fonts, hence a GUI application; every other command
    // starts faster on a core one.
    bool paints = false;
};

using CliCommandList = QList<CliCommand>;

// Each room adds its commands in a file of its own.
void addFoundationCommands(CliCommandList& commands);
void addEmployeeCommands(CliCommandList& commands);
void addTransferCommands(CliCommandList& commands);
void addHistoryCommands(CliCommandList& commands);
void addDiskCommands(CliCommandList& commands);
void addRegisterCommands(CliCommandList& commands);
void addSettingsCommands(CliCommandList& commands);
void addBackupCommands(CliCommandList& commands);
