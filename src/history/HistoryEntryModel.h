#pragma once

#include "history/HistoryGridModel.h"
#include "history/HistoryStore.h"

// The detail grid's source: the entries of one closed file, read on a
// connection of its own. Columns: id, name, account, amount, memo.
class HistoryEntryModel : public HistoryGridModel {
    Q_OBJECT

public:
    explicit HistoryEntryModel(QObject* parent);

    void refresh(const QString& strConn, const QString& fileno, HistoryStore::EntryOrder order);
};
