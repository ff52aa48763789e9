/*
 * Looks for signs that a bank file about to be written repeats one already made. The state of the
 * chosen files is asked first, and a finding there ends the search; otherwise the hash and the
 * records are looked up in the log over the last days. Either way the caller gets one finished
 * sentence or nothing.
 */
#include "output/ResendRule.h"

#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "rules/HistoryDate.h"
#include "transfers/FileStateStore.h"

ResendRule::ResendRule(const QSqlDatabase& db, const Clock& clock, int resendDays)
    : m_db(db), m_clock(clock), m_days(resendDays)
{
}

std::optional<QString> ResendRule::finding(DiskFileSource source, const QStringList& filenos, const QString& sha256,
                                           const QList<SentRecord>& records) const
{
    if (const auto run = sameRun(source, filenos))
        return run;
    return withinWindow(sha256, records);
}

// One file past the draft stage is enough for a finding; drafts chosen along with it are left out
// of the text.
std::optional<QString> ResendRule::sameRun(DiskFileSource source, const QStringList& filenos) const
{
    const FileStateStore states(m_db);
    const FileSource table = source == DiskFileSource::History ? FileSource::History : FileSource::Current;
    QStringList sent;
    QDate last;
    for (const QString& fileno : filenos) {
        const FileState state = states.of(table, fileno);
        if (state.stage == FileState::Stage::Draft)
            continue;
        sent << fileno;
        // A null QDate sorts before every valid date, so the first sent file sets last.
        last = std::max(last, state.written);
    }
    if (sent.isEmpty())
        return std::nullopt;
    return DiskTexts::kSameRun.arg(sent.join(u'、'), HistoryDate::shortText(last));
}

std::optional<QString> ResendRule::withinWindow(const QString& sha256, const QList<SentRecord>& records) const
{
    const DiskFileLog log(m_db);
    // Today is one of the days: with 7 days, addDays(-6) on the 10th gives midnight of the 4th.
    const QDateTime since(m_clock.today().addDays(1 - m_days), QTime(0, 0));
    if (const auto written = log.lastWriteSince(sha256, since))
        return DiskTexts::kSameBytes.arg(HistoryDate::shortText(written->date()));
    const SentBefore before = log.sentSince(records, since);
    if (before.records == 0)
        return std::nullopt;
    QStringList days;
    for (const QDate& day : before.days)
        days << HistoryDate::shortText(day);
    return DiskTexts::kSharedRecords.arg(before.records).arg(days.join(u'、'));
}
