#include "transfers/FileEntryModel.h"

#include "db/Connection.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "transfers/texts.h"

FileEntryModel::FileEntryModel(const QString& strConn, QString fileno, QObject* parent)
    : CaptionedTableModel({"mf_seqno", "mf_id", "em_name", "em_acno", "mf_amt", "mf_memo", "mf_fileno",
                           "mf_description"},
                          parent),
      m_connection(std::make_unique<Connection>(strConn)),
      m_store(std::make_unique<FileEntryStore>(m_connection->db())),
      m_fileno(std::move(fileno))
{
    m_rows = m_store->entries(m_fileno);
}

FileEntryModel::~FileEntryModel() = default;

qint64 FileEntryModel::total() const
{
    return m_store->total(m_fileno);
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
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!write(index.row(), index.column(), value.toString()))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit entryWritten();
    return true;
}

std::optional<CellRefusal> FileEntryModel::refusal(const QModelIndex& index, const QString& typed) const
{
    if (index.column() == Amount) {
        if (const auto refusal = amountRefusal(typed))
            return CellRefusal{*refusal, SharedTexts::warningTitle};
    } else if (index.column() == Memo && !FieldLimits::fitsOneLine(typed)) {
        return CellRefusal{FieldLimits::lineBreakRefused.arg(TransferTexts::MemoField), SharedTexts::warningTitle};
    }
    return std::nullopt;
}

// The grid's delegate has refused bad values already; whatever still fails
// keeps the cell's old value and is reported without a box in here.
bool FileEntryModel::write(int row, int column, const QString& text)
{
    if (refusal(index(row, column), text))
        return false;
    FileEntry& entry = m_rows[row];
    try {
        if (column == Amount) {
            const qint64 amount = *parseAmount(text);
            m_store->setAmount(m_fileno, entry.seqno, amount);
            entry.amount = amount;
        } else {
            entry.memo = m_store->setMemo(m_fileno, entry.seqno, text);
        }
    } catch (const Failure& failure) {
        emit writeFailed(failure.message(), SharedTexts::errorTitle);
        return false;
    }
    return true;
}
