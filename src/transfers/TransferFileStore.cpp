#include "transfers/TransferFileStore.h"

#include "db/AuditTrail.h"
#include "db/FixQuotes.h"
#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "transfers/FileStateStore.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/HistoryDate.h"
#include "transfers/RunningNumber.h"
#include "transfers/ShownEntries.h"
#include "transfers/texts.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// The day's highest number in a key column, by a range on the key so that
// the key's index finds it: the numbers that begin with the day's stamp are
// exactly the texts from the stamp up to the stamp with its last digit
// raised by one. Within a transaction the day's series stays locked until it
// ends, so two clerks on a server never draw the same number.
QVariant highestOfDay(const QSqlDatabase& db, const QString& table, const QString& statement, const QString& stamp)
{
    Engine::lockSeries(db, table + stamp);
    const QString nextStamp = stamp.left(stamp.size() - 1) + QChar(stamp.back().unicode() + 1);
    return Sql::scalar(db, statement, {stamp, nextStamp});
}

// Which memo a copy's entries get: entries before sequence number `from`
// keep their own, the rest take `memo` (their own where it is NULL).
struct CopiedMemo {
    QString from;
    QVariant memo;
};

// With a memo every entry takes it; without one, entries keep their own up
// to the first non-blank one, which the rest then take. Nothing when the
// source has no entry to copy.
std::optional<CopiedMemo> copiedMemo(const QSqlDatabase& db, FileSource source, const QString& key,
                                     const QString& memo)
{
    // A history copy joins the employees so that entries of people who have
    // left are not paid again.
    const QString statement = source == FileSource::Current
        ? QStringLiteral("SELECT mf_seqno, mf_memo FROM mfile WHERE mf_fileno = ? ORDER BY mf_seqno")
        : QStringLiteral("SELECT hf_seqno, hf_memo FROM hfile "
                         "INNER JOIN employee ON hfile.hf_id = employee.em_id "
                         "WHERE hf_fileno = ? ORDER BY hf_seqno");
    QSqlQuery query = Sql::exec(db, statement, {key});
    if (!query.next())
        return std::nullopt;
    if (!memo.trimmed().isEmpty())
        return CopiedMemo{QStringLiteral(""), memo};
    do {
        const QString own = FixQuotes(query.value(1).toString());
        if (!own.trimmed().isEmpty())
            return CopiedMemo{query.value(0).toString(), own};
    } while (query.next());
    return CopiedMemo{QStringLiteral(""), QVariant()};
}

// Numbering is serialized per company (the write lock taken at the start of
// the transaction), so a clash on the unique keys means another program drew
// the same number past that lock. The change was rolled back whole; it is
// done again from the start with a fresh number, never merged into the
// other file.
template <typename Change>
auto numbered(Change change)
{
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            return change();
        } catch (const KeyClash&) {
            if (attempt == attempts)
                throw;
        }
    }
}

} // namespace

TransferFileStore::TransferFileStore(QSqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

bool TransferFileStore::hasEmployees() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM employee")).toLongLong() > 0;
}

QList<TransferFileItem> TransferFileStore::currentFiles() const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT mf_fileno, mf_description FROM mfile "
                                                     "GROUP BY mf_fileno, mf_description ORDER BY mf_fileno"));
    QList<TransferFileItem> files;
    while (query.next()) {
        const QVariant description = query.value(1);
        files << TransferFileItem{query.value(0).toString(),
                                  description.isNull() ? TransferTexts::NullDescription : description.toString(),
                                  {}};
    }
    return files;
}

QList<TransferFileItem> TransferFileStore::historyFiles() const
{
    QSqlQuery query = Sql::exec(
        // A file's descriptions in one order on both engines, which place
        // NULL differently.
        m_db, QStringLiteral("SELECT hs_fileno, hs_description, hs_date FROM hfile_summary "
                             "ORDER BY hs_date DESC, hs_fileno DESC, coalesce(hs_description, '')"));
    QList<TransferFileItem> files;
    while (query.next())
        files << TransferFileItem{query.value(0).toString(), query.value(1).toString(),
                                  HistoryDate::fromIso(query.value(2).toString())};
    return files;
}

QString TransferFileStore::NextFileNumber() const
{
    const QString stamp = dayStamp(m_clock.today());
    return nextNumberOfDay(
        highestOfDay(m_db, QStringLiteral("mfile"), QStringLiteral("SELECT max(mf_fileno) FROM mfile WHERE mf_fileno >= ? AND mf_fileno < ?"),
                     stamp),
        stamp, TransferTexts::FileNumbersFull);
}

std::optional<Refusal> TransferFileStore::checkCopyDescription(const QString& description)
{
    if (description.trimmed().isEmpty())
        return Refusal{TransferTexts::DescriptionBlank, SharedTexts::warningTitle, Field::Description};
    if (!FieldLimits::fitsOneLine(description))
        return Refusal{FieldLimits::lineBreakRefused.arg(TransferTexts::DescriptionField), SharedTexts::warningTitle,
                       Field::Description};
    return std::nullopt;
}

std::optional<Refusal> TransferFileStore::checkDescription(const QString& description, const QString& memo)
{
    if (const auto refusal = checkCopyDescription(description))
        return refusal;
    if (memo.trimmed().isEmpty())
        return Refusal{TransferTexts::MemoBlank, SharedTexts::warningTitle, Field::Memo};
    if (!FieldLimits::fitsOneLine(memo))
        return Refusal{FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField), SharedTexts::warningTitle,
                       Field::Memo};
    return std::nullopt;
}

QString TransferFileStore::createFile(const QString& description, const QString& memo)
{
    return numbered([&] { return createNumberedFile(description, memo); });
}

QString TransferFileStore::createNumberedFile(const QString& description, const QString& memo)
{
    TransactionGuard transaction(m_db);
    const qint64 employees = Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM employee")).toLongLong();
    if (employees == 0)
        throw Failure(TransferTexts::NoEmployees);
    const QString fileno = NextFileNumber();
    if (!nextRunningNumber(QString::number(employees - 1), SequenceWidth))
        throw Failure(TransferTexts::SequenceNumbersFull);
    // Numbered in the order of the employee number.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                             "SELECT ?, %1, em_id, 0, ?, ? FROM employee ORDER BY em_id")
                  .arg(Engine::zeroPadded(m_db, QStringLiteral("row_number() OVER (ORDER BY em_id)"), SequenceWidth)),
              {fileno, FixQuotes(memo), FixQuotes(description)});
    AuditTrail(m_db).record({AuditAction::FileCreated, fileno, FixQuotes(description)});
    transaction.commit();
    return fileno;
}

std::optional<QString> TransferFileStore::copyFile(FileSource source, const QString& key,
                                                   const QString& description, const QString& memo)
{
    return numbered([&] { return copyNumberedFile(source, key, description, memo); });
}

std::optional<QString> TransferFileStore::copyNumberedFile(FileSource source, const QString& key,
                                                           const QString& description, const QString& memo)
{
    TransactionGuard transaction(m_db);
    const QString from = key.trimmed();
    const auto memoRule = copiedMemo(m_db, source, from, FixQuotes(memo));
    if (!memoRule)
        return std::nullopt;
    const QString fileno = NextFileNumber();
    const QString statement = source == FileSource::Current
        ? QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                         "SELECT ?, mf_seqno, mf_id, mf_amt, "
                         "CASE WHEN mf_seqno < ? THEN %1 ELSE coalesce(?, %1) END, ? "
                         "FROM mfile WHERE mf_fileno = ? ORDER BY mf_seqno")
              .arg(fixedQuotesSql(QStringLiteral("mf_memo")))
        : QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                         "SELECT ?, hf_seqno, hf_id, hf_amt, "
                         "CASE WHEN hf_seqno < ? THEN %1 ELSE coalesce(?, %1) END, ? "
                         "FROM hfile INNER JOIN employee ON hfile.hf_id = employee.em_id "
                         "WHERE hf_fileno = ? ORDER BY hf_seqno")
              .arg(fixedQuotesSql(QStringLiteral("hf_memo")));
    Sql::exec(m_db, statement, {fileno, memoRule->from, memoRule->memo, FixQuotes(description), from});
    AuditTrail(m_db).record({AuditAction::FileCopied, fileno, from});
    transaction.commit();
    return fileno;
}

TransferFileStore::HeldFile TransferFileStore::holdAsShown(const QString& fileno,
                                                           const std::optional<QList<FileEntry>>& shown) const
{
    HeldFile held;
    std::optional<ShownEntries> check;
    if (shown)
        check.emplace(*shown);
    FileEntryStore(m_db).forEachLocked(fileno, std::nullopt, [&](const FileEntry& entry) {
        if (check)
            check->compare(entry);
        ++held.entries;
        if (entry.amount.value_or(0) != 0)
            ++held.paid;
    });
    if (check)
        check->requireAllCompared();
    return held;
}

int TransferFileStore::deleteFile(const QString& fileno, const std::optional<QList<FileEntry>>& shown)
{
    return AuditTrail::runRecorded(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_fileno = ?"), {fileno},
                                   {AuditAction::FileDeleted, fileno}, [&] {
                                       holdAsShown(fileno, shown);
                                   });
}

CutOffResult TransferFileStore::cutOff(const QString& fileno, const std::optional<QList<FileEntry>>& shown)
{
    return numbered([&] { return cutOffNumbered(fileno, shown); });
}

CutOffResult TransferFileStore::cutOffNumbered(const QString& fileno, const std::optional<QList<FileEntry>>& shown)
{
    // An entry is paid when it has an amount other than 0.
    const QString paid = QStringLiteral("(mf_amt IS NOT NULL AND CAST(mf_amt AS BIGINT) <> 0)");
    TransactionGuard transaction(m_db);
    CutOffResult result;
    // The file is held from here to the end: no other clerk changes it in
    // between, so history gets what was compared.
    const HeldFile held = holdAsShown(fileno, shown);
    if (held.entries == 0)
        return result;
    result.historyRows = held.paid;
    result.outcome = CutOffResult::Outcome::RemovedWithoutHistory;
    if (result.historyRows > 0) {
        // One reading of the clock, so the number's day and hf_date agree at midnight.
        const QDate today = m_clock.today();
        const QString stamp = dayStamp(today);
        result.outcome = CutOffResult::Outcome::Closed;
        result.historyNumber = nextNumberOfDay(
            highestOfDay(m_db, QStringLiteral("hfile"),
                         QStringLiteral("SELECT max(hf_fileno) FROM hfile WHERE hf_fileno >= ? AND hf_fileno < ?"),
                         stamp),
            stamp, TransferTexts::HistoryNumbersFull);
        // Removed employees have no name or account: stored as empty text.
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, "
                                 "hf_amt, hf_memo, hf_description) "
                                 "SELECT ?, ?, mf_seqno, %1, %2, %3, CAST(mf_amt AS BIGINT), %4, %5 "
                                 "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                                 "WHERE mf_fileno = ? AND %6 ORDER BY mf_seqno")
                      .arg(fixedQuotesSql(QStringLiteral("mf_id")), fixedQuotesSql(QStringLiteral("em_name")),
                           fixedQuotesSql(QStringLiteral("em_acno")), fixedQuotesSql(QStringLiteral("mf_memo")),
                           fixedQuotesSql(QStringLiteral("mf_description")), paid),
                  {HistoryDate::isoText(today), result.historyNumber, fileno});
        FileStateStore(m_db).carryToHistory(fileno, result.historyNumber);
    }
    Sql::exec(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_fileno = ?"), {fileno});
    AuditTrail(m_db).record({AuditAction::CutOff, fileno, result.historyNumber});
    transaction.commit();
    return result;
}
