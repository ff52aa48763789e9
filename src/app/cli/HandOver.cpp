// What ravarivo-cli adds to the commands every build of the batch tool
// shares. Loading Qt Gui costs each start several milliseconds, more than
// most commands' own work; so this build carries none and hands a command
// that paints to ravarivo-cli-paint beside it, which runs it with the same
// arguments in this process's place.
#include "app/cli/CliCommands.h"
#include "app/cli/cliTexts.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
const QString kPainter = QStringLiteral("ravarivo-cli-paint");
}

std::unique_ptr<QCoreApplication> startApplication(int& argc, char* argv[], bool)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

int printRegister(CliContext& context, CliArgs&)
{
    const QString painter = QDir(QCoreApplication::applicationDirPath()).filePath(kPainter);
    QList<QByteArray> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments << argument.toLocal8Bit();
    arguments.first() = QFile::encodeName(painter);
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    context.out.flush();
    context.err.flush();
    ::execv(argv.front(), argv.data());
    throw SystemFailure(CliTexts::painterNotStarted.arg(painter, QString::fromLocal8Bit(std::strerror(errno))));
}
