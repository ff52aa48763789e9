/*
 * Records written bank files in diskfile_log, with one diskfile_record row per payment, and
 * answers from those tables whether something was sent before. Writing runs through record, which
 * add merely wraps in a transaction: log row first, then audit entry, payment rows and the written
 * state of the files. The log row decides everything, because when it already exists none of the
 * later steps run. The queries compare dl_written as ISO text, so each time is stored and bound in
 * that one format.
 */
#include "output/DiskFileLog.h"

#include "db/AuditTrail.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TextRows.h"
#include "db/TransactionGuard.h"
#include "output/DiskRecord.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"
#include "transfers/FileStateStore.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

namespace {

const QString kTable = QStringLiteral("diskfile_log");
constexpr int kAccountBytes = 10;
constexpr int kAmountBytes = 10;
const QChar kFilenoSeparator = u' ';

// Reads columns by position, so the select in newestFirst must keep this order. The payments stay
// empty and the overrides unset: neither is read back here.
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
                                    query.value(7).toString(),
                                    {}};
    }
    // next() returns false on an error as well as at the end; without this check a broken read
    // would pass for a shorter log.
    if (query.lastError().isValid())
        throw SystemFailure(query.lastError().text());
    return entries;
}

} // namespace

// Steps through the bytes in lines of kLineBytes (61) and reads the account from bytes 0-9 and the
// amount from bytes 10-19. 122 bytes give two records; at 130 the last 8 bytes are ignored. The
// amount's leading zeros drop out in the conversion, so "0000001500" becomes 1500.
QList<SentRecord> sentRecordsOf(const QByteArray& content)
{
    QList<SentRecord> records;
    records.reserve(content.size() / DiskRecord::kLineBytes);
    for (qsizetype at = 0; at + DiskRecord::kLineBytes <= content.size(); at += DiskRecord::kLineBytes) {
        const QByteArrayView line = QByteArrayView(content).sliced(at, DiskRecord::kLineBytes);
        records << SentRecord{QString::fromLatin1(line.first(kAccountBytes)).trimmed(),
                              line.sliced(kAccountBytes, kAmountBytes).toLongLong()};
    }
    return records;
}

QString DiskFileLog::modeText(DiskFileSource source)
{
    return source == DiskFileSource::History ? QStringLiteral("history") : QStringLiteral("current");
}

// Any text other than the one modeText gives for History reads as Current, including an empty one.
DiskFileSource DiskFileLog::sourceOf(const QString& modeText)
{
    return modeText == DiskFileLog::modeText(DiskFileSource::History) ? DiskFileSource::History
                                                                      : DiskFileSource::Current;
}

void DiskFileLog::add(const DiskFileLogEntry& entry) const
{
    QSqlDatabase db = m_db;
    TransactionGuard transaction(db);
    record(entry);
    transaction.commit();
}

// Must run inside an open transaction: the log row, audit entry, payment rows and file state
// belong together, and a failure halfway has to undo them all.
void DiskFileLog::record(const DiskFileLogEntry& entry) const
{
    QSqlDatabase db = m_db;
    // The number is taken in the same statement, the record's series held
    // (a server's transactions do not see each other's rows), so two writers
    // never share one.
    Engine::lockSeries(db, kTable);
    const QString written = entry.written.toString(Qt::ISODateWithMs);
    // A write counts as the same when time, target, hash and copy path all match. Then the select
    // yields no row and numRowsAffected is 0, which ends the method before a second audit entry or
    // a second set of payments.
    const bool added =
        Sql::exec(db,
                  QStringLiteral("insert into diskfile_log (dl_id,dl_written,dl_mode,dl_filenos,dl_target,dl_records,"
                                 "dl_total,dl_sha256,dl_copy) "
                                 "select (select coalesce(max(dl_id),0)+1 from diskfile_log),?,?,?,?,?,?,?,? "
                                 "where not exists (select 1 from diskfile_log where dl_written=? and dl_target=? "
                                 "and dl_sha256=? and dl_copy=?)"),
                  {written, modeText(entry.source), entry.filenos.join(kFilenoSeparator), entry.target,
                   entry.records, entry.total, entry.sha256, entry.copy, written, entry.target, entry.sha256,
                   entry.copy})
            .numRowsAffected()
        > 0;
    if (!added)
        return;
    // A bank file written over a question names the questions answered yes.
    const QString detail =
        entry.overrides.isEmpty() ? entry.target : entry.target + DiskTexts::kOverridden.arg(entry.overrides.join(u','));
    AuditTrail(db).record(
        {AuditAction::BankFileWritten, entry.filenos.join(kFilenoSeparator), detail, std::nullopt, entry.total});
    // The highest number is the row just inserted, because the series is still held and numbers
    // are given as max + 1.
    const QVariant id = Sql::scalar(db, QStringLiteral("select max(dl_id) from diskfile_log"));
    QList<QVariantList> rows;
    rows.reserve(entry.sent.size());
    for (const SentRecord& sent : entry.sent)
        rows << QVariantList{id.toLongLong(), sent.account, sent.amount};
    TextRows::insert(db, QStringLiteral("insert into diskfile_record (dr_log,dr_acno,dr_amt)"), rows);
    FileStateStore(db).markWritten(entry.source == DiskFileSource::History ? FileSource::History
                                                                            : FileSource::Current,
                                   entry.filenos, entry.written.date());
}

QList<DiskFileLogEntry> DiskFileLog::newestFirst() const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("select dl_written,dl_mode,dl_filenos,dl_target,dl_records,"
                                                     "dl_total,dl_sha256,dl_copy from diskfile_log "
                                                     "order by dl_id desc"));
    return readEntries(query);
}

// ISO text of one format sorts in time order, so max and >= work on the stored strings. With no
// matching row max still returns one row holding null, which becomes nullopt.
std::optional<QDateTime> DiskFileLog::lastWriteSince(const QString& sha256, const QDateTime& since) const
{
    const QVariant written =
        Sql::scalar(m_db, QStringLiteral("select max(dl_written) from diskfile_log where dl_sha256=? and dl_written>=?"),
                    {sha256, since.toString(Qt::ISODateWithMs)});
    if (written.isNull() || !written.isValid())
        return std::nullopt;
    return QDateTime::fromString(written.toString(), Qt::ISODateWithMs);
}

// Matches payments by account and amount together, counting repeats on both sides. If the new file
// pays an account 500 twice and earlier files did so three times, 2 records count; had they done
// so once, 1 would. The same account with another amount does not match.
SentBefore DiskFileLog::sentSince(const QList<SentRecord>& records, const QDateTime& since) const
{
    SentBefore before;
    using Key = std::pair<QString, qint64>;
    std::map<Key, int> wanted;
    for (const SentRecord& record : records)
        ++wanted[{record.account, record.amount}];
    // A few bank files a month of some hundred records each: read whole.
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("select dl_written,dr_acno,dr_amt from diskfile_record "
                                               "inner join diskfile_log on dl_id=dr_log where dl_written>=?"),
                                {since.toString(Qt::ISODateWithMs)});
    std::map<Key, int> paid;
    std::map<Key, std::set<QDate>> paidOn;
    while (query.next()) {
        const Key key{query.value(1).toString(), query.value(2).toLongLong()};
        // Skipping foreign keys here keeps paid a subset of wanted, which the wanted.at call below
        // relies on.
        if (!wanted.contains(key))
            continue;
        ++paid[key];
        paidOn[key].insert(QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs).date());
    }
    if (query.lastError().isValid())
        throw SystemFailure(query.lastError().text());
    // Two payments may share a day; the set keeps it once and sorts the days oldest first, though
    // the query has no order.
    std::set<QDate> days;
    for (const auto& [key, count] : paid) {
        before.records += std::min(count, wanted.at(key));
        days.insert(paidOn[key].begin(), paidOn[key].end());
    }
    before.days = QList<QDate>(days.begin(), days.end());
    return before;
}
