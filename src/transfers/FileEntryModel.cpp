/*
 * Feeds the grid from a list of entries held in memory and sends each edit or removal to
 * FileEntryStore before the list changes. A statement that fails therefore leaves rows and total
 * as they were. The total is moved by the difference of each change, which works only while every
 * change to the rows adjusts it too. After a successful change entryWritten() goes out last, when
 * rows and total already agree.
 */
#include "transfers/FileEntryModel.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "db/EngineFailure.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "transfers/texts.h"

#include <algorithm>
#include <numeric>

namespace {
// An entry without an amount counts as 0, as it does in the database's sum().
qint64 amountOf(const FileEntry& entry)
{
    return entry.amount.value_or(0);
}
} // namespace

// The store works on the connection's database, so the connection has to be made first and
// destroyed last; the order in which the members are declared in the class ensures both.
FileEntryModel::FileEntryModel(const QString& strConn, QString fileno, QObject* parent)
    : CaptionedTableModel({"mf_seqno", "mf_id", "em_name", "em_acno", "mf_amt", "mf_memo", "mf_fileno",
                           "mf_description"},
                          parent),
      m_connection(std::make_unique<Connection>(strConn)),
      m_store(std::make_unique<FileEntryStore>(m_connection->db())),
      m_fileno(std::move(fileno))
{
    m_rows = m_store->entries(m_fileno);
    // Summed from the rows just read: a second reading of the file could
    // meet another clerk's change and show a total of other entries.
    m_total = std::accumulate(m_rows.cbegin(), m_rows.cend(), qint64(0),
                              [](qint64 sum, const FileEntry& entry) { return sum + amountOf(entry); });
}

// Defined here because the header only declares Connection, and the unique_ptr needs the complete
// type to delete it.
FileEntryModel::~FileEntryModel() = default;

namespace {

// The grid's order, as the database sorts text: by the bytes of the
// employee number, then of the sequence number.
bool comesBefore(const FileEntry& a, const FileEntry& b)
{
    // QString compares UTF-16 units, which differs from byte order beyond the basic plane: U+20000
    // starts with D840 and would come before U+FF08, while in UTF-8 it starts with F0 and comes
    // after EF.
    const QByteArray aId = a.id.toUtf8();
    const QByteArray bId = b.id.toUtf8();
    return aId != bId ? aId < bId : a.seqno.toUtf8() < b.seqno.toUtf8();
}

} // namespace

void FileEntryModel::readAll()
{
    // Both readings finish before the reset begins, so a failure in either leaves the model as it
    // was and no view waiting for the end of a reset.
    QList<FileEntry> rows = m_store->entries(m_fileno);
    const qint64 total = m_store->total(m_fileno);
    beginResetModel();
    m_rows = std::move(rows);
    m_total = total;
    endResetModel();
}

void FileEntryModel::readAddedEntries()
{
    QString highest;
    // The rows are ordered by employee number first, so the last row need not hold the highest
    // sequence number and all of them are looked at.
    for (const FileEntry& entry : std::as_const(m_rows))
        highest = std::max(highest, entry.seqno, [](const QString& a, const QString& b) {
            return a.toUtf8() < b.toUtf8();
        });
    const QList<FileEntry> added = m_store->entriesAfter(m_fileno, highest);
    for (const FileEntry& entry : added) {
        // The place is searched anew for each entry because the ones before it have already moved
        // the rows. With employees 001 and 003 shown, an entry for 002 goes to row 1.
        const int row = int(std::upper_bound(m_rows.cbegin(), m_rows.cend(), entry, comesBefore) - m_rows.cbegin());
        beginInsertRows({}, row, row);
        m_rows.insert(row, entry);
        endInsertRows();
        m_total += amountOf(entry);
    }
    if (!added.isEmpty())
        emit entryWritten();
}

void FileEntryModel::removeEntry(int row)
{
    // A copy, since the amount is still needed after the row has left the list.
    const FileEntry entry = m_rows.at(row);
    {
        const AuditOverrides overrides(m_connection->db(), m_overrides);
        // Throws on a collision, before any row is taken out of the grid.
        m_store->remove(entry);
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    m_total -= amountOf(entry);
    emit entryWritten();
}

FileState FileEntryModel::fileState() const
{
    return FileStateStore(m_connection->db()).of(FileSource::Current, m_fileno);
}

int FileEntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FileEntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const FileEntry& entry = m_rows.at(index.row());
    switch (index.column()) {
    case Seqno: return entry.seqno;
    case Id: return entry.id;
    case Name: return entry.name;
    case Acno: return entry.acno;
    case Amount:
        // The editor gets text, so that whatever the clerk types reaches the
        // amount rule and a bad amount can be refused with its message.
        if (!entry.amount)
            return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        return role == Qt::EditRole ? QVariant(QString::number(*entry.amount)) : QVariant(*entry.amount);
    case Memo: return entry.memo;
    case Fileno: return entry.fileno;
    case Description: return entry.description;
    default: return {};
    }
}

Qt::ItemFlags FileEntryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == Amount || index.column() == Memo ? flags | Qt::ItemIsEditable : flags;
}

bool FileEntryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags are asked again because setData() can be called without an editor.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!write(index.row(), index.column(), value.toString()))
        return false;
    // By now write() has updated the row and the total, so whoever receives these signals reads
    // the new values.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit entryWritten();
    return true;
}

std::optional<Refusal> FileEntryModel::refusal(const QModelIndex& index, const QString& typed) const
{
    if (index.column() == Amount) {
        if (const auto refusal = amountRefusal(typed))
            return Refusal{*refusal, SharedTexts::warningTitle, Field::Amount};
    } else if (index.column() == Memo && !FieldLimits::fitsOneLine(typed)) {
        return Refusal{FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField), SharedTexts::warningTitle,
                       Field::Memo};
    }
    return std::nullopt;
}

// The grid's delegate has refused bad values already; whatever still fails
// keeps the cell's old value and is reported without a box in here.
bool FileEntryModel::write(int row, int column, const QString& text)
{
    // Also a precondition for the code below, which dereferences parseAmount() without asking
    // whether it gave a value.
    if (refusal(index(row, column), text))
        return false;
    FileEntry& entry = m_rows[row];
    const AuditOverrides overrides(m_connection->db(), m_overrides);
    try {
        if (column == Amount) {
            const qint64 amount = *parseAmount(text);
            m_store->setAmount(entry, amount);
            // Has to come before the entry takes the new amount: from 500 to 800 a total of 2000
            // becomes 2300, whereas afterwards the difference would be 0.
            m_total += amount - amountOf(entry);
            entry.amount = amount;
        } else {
            // The grid takes over the memo as stored, with its quotes converted, so that the next
            // edit compares the entry with the same text.
            entry.memo = m_store->setMemo(entry, text);
        }
    } catch (const Collision& collision) {
        emit collided(collision.message());
        return false;
    } catch (const Failure& failure) {
        const FailureOperation editing(QStringLiteral("edit entry"));
        logFailure(failure);
        emit writeFailed(failure.message(), SharedTexts::errorTitle);
        return false;
    }
    return true;
}
