#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantList>

// The read-only source of one history grid. Until the column set-up routine
// gives the captions, the columns are headed by their field names.
class HistoryGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    HistoryGridModel(QStringList fields, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    void setRows(QList<QVariantList> rows);
    QVariant value(int row, int column) const;

private:
    QStringList m_captions;
    QList<QVariantList> m_rows;
};
