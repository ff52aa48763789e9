#include "folder/RunLog.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <fcntl.h>

RunLog::RunLog(QString programFolder, const Clock& clock)
    : m_folder(std::move(programFolder)), m_clock(clock)
{
}

QString RunLog::fileNameFor(const QDate& day) const
{
    return joinPath(m_folder, day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
}

void RunLog::WriteLog(const QString& text) const
{
    // The name and the stamp are two readings of the clock, so a call across
    // midnight may put a new day's stamp into the old day's file.
    const QString path = fileNameFor(m_clock.now().date());
    const int fd = FileModes::openCreating(path, O_WRONLY | O_APPEND);
    if (fd < 0)
        throw Failure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(path, WholeFile::reason(errno)));
    QFile file;
    file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle);
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QByteArray line = AnsiText::encode(u'[' + stamp + u']' + text) + "\r\n";
    if (file.write(line) != line.size() || !file.flush())
        throw Failure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(path, file.errorString()));
}
