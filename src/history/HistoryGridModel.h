#pragma once

#include "platform/CaptionedTableModel.h"

#include <QList>
#include <QVariantList>

// The read-only source of one history grid. Until the column set-up routine
// gives the captions, the columns are headed by their field names.
class HistoryGridModel : public CaptionedTableModel {
    Q_OBJECT

public:
    HistoryGridModel(QStringList fields, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    void setRows(QList<QVariantList> rows);
    QVariant value(int row, int column) const;

private:
    QList<QVariantList> m_rows;
};
