#include "transfers/FileEntryStore.h"

#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "transfers/RunningNumber.h"
#include "transfers/texts.h"

#include <QSqlQuery>
#include <QVariant>

FileEntryStore::FileEntryStore(QSqlDatabase& db) : m_db(db) {}

bool FileEntryStore::hasFile(const QString& fileno) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM mfile WHERE mf_fileno = ?"), {fileno}).isValid();
}

QList<FileEntry> FileEntryStore::entries(const QString& fileno) const
{
    QList<FileEntry> entries;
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
    visitEntries(QStringLiteral(" AND mf_seqno > ?"), {fileno, seqno},
                 [&entries](const FileEntry& entry) { entries << entry; });
    return entries;
}

void FileEntryStore::visitEntries(const QString& condition, const QVariantList& values,
                                  const std::function<void(const FileEntry&)>& visit) const
{
    QSqlQuery query = Sql::exec(
        m_db,
        QStringLiteral("SELECT mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo, mf_fileno, mf_description "
                       "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                       "WHERE mf_fileno = ?%1 ORDER BY mf_id, mf_seqno")
            .arg(condition),
        values);
    while (query.next()) {
        const QVariant amount = query.value(4);
        visit(FileEntry{query.value(0).toString(),
                        query.value(1).toString(),
                        query.value(2).toString(),
                        query.value(3).toString(),
                        amount.isNull() ? std::nullopt : std::optional<qint64>(amount.toLongLong()),
                        query.value(5).toString(),
                        query.value(6).toString(),
                        query.value(7).toString()});
    }
}

qint64 FileEntryStore::total(const QString& fileno) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = ?"), {fileno})
        .toLongLong();
}

std::optional<QString> FileEntryStore::employeeName(const QString& id) const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT em_id, em_name FROM employee WHERE em_id = ?"),
                                {FixQuotes(id.trimmed())});
    if (!query.next())
        return std::nullopt;
    return query.value(1).toString();
}

std::optional<Refusal> FileEntryStore::check(const EntryDraft& draft) const
{
    using namespace TransferTexts;
    if (draft.id.trimmed().isEmpty())
        return Refusal{EnterEmployeeId, SharedTexts::warningTitle, Field::EmployeeId};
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
    if (const auto refusal = check(draft))
        throw Failure(refusal->text);
    TransactionGuard transaction(m_db);
    const QVariant highest = Sql::scalar(
        m_db, QStringLiteral("SELECT max(mf_seqno) AS maxseqno FROM mfile WHERE mf_fileno = ?"), {fileno});
    const auto seqno = nextRunningNumber(highest.toString(), SequenceWidth);
    if (!seqno)
        throw Failure(TransferTexts::SequenceNumbersFull);
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {*seqno, FixQuotes(draft.id.trimmed()), *parseAmount(draft.amount), FixQuotes(draft.memo), fileno,
               FixQuotes(description.trimmed())});
    transaction.commit();
    return *seqno;
}

void FileEntryStore::setAmount(const QString& fileno, const QString& seqno, qint64 amount)
{
    if (amount < 0 || amount > FieldLimits::maxAmount)
        throw Failure(TransferTexts::AmountOutOfRange);
    update(QStringLiteral("UPDATE mfile SET mf_amt = ? WHERE mf_fileno = ? AND mf_seqno = ?"),
           {amount, fileno, seqno});
}

QString FileEntryStore::setMemo(const QString& fileno, const QString& seqno, const QString& memo)
{
    if (!FieldLimits::fitsOneLine(memo))
        throw Failure(FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField));
    const QString stored = FixQuotes(memo);
    update(QStringLiteral("UPDATE mfile SET mf_memo = ? WHERE mf_fileno = ? AND mf_seqno = ?"),
           {stored, fileno, seqno});
    return stored;
}

void FileEntryStore::update(const QString& statement, const QVariantList& values)
{
    if (Sql::exec(m_db, statement, values).numRowsAffected() == 0)
        throw Failure(TransferTexts::NoSuchEntry);
}

bool FileEntryStore::remove(const QString& fileno, const QString& seqno)
{
    return Sql::exec(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_seqno = ? AND mf_fileno = ?"),
                     {seqno, fileno})
               .numRowsAffected()
        > 0;
}
