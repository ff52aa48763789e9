#pragma once

#include "app/cli/CliArgs.h"

#include <QCoreApplication>
#include <QList>
#include <functional>
#include <memory>

// One command of the batch tool. run returns the exit code: 0 done,
// 1 refused (a Failure thrown from run is printed and also gives 1).
struct CliCommand {
    QString name;
    QString usage;
    std::function<int(CliContext&, CliArgs&)> run;
    // Painting needs fonts, hence a GUI application and the build of the
    // tool that carries Qt Gui; every other command starts faster without.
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
void addAuditCommands(CliCommandList& commands);
void addBackupCommands(CliCommandList& commands);
void addRightsCommands(CliCommandList& commands);
void addSheetCommands(CliCommandList& commands);

// What differs between the two builds of the tool: ravarivo-cli-paint starts
// a GUI application for a command that paints, paints the register and
// reads and writes sheets; ravarivo-cli starts a core application and hands
// those commands over to the other.
std::unique_ptr<QCoreApplication> startApplication(int& argc, char* argv[], bool paints);
int printRegister(CliContext& context, CliArgs& args);
int importAmounts(CliContext& context, CliArgs& args);
int exportSheet(CliContext& context, CliArgs& args);
