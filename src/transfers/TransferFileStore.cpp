#include "transfers/TransferFileStore.h"

#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/HistoryDate.h"
#include "transfers/RunningNumber.h"
#include "transfers/texts.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Every file and history number starts with its day: yymmdd.
QString dayStamp(const QDate& day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

QString nextNumberOfDay(const QVariant& highest, const QString& stamp, const QString& fullText)
{
    const auto running = nextRunningNumber(highest.toString(), DayRunningWidth);
    if (!running)
        throw Failure(fullText);
    return stamp + *running;
}

// Text read back for another statement: NULL is written as empty text, as the
// statements built from strings always did.
QString storedText(const QVariant& value)
{
    const QString text = FixQuotes(value.toString());
    return text.isNull() ? QStringLiteral("") : text;
}

struct CopiedEntry {
    QString seqno;
    QString id;
    QVariant amount;
    QString memo;
};

QList<CopiedEntry> readCopiedEntries(const QSqlDatabase& db, FileSource source, const QString& key)
{
    // A history copy joins the employees so that entries of people who have
    // left are not paid again.
    const QString statement = source == FileSource::Current
        ? QStringLiteral("SELECT mf_seqno, mf_id, mf_amt, mf_memo FROM mfile "
                         "WHERE mf_fileno = ? ORDER BY mf_seqno")
        : QStringLiteral("SELECT hf_seqno, hf_id, hf_amt, hf_memo FROM hfile "
                         "INNER JOIN employee ON hfile.hf_id = employee.em_id "
                         "WHERE hf_fileno = ? ORDER BY hf_seqno");
    QSqlQuery query = Sql::exec(db, statement, {key});
    QList<CopiedEntry> entries;
    while (query.next())
        entries << CopiedEntry{query.value(0).toString(), query.value(1).toString(), query.value(2),
                               storedText(query.value(3))};
    return entries;
}

void insertEntry(const QSqlDatabase& db, const QString& fileno, const QString& seqno, const QString& id,
                 const QVariant& amount, const QString& memo, const QString& description)
{
    Sql::exec(db,
              QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {fileno, seqno, id, amount, memo, description});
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
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT hf_fileno, hf_description, hf_date FROM hfile "
                                                     "GROUP BY hf_fileno, hf_description, hf_date "
                                                     "ORDER BY hf_date DESC, hf_fileno DESC"));
    QList<TransferFileItem> files;
    while (query.next())
        files << TransferFileItem{query.value(0).toString(), query.value(1).toString(),
                                  HistoryDate::fromIso(query.value(2).toString())};
    return files;
}

QString TransferFileStore::NextFileNumber() const
{
    const QString stamp = dayStamp(m_clock.today());
    const QVariant highest = Sql::scalar(
        m_db, QStringLiteral("SELECT max(mf_fileno) AS max_no FROM mfile WHERE substr(mf_fileno, 1, 6) = ?"),
        {stamp});
    return nextNumberOfDay(highest, stamp, TransferTexts::FileNumbersFull);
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
    TransactionGuard transaction(m_db);
    // Numbered in the order of the employee number.
    QStringList ids;
    {
        QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT em_id FROM employee ORDER BY em_id"));
        while (query.next())
            ids << query.value(0).toString();
    }
    if (ids.isEmpty())
        throw Failure(TransferTexts::NoEmployees);
    const QString fileno = NextFileNumber();
    QString seqno;
    for (const QString& id : ids) {
        const auto next = nextRunningNumber(seqno, SequenceWidth);
        if (!next)
            throw Failure(TransferTexts::SequenceNumbersFull);
        seqno = *next;
        insertEntry(m_db, fileno, seqno, id, 0, FixQuotes(memo), FixQuotes(description));
    }
    transaction.commit();
    return fileno;
}

std::optional<QString> TransferFileStore::copyFile(FileSource source, const QString& key,
                                                   const QString& description, const QString& memo)
{
    TransactionGuard transaction(m_db);
    const QList<CopiedEntry> entries = readCopiedEntries(m_db, source, key.trimmed());
    if (entries.isEmpty())
        return std::nullopt;
    const QString fileno = NextFileNumber();
    QString newMemo = FixQuotes(memo);
    for (const CopiedEntry& entry : entries) {
        if (newMemo.trimmed().isEmpty())
            newMemo = entry.memo;
        insertEntry(m_db, fileno, entry.seqno, entry.id, entry.amount, newMemo, FixQuotes(description));
    }
    transaction.commit();
    return fileno;
}

int TransferFileStore::deleteFile(const QString& fileno)
{
    TransactionGuard transaction(m_db);
    const int removed =
        Sql::exec(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_fileno = ?"), {fileno}).numRowsAffected();
    transaction.commit();
    return removed;
}

std::optional<QString> TransferFileStore::cutOff(const QString& fileno)
{
    TransactionGuard transaction(m_db);
    QList<QVariantList> paid;  // seqno, id, name, acno, amount, memo, description
    bool anyEntry = false;
    {
        QSqlQuery query = Sql::exec(
            m_db,
            QStringLiteral("SELECT mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo, mf_description "
                           "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                           "WHERE mf_fileno = ? ORDER BY mf_seqno"),
            {fileno});
        while (query.next()) {
            anyEntry = true;
            if (query.value(4).isNull() || query.value(4).toLongLong() == 0)
                continue;
            // Removed employees have no name or account: stored as empty text.
            paid << QVariantList{query.value(0).toString(), storedText(query.value(1)),
                                 storedText(query.value(2)),     storedText(query.value(3)),
                                 query.value(4).toLongLong(),    storedText(query.value(5)),
                                 storedText(query.value(6))};
        }
    }
    if (!anyEntry)
        return std::nullopt;

    // One reading of the clock, so the number's day and hf_date agree at midnight.
    const QDate today = m_clock.today();
    std::optional<QString> historyNumber;
    if (!paid.isEmpty()) {
        const QString stamp = dayStamp(today);
        const QVariant highest = Sql::scalar(
            m_db, QStringLiteral("SELECT max(hf_fileno) AS maxno FROM hfile WHERE substr(hf_fileno, 1, 6) = ?"),
            {stamp});
        historyNumber = nextNumberOfDay(highest, stamp, TransferTexts::HistoryNumbersFull);
    }
    for (const QVariantList& row : paid) {
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, "
                                 "hf_amt, hf_memo, hf_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{HistoryDate::isoText(today), *historyNumber} + row);
    }
    Sql::exec(m_db, QStringLiteral("DELETE FROM mfile WHERE mf_fileno = ?"), {fileno});
    transaction.commit();
    return historyNumber;
}
