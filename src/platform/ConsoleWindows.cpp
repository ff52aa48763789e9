/*
 * Puts the standard streams into binary mode, and reads the arguments from the process's wide
 * command line instead of argv.
 */
#include "platform/Console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

void setUpConsoleStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

QStringList commandLineArguments(int, char*[])
{
    // Split as Qt splits it for QCoreApplication::arguments().
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    // A failed split leaves words null and the list empty; index 0 is the program's name.
    for (int i = 1; words && i < count; ++i)
        arguments << QString::fromWCharArray(words[i]);
    LocalFree(words);
    return arguments;
}
