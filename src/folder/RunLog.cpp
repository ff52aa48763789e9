#include "folder/RunLog.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QRegularExpression>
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
        throw SystemFailure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(path, WholeFile::reason(errno)));
    QFile file;
    file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle);
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QByteArray line = AnsiText::encode(u'[' + stamp + u']' + text) + "\r\n";
    if (file.write(line) != line.size() || !file.flush())
        throw SystemFailure(QStringLiteral("無法寫入執行紀錄 %1：%2").arg(path, file.errorString()));
}

namespace {
// A statement that names a password (a role made on the server) carries it
// in its text, where no value can be bound: such a statement is not written.
QString loggableStatement(const QString& statement)
{
    static const QRegularExpression password(QStringLiteral("PASSWORD"), QRegularExpression::CaseInsensitiveOption);
    return statement.contains(password) ? QStringLiteral("(withheld: it names a password)") : statement.simplified();
}
} // namespace

void RunLog::WriteFailure(const Failure& failure, const QString& operation) const
{
    QString line = QStringLiteral("FAILED %1: %2").arg(operation.isEmpty() ? QStringLiteral("-") : operation,
                                                      failure.message().split(u'\n').join(u" / "));
    if (!failure.statement().isEmpty())
        line += QStringLiteral(" | SQL: ") + loggableStatement(failure.statement());
    try {
        WriteLog(line);
    } catch (const Failure&) {
        // The clerk is told the failure all the same.
    }
}
