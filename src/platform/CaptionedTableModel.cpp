/*
 * Keeps one caption per column, starting with the field names; the number of captions is also the
 * column count, and header edits replace them in place.
 */
#include "platform/CaptionedTableModel.h"

CaptionedTableModel::CaptionedTableModel(QStringList fields, QObject* parent)
    : QAbstractTableModel(parent), m_captions(std::move(fields))
{
}

int CaptionedTableModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant CaptionedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CaptionedTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // With 5 columns, sections 0 to 4 are accepted.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_captions.size())
        return false;
    m_captions[section] = value.toString();
    // Makes attached views redraw this heading.
    emit headerDataChanged(orientation, section, section);
    return true;
}
