/*
 * Swaps this process for a sibling program through execv, which returns only on failure, so
 * whatever follows it is the error path.
 */
#include "platform/ProgramHandOver.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

int handOverTo(const QString& name, const QString& notStarted)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QList<QByteArray> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments << argument.toLocal8Bit();
    // execv.front() is both the file to run and the new program's argv[0].
    arguments.first() = QFile::encodeName(program);
    std::vector<char*> argv;
    // These pointers reach into the byte arrays' own buffers, so arguments must stay alive and
    // unchanged until execv.
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    throw SystemFailure(notStarted.arg(program, QString::fromLocal8Bit(std::strerror(errno))));
}
