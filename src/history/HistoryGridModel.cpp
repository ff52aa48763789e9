/*
 * Keeps a grid's rows in memory as lists of values, replaced as a whole by setRows, which resets
 * the views.
 */
#include "history/HistoryGridModel.h"

HistoryGridModel::HistoryGridModel(QStringList fields, QObject* parent)
    : CaptionedTableModel(std::move(fields), parent)
{
}

int HistoryGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return value(index.row(), index.column());
}

Qt::ItemFlags HistoryGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void HistoryGridModel::setRows(QList<QVariantList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant HistoryGridModel::value(int row, int column) const
{
    // A row or column out of range gives an empty value instead of failing.
    return m_rows.value(row).value(column);
}
