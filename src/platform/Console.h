#pragma once

#include <QStringList>

// Sets the batch tool's stdin, stdout and stderr up for its bytes: as they
// are on POSIX systems; on Windows without the runtime's CR LF translation
// (the same bytes as on Linux, a Big5 list read whole from stdin) and with a
// console that shows UTF-8.
void setUpConsoleStreams();

// The arguments after the program's name, whole: on Windows from the wide
// command line, since argv there is in the ANSI code page, which has no
// Chinese.
QStringList commandLineArguments(int argc, char* argv[]);
