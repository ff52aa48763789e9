/*
 * Serves the employee list to a table view from rows held in memory. requery() fills them through
 * EmployeeStore, and setData() sends a changed name to the store before touching the row, so the
 * grid shows what was stored. setColumn() decides caption, alignment and lock, which headerData(),
 * data() and flags() then read.
 */
#include "employees/EmployeeGridModel.h"

#include "db/Connection.h"
#include "db/EngineFailure.h"
#include "employees/EmployeeStore.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"

namespace {
constexpr int nameColumn = 1;
}

EmployeeGridModel::EmployeeGridModel(const QString& strConn, QObject* parent)
    : QAbstractTableModel(parent), m_connection(std::make_unique<Connection>(strConn))
{
}

EmployeeGridModel::~EmployeeGridModel() = default;

void EmployeeGridModel::requery()
{
    // The reset makes views drop the indexes they hold, since the new list may differ in length
    // and order.
    beginResetModel();
    m_rows = EmployeeStore(m_connection->db()).all();
    endResetModel();
}

void EmployeeGridModel::setColumn(int column, const QString& caption, Qt::Alignment alignment, bool locked)
{
    // column indexes a fixed array of three, so it has to be 0, 1 or 2. The lock takes effect
    // through flags().
    m_columns[column] = {caption, alignment | Qt::AlignVCenter, locked};
    emit headerDataChanged(Qt::Horizontal, column, column);
    // With no rows the last index would be row -1, which is not valid.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int EmployeeGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EmployeeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant EmployeeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    // Both roles get the same text, so an editor opens with the name as shown.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Employee& e = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return e.id;
    case nameColumn: return e.name;
    default: return e.acno;
    }
}

// setData() asks this as well, so a name with a line break is kept out even if the caller did not
// check first.
std::optional<Refusal> EmployeeGridModel::refusal(const QModelIndex& index, const QString& typed) const
{
    if (index.column() == nameColumn && !FieldLimits::fitsOneLine(typed))
        return Refusal{FieldLimits::lineBreakRefused.arg(EmployeeTexts::nameField), SharedTexts::warningTitle,
                       Field::EmployeeName};
    return std::nullopt;
}

QVariant EmployeeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EmployeeGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == nameColumn && !m_columns[nameColumn].locked)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool EmployeeGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags are tested first, so a locked name or another column never reaches the store.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || refusal(index, value.toString()))
        return false;
    Employee& e = m_rows[index.row()];
    QString name;
    try {
        // The store gets the row as it was read along with the new name; what it returns, not the
        // typed text, goes into the list.
        name = EmployeeStore(m_connection->db()).setName(e, value.toString());
    } catch (const Collision& collision) {
        // A receiver may call requery() at once, which replaces m_rows, so e must not be used
        // after this signal.
        emit collided(collision.message());
        return false;
    } catch (const Failure& failure) {
        const FailureOperation editing(QStringLiteral("edit employee"));
        logFailure(failure);
        emit writeFailed(failure.message(), SharedTexts::errorTitle);
        return false;
    }
    // Reached only when the write went through; both handlers return earlier and leave the old
    // name.
    e.name = name;
    emit dataChanged(index, index);
    return true;
}
