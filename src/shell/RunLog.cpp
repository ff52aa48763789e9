#include "shell/RunLog.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"

#include <QFile>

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
    QFile file(fileNameFor(m_clock.now().date()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw SystemFailure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(file.fileName(), file.errorString()));
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QByteArray line = AnsiText::encode(u'[' + stamp + u']' + text) + "\r\n";
    if (file.write(line) != line.size() || !file.flush())
        throw SystemFailure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(file.fileName(), file.errorString()));
}
