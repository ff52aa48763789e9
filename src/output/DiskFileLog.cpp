#include "output/DiskFileLog.h"

#include "db/Engine.h"
#include "db/Sql.h"
#include "platform/Failure.h"

#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>

namespace {

const QString kTable = QStringLiteral("diskfile_log");
const QChar kFilenoSeparator = u' ';

QList<DiskFileLogEntry> readEntries(QSqlQuery& query)
{
    QList<DiskFileLogEntry> entries;
    while (query.next()) {
        entries << DiskFileLogEntry{QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
                                    DiskFileLog::sourceOf(query.value(1).toString()),
                                    query.value(2).toString().split(kFilenoSeparator, Qt::SkipEmptyParts),
                                    query.value(3).toString(),
                                    query.value(4).toInt(),
                                    query.value(5).toLongLong(),
                                    query.value(6).toString(),
                                    query.value(7).toString()};
    }
    if (query.lastError().isValid())
        throw Failure(query.lastError().text());
    return entries;
}

} // namespace

QString DiskFileLog::modeText(DiskFileSource source)
{
    return source == DiskFileSource::History ? QStringLiteral("history") : QStringLiteral("current");
}

DiskFileSource DiskFileLog::sourceOf(const QString& modeText)
{
    return modeText == DiskFileLog::modeText(DiskFileSource::History) ? DiskFileSource::History
                                                                      : DiskFileSource::Current;
}

bool DiskFileLog::isAvailable() const
{
    return Engine::hasTable(m_db, kTable);
}

void DiskFileLog::add(const DiskFileLogEntry& entry) const
{
    // The number is taken in the same statement, so two writers never share one.
    const QString written = entry.written.toString(Qt::ISODateWithMs);
    Sql::exec(m_db,
              QStringLiteral("insert into diskfile_log (dl_id,dl_written,dl_mode,dl_filenos,dl_target,dl_records,"
                             "dl_total,dl_sha256,dl_copy) "
                             "select (select coalesce(max(dl_id),0)+1 from diskfile_log),?,?,?,?,?,?,?,? "
                             "where not exists (select 1 from diskfile_log where dl_written=? and dl_target=? "
                             "and dl_sha256=? and dl_copy=?)"),
              {written, modeText(entry.source), entry.filenos.join(kFilenoSeparator), entry.target, entry.records,
               entry.total, entry.sha256, entry.copy, written, entry.target, entry.sha256, entry.copy});
}

QList<DiskFileLogEntry> DiskFileLog::newestFirst() const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("select dl_written,dl_mode,dl_filenos,dl_target,dl_records,"
                                                     "dl_total,dl_sha256,dl_copy from diskfile_log "
                                                     "order by dl_id desc"));
    return readEntries(query);
}

QList<DiskFileLogEntry> DiskFileLog::writesOf(DiskFileSource source, const QStringList& filenos) const
{
    // The record is a few lines a month: the file lists are matched here
    // rather than taken apart in SQL.
    QList<DiskFileLogEntry> writes;
    for (const DiskFileLogEntry& entry : newestFirst()) {
        const bool shared = std::any_of(filenos.begin(), filenos.end(),
                                        [&](const QString& fileno) { return entry.filenos.contains(fileno); });
        if (entry.source == source && shared)
            writes << entry;
    }
    return writes;
}
