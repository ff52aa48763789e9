// Windows replaces no process image: the program runs as a child sharing
// this console, and its exit code is passed on.
#include "platform/ProgramHandOver.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

int handOverTo(const QString& name, const QString& notStarted)
{
    const QString program =
        QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".exe")));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(program, QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(-1))
        throw SystemFailure(notStarted.arg(program, child.errorString()));
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit)
        throw SystemFailure(notStarted.arg(program, child.errorString()));
    return child.exitCode();
}
