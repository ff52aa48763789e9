#pragma once

#include "history/HistoryGridModel.h"

#include <QDate>

// The summary grid's source: one row per closed file of a range, read on a
// connection of its own. Columns: date, file number, description, AmtTotal.
class HistorySummaryModel : public HistoryGridModel {
    Q_OBJECT

public:
    explicit HistorySummaryModel(QObject* parent);

    void refresh(const QString& strConn, const QDate& from, const QDate& to);
    QString fileno(int row) const;
};
