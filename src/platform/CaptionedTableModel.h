#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table model whose columns are headed by their field names until a grid's
// column set-up gives them captions, as the grids bound to a query always were.
class CaptionedTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CaptionedTableModel(QStringList fields, QObject* parent);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QStringList m_captions;
};
