#include "output/DiskFileKeeper.h"

#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "rules/HistoryDate.h"

#include <QCryptographicHash>
#include <QFile>

DiskFileKeeper::DiskFileKeeper(const QSqlDatabase& db, std::optional<SentCopies> copies, const Clock& clock)
    : m_log(db), m_copies(std::move(copies)), m_clock(clock)
{
}

DiskFileKeeper::DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, const Clock& clock)
    : DiskFileKeeper(db, SentCopies::ofConnection(strConn), clock)
{
}

std::optional<DiskFileLogEntry> DiskFileKeeper::earlierWrite(DiskFileSource source, const QStringList& filenos) const
{
    if (!m_log.isAvailable())
        return std::nullopt;
    const QList<DiskFileLogEntry> writes = m_log.writesOf(source, filenos);
    if (writes.isEmpty())
        return std::nullopt;
    return writes.constFirst();
}

void DiskFileKeeper::keep(DiskFileSource source, const QStringList& filenos, const QString& target,
                          const DiskFileResult& result) const
{
    if (!m_log.isAvailable())
        return;
    DiskFileLogEntry entry{m_clock.now(), source, filenos, target, result.records, result.total,
                           QString::fromLatin1(QCryptographicHash::hash(result.content, QCryptographicHash::Sha256).toHex()),
                           QString()};
    if (m_copies)
        entry.copy = m_copies->keep(entry.written, target, result.content);
    try {
        m_log.add(entry);
    } catch (const Failure&) {
        if (!entry.copy.isEmpty())
            QFile::remove(entry.copy);
        throw;
    }
}

QString DiskFileKeeper::describe(const DiskFileLogEntry& entry)
{
    const QString written = HistoryDate::shortText(entry.written.date()) + u' '
        + entry.written.time().toString(QStringLiteral("HH:mm"));
    return DiskTexts::kEarlierWrite.arg(written, entry.filenos.join(u','));
}
