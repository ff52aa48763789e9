#pragma once

#include <QString>

// Where an output (bank file, employee list, PDF register) may go. Refused
// before anything is written: one of the program folder's own files (the
// registry, the company databases and their journals, the template, the run
// logs, the kept copies, the help page, a change's plan or lock), and any
// existing thing that is not a regular file (a folder, a FIFO, a device, a
// symbolic link). Throws Failure with the message to show.
namespace OutputTarget {
void check(const QString& path, const QString& programFolder);
bool isProgramFile(const QString& path, const QString& programFolder);
}
