#pragma once

#include <QString>
#include <optional>

// What `ravarivo-cli COMMAND --help` tells about a command: one line of what
// it does, its arguments one a line, and an example to copy.
struct CommandHelp {
    QString summary;
    QString arguments;  // "NAME  what it is" lines; empty for none
    QString example;
};

std::optional<CommandHelp> commandHelp(const QString& name);
