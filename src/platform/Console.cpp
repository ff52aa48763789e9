#include "platform/Console.h"

void setUpConsoleStreams()
{
    // The streams already pass bytes as they are.
}

QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
