// Windows replaces no process image: the program runs as a child sharing
// this console, and its exit code is passed on.
#include "platform/ProgramHandOver.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

int handOverTo(const QString& name)
{
    const QString program =
        QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".exe")));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(program, QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(-1))
        throw Failure(QStringLiteral("無法啟動 %1：%2").arg(program, child.errorString()));
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit)
        throw Failure(QStringLiteral("%1 異常結束：%2").arg(program, child.errorString()));
    return child.exitCode();
}
