/*
 * Reads and deletes the closed files' entries in hfile and reads their summaries in hfile_summary.
 * Ranges pass through rangeValues, which refuses an unreadable date before any statement runs.
 * Deletions go through the audit trail, which is given the delete, its record and a step that
 * locks the rows.
 */
#include "history/HistoryStore.h"

#include "db/AuditTrail.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "history/texts.h"
#include "platform/Failure.h"
#include "rules/HistoryDate.h"

namespace {

// An unreadable date would bind as an empty text and match the wrong rows.
QVariantList rangeValues(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        throw Failure(HistoryTexts::EnterCorrectDate);
    // Bound in this order to the lower and the upper limit. Both days are included, and a range
    // whose start lies after its end matches nothing.
    return {HistoryDate::isoText(from), HistoryDate::isoText(to)};
}

} // namespace

QList<HistorySummary> HistoryStore::summaries(const QDate& from, const QDate& to) const
{
    QSqlQuery query = Sql::exec(
        m_db,
        QStringLiteral("select hs_date,hs_fileno,hs_description,hs_amt from hfile_summary "
                       "where hs_date>=? and hs_date<=? order by hs_date,hs_fileno,hs_description"),
        rangeValues(from, to));
    QList<HistorySummary> result;
    while (query.next()) {
        // Values are read by position, so the column list of the select and these numbers must
        // change together.
        result << HistorySummary{HistoryDate::fromIso(query.value(0).toString()), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toLongLong()};
    }
    return result;
}

qint64 HistoryStore::rangeTotal(const QDate& from, const QDate& to) const
{
    // sum() over no rows is NULL, which reads as 0.
    return Sql::scalar(m_db,
                       QStringLiteral("select sum(hs_amt) from hfile_summary where hs_date>=? and hs_date<=?"),
                       rangeValues(from, to))
        .toLongLong();
}

bool HistoryStore::hasFile(const QString& fileno) const
{
    // One matching entry is enough; the value is valid only when a row was found.
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM hfile WHERE hf_fileno = ?"), {fileno}).isValid();
}

QList<HistoryEntry> HistoryStore::entries(const QString& fileno, EntryOrder order) const
{
    QList<HistoryEntry> result;
    // Collects what forEachEntry visits, so both share one statement and one order.
    forEachEntry(fileno, order, [&result](const HistoryEntry& entry) { result << entry; });
    return result;
}

// Hands over one entry at a time without building a list, which suits a caller that writes a long
// file out as it reads.
void HistoryStore::forEachEntry(const QString& fileno, EntryOrder order,
                                const std::function<void(const HistoryEntry&)>& visit) const
{
    QString statement = QStringLiteral("select hf_id,hf_name,hf_acno,hf_amt,hf_memo from hfile where hf_fileno=?");
    // Without this clause the engine may return the entries in whatever order it likes.
    if (order == EntryOrder::ById)
        statement += QStringLiteral(" order by hf_id");
    QSqlQuery query = Sql::exec(m_db, statement, {fileno});
    while (query.next()) {
        visit(HistoryEntry{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toLongLong(), query.value(4).toString()});
    }
}

// The rows a deletion removes, held first: a bank file being written of
// them is not waited for.
std::function<void()> HistoryStore::holding(const QString& condition, const QVariantList& values) const
{
    // Nothing is locked yet: the step runs when the returned function is called. It copies the
    // condition and values but keeps a pointer to this store, which must still exist then.
    return [this, condition, values] {
        Sql::exec(m_db, Engine::lockingRows(m_db, QStringLiteral("select hf_seqno from hfile where ") + condition),
                  values);
    };
}

int HistoryStore::deleteFile(const QString& fileno)
{
    // One condition serves both the lock and the delete, so the two cannot drift apart.
    const QString condition = QStringLiteral("hf_fileno=?");
    return AuditTrail::runRecorded(m_db, QStringLiteral("delete from hfile where ") + condition, {fileno},
                                   {AuditAction::HistoryDeleted, fileno}, holding(condition, {fileno}));
}

int HistoryStore::deleteRange(const QDate& from, const QDate& to)
{
    const QString condition = QStringLiteral("hf_date>=? and hf_date<=?");
    // An unreadable date throws here, before the audit trail is involved. The same values are
    // bound for the delete and for the lock.
    const QVariantList values = rangeValues(from, to);
    return AuditTrail::runRecorded(m_db, QStringLiteral("delete from hfile where ") + condition, values,
                                   {AuditAction::HistoryDeleted, HistoryDate::shortText(from) + QStringLiteral(" ～ ")
                                                                     + HistoryDate::shortText(to)},
                                   holding(condition, values));
}
