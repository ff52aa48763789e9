#pragma once

#include <QString>

// Runs the program called name in this executable's folder with this
// process's own arguments, in this process's place: its exit code is the
// command's. Throws SystemFailure with notStarted (%1 the program, %2 the
// system's reason) when it cannot be started.
int handOverTo(const QString& name, const QString& notStarted);
