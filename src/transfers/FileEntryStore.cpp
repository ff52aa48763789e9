/*
 * Reads and writes the entries of transfer files in mfile, where a file exists as long as it has
 * at least one entry. Each write runs in a transaction together with its audit row, so that
 * neither is kept without the other. Changes and removals first lock the stored entry and, when
 * the caller passes the entry it shows, compare the two before touching anything. Calls without a
 * shown entry skip that comparison and act on whatever is stored under the number.
 */
#include "transfers/FileEntryStore.h"

#include "db/AuditTrail.h"
#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "transfers/RunningNumber.h"
#include "transfers/ShownEntries.h"
#include "transfers/texts.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// toLongLong() alone would turn a missing amount into 0, and the grid could no longer show the
// cell empty.
std::optional<qint64> nullableAmount(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}
} // namespace

FileEntryStore::FileEntryStore(QSqlDatabase& db) : m_db(db) {}

bool FileEntryStore::hasFile(const QString& fileno) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM mfile WHERE mf_fileno = ?"), {fileno}).isValid();
}

QList<FileEntry> FileEntryStore::entries(const QString& fileno) const
{
    QList<FileEntry> entries;
    // Room for the whole file at once: grown as it is read, a file of
    // 100,000 entries would hold its list twice while the list moves.
    entries.reserve(Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM mfile WHERE mf_fileno = ?"), {fileno})
                        .toLongLong());
    forEachEntry(fileno, [&entries](const FileEntry& entry) { entries << entry; });
    return entries;
}

void FileEntryStore::forEachEntry(const QString& fileno, const std::function<void(const FileEntry&)>& visit) const
{
    visitEntries(QString(), {fileno}, visit);
}

QList<FileEntry> FileEntryStore::entriesAfter(const QString& fileno, const QString& seqno) const
{
    QList<FileEntry> entries;
    // The values follow the order of the placeholders: the file number from the fixed part, then
    // the sequence number from this condition.
    visitEntries(QStringLiteral(" AND mf_seqno > ?"), {fileno, seqno},
                 [&entries](const FileEntry& entry) { entries << entry; });
    return entries;
}

// The condition becomes part of the statement's text, so it must be fixed SQL; anything variable
// belongs in values. The visitor is called while the result is still being read, which spares
// callers a list of the whole file.
void FileEntryStore::visitEntries(const QString& condition, const QVariantList& values,
                                  const std::function<void(const FileEntry&)>& visit) const
{
    // The outer join keeps entries whose employee was deleted, with empty name and account. The
    // grid model's comesBefore() repeats this order when it places added entries, so the two must
    // change together.
    Sql::Rows rows(m_db,
                   QStringLiteral("SELECT mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo, mf_fileno, mf_description "
                                  "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                                  "WHERE mf_fileno = ?%1 ORDER BY mf_id, mf_seqno")
                       .arg(condition),
                   values);
    while (rows.next()) {
        visit(FileEntry{rows.text(0), rows.text(1), rows.text(2), rows.text(3), nullableAmount(rows.value(4)),
                        rows.text(5), rows.text(6), rows.text(7)});
    }
}

qint64 FileEntryStore::total(const QString& fileno) const
{
    // The sum over no rows, or over nothing but missing amounts, is null and becomes 0 here.
    return Sql::scalar(m_db, QStringLiteral("SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = ?"), {fileno})
        .toLongLong();
}

std::optional<QString> FileEntryStore::employeeName(const QString& id) const
{
    // Trimmed and converted as add() does before it stores the number, so a number found here is
    // the one the entry will carry.
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT em_id, em_name FROM employee WHERE em_id = ?"),
                                {FixQuotes(id.trimmed())});
    if (!query.next())
        return std::nullopt;
    return query.value(1).toString();
}

// The first failing field is reported, in the order employee, memo, amount. Blank input comes
// first for each field because it has a message of its own, and the length is tested before the
// database is asked about the employee.
std::optional<Refusal> FileEntryStore::check(const EntryDraft& draft) const
{
    using namespace TransferTexts;
    if (draft.id.trimmed().isEmpty())
        return Refusal{EnterEmployeeId, SharedTexts::warningTitle, Field::EmployeeId};
    if (!FieldLimits::fitsIdLength(draft.id.trimmed()))
        return Refusal{FieldLimits::tooLongRefused.arg(EmployeeTexts::idField).arg(FieldLimits::idLength), SharedTexts::warningTitle,
                       Field::EmployeeId, true};
    if (!employeeName(draft.id))
        return Refusal{NoSuchEmployee, SharedTexts::errorTitle, Field::EmployeeId};
    if (draft.memo.trimmed().isEmpty())
        return Refusal{EnterMemo, SharedTexts::warningTitle, Field::Memo};
    if (!FieldLimits::fitsOneLine(draft.memo))
        return Refusal{FieldLimits::lineBreakRefused.arg(MemoField), SharedTexts::warningTitle, Field::Memo};
    if (draft.amount.trimmed().isEmpty())
        return Refusal{EnterAmount, SharedTexts::warningTitle, Field::Amount};
    if (const auto refusal = amountRefusal(draft.amount))
        return Refusal{*refusal, SharedTexts::warningTitle, Field::Amount};
    return std::nullopt;
}

QString FileEntryStore::add(const QString& fileno, const EntryDraft& draft, const QString& description)
{
    // The draft is checked again whatever the caller did before, and the dereference of
    // parseAmount() further down relies on it.
    if (const auto refusal = check(draft))
        throw Failure(refusal->text);
    TransactionGuard transaction(m_db);
    // Two clerks adding to one file at once would both draw the next number.
    Engine::lockSeries(m_db, QStringLiteral("mfile_entry ") + fileno);
    // Read after the lock, so that the number is still the highest when the new entry goes in. For
    // a file without entries max() gives null, which is passed on as an empty text.
    const QVariant highest = Sql::scalar(
        m_db, QStringLiteral("SELECT max(mf_seqno) AS maxseqno FROM mfile WHERE mf_fileno = ?"), {fileno});
    const auto seqno = nextRunningNumber(highest.toString(), SequenceWidth);
    // Leaves before the insert, with the transaction uncommitted.
    if (!seqno)
        throw Failure(TransferTexts::SequenceNumbersFull);
    const QString id = FixQuotes(draft.id.trimmed());
    const qint64 amount = *parseAmount(draft.amount);
    // The memo keeps its outer spaces, as check() trims it only to see whether it is blank;
    // employee number and description are stored trimmed.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {*seqno, id, amount, FixQuotes(draft.memo), fileno, FixQuotes(description.trimmed())});
    AuditTrail(m_db).record({AuditAction::EntryAdded, fileno, *seqno + u' ' + id, std::nullopt, amount});
    transaction.commit();
    return *seqno;
}

QString FileEntryStore::addToFile(const QString& fileno, const EntryDraft& draft)
{
    // The new entry takes over the description of the entry that comes first in the grid's order.
    // No row at all means there is no such file, and this call does not start one.
    const QVariant description = Sql::scalar(
        m_db, QStringLiteral("SELECT mf_description FROM mfile WHERE mf_fileno = ? ORDER BY mf_id, mf_seqno LIMIT 1"),
        {fileno});
    if (!description.isValid())
        throw Failure(TransferTexts::NoSuchFile);
    return add(fileno, draft, description.toString());
}

void FileEntryStore::setAmount(const FileEntry& shown, qint64 amount)
{
    changeEntry(shown.fileno, shown.seqno, amount, std::nullopt, shown);
}

QString FileEntryStore::setMemo(const FileEntry& shown, const QString& memo)
{
    // The dereference holds because changeEntry() returns the stored text whenever it was given a
    // memo.
    return *changeEntry(shown.fileno, shown.seqno, std::nullopt, memo, shown);
}

std::optional<QString> FileEntryStore::setEntry(const QString& fileno, const QString& seqno,
                                                std::optional<qint64> amount, const std::optional<QString>& memo)
{
    // Without a shown entry nothing is compared, so a change made by somebody else in the meantime
    // is overwritten.
    return changeEntry(fileno, seqno, amount, memo, std::nullopt);
}

// A missing amount or memo means that column stays as it is, which differs from an amount of 0 or
// an empty memo. The result is the memo as stored, or nothing when none was given.
std::optional<QString> FileEntryStore::changeEntry(const QString& fileno, const QString& seqno,
                                                   std::optional<qint64> amount, const std::optional<QString>& memo,
                                                   const std::optional<FileEntry>& shown)
{
    // Both ends are allowed: 0 and maxAmount pass, -1 and maxAmount + 1 do not. The limits are
    // tested before a transaction is opened.
    if (amount && (*amount < 0 || *amount > FieldLimits::maxAmount))
        throw Failure(TransferTexts::AmountOutOfRange);
    if (memo && !FieldLimits::fitsOneLine(*memo))
        throw Failure(FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField));
    const std::optional<QString> stored = memo ? std::optional(FixQuotes(*memo)) : std::nullopt;
    TransactionGuard transaction(m_db);
    // Locked before the comparison, so that the entry compared is still the one the updates below
    // meet.
    const QList<FileEntry> entry = lockEntries(fileno, seqno);
    if (shown)
        requireShown(entry, {*shown});
    // Reached with an empty list by callers that gave only a number; a shown entry that is gone is
    // dealt with by requireShown() above.
    if (entry.isEmpty())
        throw Failure(TransferTexts::NoSuchEntry);
    // Taken before the update, since the audit row needs the amount that is about to be replaced.
    const std::optional<qint64> old = entry.first().amount;
    if (amount)
        Sql::exec(m_db, QStringLiteral("UPDATE mfile SET mf_amt = ? WHERE mf_fileno = ? AND mf_seqno = ?"),
                  {*amount, fileno, seqno});
    if (stored)
        Sql::exec(m_db, QStringLiteral("UPDATE mfile SET mf_memo = ? WHERE mf_fileno = ? AND mf_seqno = ?"),
                  {*stored, fileno, seqno});
    // A memo alone shows the same amount on both sides: no money moved.
    AuditTrail(m_db).record({AuditAction::EntryChanged, fileno, stored ? seqno + u' ' + *stored : seqno, old,
                             amount ? amount : old});
    transaction.commit();
    return stored;
}

// Without a sequence number the whole file is locked. Call it inside a transaction, as
// changeEntry() and removeEntry() do, for the locks to last until the write.
QList<FileEntry> FileEntryStore::lockEntries(const QString& fileno, const std::optional<QString>& seqno) const
{
    QList<FileEntry> entries;
    forEachLocked(fileno, seqno, [&entries](const FileEntry& entry) { entries << entry; });
    return entries;
}

// Reads mfile without the employee table, so name and account are empty in the entries visited and
// cannot be compared with those of the grid. The order is by sequence number alone, not the
// grid's.
void FileEntryStore::forEachLocked(const QString& fileno, const std::optional<QString>& seqno,
                                   const std::function<void(const FileEntry&)>& visit) const
{
    QVariantList values{fileno};
    // Must agree with the condition added to the statement below: one more placeholder, one more
    // value.
    if (seqno)
        values << *seqno;
    Sql::Rows rows(
        m_db,
        Engine::lockingRows(m_db, QStringLiteral("SELECT mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description "
                                                 "FROM mfile WHERE mf_fileno = ?%1 ORDER BY mf_seqno")
                                      .arg(seqno ? QStringLiteral(" AND mf_seqno = ?") : QString())),
        values);
    while (rows.next()) {
        visit(FileEntry{rows.text(0), rows.text(1), QString(), QString(), nullableAmount(rows.value(2)),
                        rows.text(3), rows.text(4), rows.text(5)});
    }
}

// Works in both directions: each stored entry is compared with the shown ones, and the last call
// finds shown entries that met no stored one. With three shown and two stored, the third is
// noticed only there.
void FileEntryStore::requireShown(const QList<FileEntry>& stored, const QList<FileEntry>& shown)
{
    ShownEntries check(shown);
    for (const FileEntry& entry : stored)
        check.compare(entry);
    check.requireAllCompared();
}

bool FileEntryStore::remove(const QString& fileno, const QString& seqno)
{
    return removeEntry(fileno, seqno, std::nullopt);
}

void FileEntryStore::remove(const FileEntry& shown)
{
    // The result can be dropped, because a missing entry fails the comparison before removeEntry()
    // would return false.
    removeEntry(shown.fileno, shown.seqno, shown);
}

bool FileEntryStore::removeEntry(const QString& fileno, const QString& seqno, const std::optional<FileEntry>& shown)
{
    TransactionGuard transaction(m_db);
    const QList<FileEntry> entry = lockEntries(fileno, seqno);
    if (shown)
        requireShown(entry, {*shown});
    // Returns with the transaction uncommitted; nothing was changed and no audit row is written.
    if (entry.isEmpty())
        return false;
    Sql::exec(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_seqno = ? AND mf_fileno = ?"), {seqno, fileno});
    // Employee number and amount come from the copy read under the lock, as the row itself is gone
    // by now.
    AuditTrail(m_db).record({AuditAction::EntryDeleted, fileno, seqno + u' ' + entry.first().id, entry.first().amount});
    transaction.commit();
    return true;
}
