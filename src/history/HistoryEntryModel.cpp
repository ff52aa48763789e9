/*
 * Loads one file's entries into the history grid; the values in refresh must stay in the order of
 * the constructor's field names.
 */
#include "history/HistoryEntryModel.h"

#include "db/Connection.h"

HistoryEntryModel::HistoryEntryModel(QObject* parent)
    : HistoryGridModel({QStringLiteral("hf_id"), QStringLiteral("hf_name"), QStringLiteral("hf_acno"),
                        QStringLiteral("hf_amt"), QStringLiteral("hf_memo")},
                       parent)
{
}

void HistoryEntryModel::refresh(const QString& strConn, const QString& fileno, HistoryStore::EntryOrder order)
{
    Connection connection(strConn);
    QList<QVariantList> rows;
    for (const HistoryEntry& e : HistoryStore(connection.db()).entries(fileno, order))
        rows << QVariantList{e.id, e.name, e.acno, e.amt, e.memo};
    // Handed over only once all entries are read, so a failing read leaves the former rows
    // showing.
    setRows(std::move(rows));
}
