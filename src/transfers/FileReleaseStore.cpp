/*
 * Keeps the company's setting whether files need a release, and the file_release rows that say who
 * released which file. release() draws on the other queries: the login's duty, the file's
 * existence and the preparer found in the audit must all pass before it replaces the file's row
 * and records the act in one transaction. refuseUnreleased() reads the same setting and rows to
 * stop files that still lack a release. Only setRequired() and release() write, each in its own
 * transaction.
 */
#include "transfers/FileReleaseStore.h"

#include "db/AuditTrail.h"
#include "db/CompanyRights.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "db/rightsTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "transfers/texts.h"

#include <QSqlQuery>

namespace {

const QString kRequired = QStringLiteral("release_required");
// rl_at is both written and parsed with this format, to whole seconds and without a time zone.
// Changing it would make the rows already stored parse to an invalid QDateTime.
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// `first` is the column of rl_by, with rl_at and rl_preparer right after it: 0 in of(), 1 in
// all(), where the file number comes first. Both SELECTs must keep that order.
FileRelease releaseOf(const QSqlQuery& row, int first)
{
    return {row.value(first).toString(), QDateTime::fromString(row.value(first + 1).toString(), kTimeFormat),
            row.value(first + 2).toString()};
}

} // namespace

FileReleaseStore::FileReleaseStore(const QSqlDatabase& db) : FileReleaseStore(db, Clock::system()) {}

// The clock is kept by reference, so it must outlive the store.
FileReleaseStore::FileReleaseStore(const QSqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

bool FileReleaseStore::required() const
{
    const QVariant stored =
        Sql::scalar(m_db, QStringLiteral("SELECT co_value FROM company_option WHERE co_key = ?"), {kRequired});
    // A company its clerks share as logins of their own is released by a
    // second one unless set otherwise; a folder is usually one clerk's.
    return stored.isValid() ? stored.toString() == u"1" : CompanyRights::isSharedByLogins(m_db);
}

void FileReleaseStore::setRequired(bool required)
{
    CompanyRights::requireAdmin(m_db);
    TransactionGuard transaction(m_db);
    // Delete and insert together leave one row for the key, whether or not one was there before.
    Sql::exec(m_db, QStringLiteral("DELETE FROM company_option WHERE co_key = ?"), {kRequired});
    Sql::exec(m_db, QStringLiteral("INSERT INTO company_option (co_key, co_value) VALUES (?, ?)"),
              {kRequired, required ? QStringLiteral("1") : QStringLiteral("0")});
    AuditTrail(m_db, m_clock).record({AuditAction::SettingsChanged, kRequired, required ? u"1"_qs : u"0"_qs});
    transaction.commit();
}

std::optional<FileRelease> FileReleaseStore::of(const QString& fileno) const
{
    QSqlQuery row = Sql::exec(
        m_db, QStringLiteral("SELECT rl_by, rl_at, rl_preparer FROM file_release WHERE rl_fileno = ?"), {fileno});
    if (!row.next())
        return std::nullopt;
    return releaseOf(row, 0);
}

QHash<QString, FileRelease> FileReleaseStore::all() const
{
    QHash<QString, FileRelease> releases;
    QSqlQuery rows = Sql::exec(m_db, QStringLiteral("SELECT rl_fileno, rl_by, rl_at, rl_preparer FROM file_release"));
    while (rows.next())
        releases.insert(rows.value(0).toString(), releaseOf(rows, 1));
    return releases;
}

QString FileReleaseStore::preparerOf(const QString& fileno) const
{
    // The changes of a file's entries are recorded under its number; a
    // closed file's under its current number, then its cut-off.
    QStringList changes;
    for (AuditAction action : {AuditAction::FileCreated, AuditAction::FileCopied, AuditAction::EntryAdded,
                               AuditAction::EntryChanged, AuditAction::EntryDeleted})
        changes << AuditTrail::actionCode(action);
    // The eight placeholders take the file number, the five action codes, the cut-off code and the
    // file number again, so another action in the list above needs its own question mark. The
    // highest au_id wins, which is the latest row recorded.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT au_user FROM audit WHERE (au_key = ? AND au_action IN (?, ?, ?, ?, ?)) "
                                      "OR (au_action = ? AND au_detail = ?) ORDER BY au_id DESC LIMIT 1"),
                       QVariantList{fileno} + QVariantList(changes.cbegin(), changes.cend())
                           + QVariantList{AuditTrail::actionCode(AuditAction::CutOff), fileno})
        .toString();
}

QString FileReleaseStore::me() const
{
    return AuditTrail::userOf(m_db);
}

std::optional<QString> FileReleaseStore::whyNotReleaser() const
{
    if (!CompanyRights::has(m_db, Engine::companyName(m_db), Duty::Releaser))
        return RightsTexts::notReleaser.arg(me());
    return std::nullopt;
}

bool FileReleaseStore::fileExists(const QString& fileno) const
{
    // One row in either table is enough: three current entries and no history rows give 3 + 0, so
    // the file exists.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT (SELECT count(*) FROM mfile WHERE mf_fileno = ?) "
                                      "+ (SELECT count(*) FROM hfile WHERE hf_fileno = ?)"),
                       {fileno, fileno})
               .toInt()
        > 0;
}

void FileReleaseStore::release(const QString& fileno)
{
    if (const std::optional<QString> why = whyNotReleaser())
        throw Failure(*why);
    TransactionGuard transaction(m_db);
    if (!fileExists(fileno))
        throw Failure(TransferTexts::releaseNoSuchFile.arg(fileno));
    const QString preparer = preparerOf(fileno);
    const QString releaser = me();
    // An empty preparer means that the audit names nobody, and then any releaser may release the
    // file. All refusals come before the first write.
    if (!preparer.isEmpty() && preparer == releaser)
        throw Failure(TransferTexts::releaseByPreparer.arg(fileno, releaser));
    // Takes away an earlier release, so that the insert leaves the file with just this one.
    Sql::exec(m_db, QStringLiteral("DELETE FROM file_release WHERE rl_fileno = ?"), {fileno});
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO file_release (rl_fileno, rl_by, rl_at, rl_preparer) VALUES (?, ?, ?, ?)"),
              {fileno, releaser, m_clock.now().toString(kTimeFormat), preparer});
    AuditTrail(m_db, m_clock).record({AuditAction::FileReleased, fileno, preparer});
    transaction.commit();
}

void FileReleaseStore::refuseUnreleased(const QStringList& filenos) const
{
    if (!required())
        return;
    for (const QString& fileno : filenos) {
        if (!of(fileno))
            throw Failure(TransferTexts::releaseMissing.arg(fileno));
    }
}

QString FileReleaseStore::stateText(const QString& fileno) const
{
    return required() ? textOf(of(fileno)) : QString();
}

QString FileReleaseStore::textOf(const std::optional<FileRelease>& release)
{
    if (!release)
        return TransferTexts::releasePending;
    return TransferTexts::released.arg(release->by, AuditTrail::timeText(release->at));
}
