#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built batch tool (path in RAVARIVO_CLI, set by CTest) on a folder.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;  // stdout as it came, for a file written to it
};

// What else a run may get: bytes on its standard input, a working folder.
struct CliInput {
    QByteArray stdinBytes;
    QString workingFolder;
};

// fileLimitKiB: no file of the run grows beyond it, as on a full disk (0: none).
inline CliResult runCli(const QString& folder, const QStringList& args, int fileLimitKiB = 0,
                        const CliInput& input = {})
{
    QProcess process;
    if (!input.workingFolder.isEmpty())
        process.setWorkingDirectory(input.workingFolder);
    const QStringList cliArgs = QStringList{"--folder", folder} + args;
    if (fileLimitKiB > 0)
        process.start("bash", QStringList{"-c", "trap '' XFSZ; ulimit -f " + QString::number(fileLimitKiB)
                                                    + "; exec \"$0\" \"$@\"",
                                          qEnvironmentVariable("RAVARIVO_CLI")} + cliArgs);
    else
        process.start(qEnvironmentVariable("RAVARIVO_CLI"), cliArgs);
    process.write(input.stdinBytes);
    process.closeWriteChannel();
    process.waitForFinished(600000);  // only a guard against a hang
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(process.readAllStandardError()), out};
}
