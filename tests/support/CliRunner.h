#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built batch tool (path in RAVARIVO_CLI, set by CTest) on a folder.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliResult runCli(const QString& folder, const QStringList& args)
{
    QProcess process;
    process.start(qEnvironmentVariable("RAVARIVO_CLI"), QStringList{"--folder", folder} + args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
