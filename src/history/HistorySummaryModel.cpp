/*
 * Fills the summary grid: refresh opens a connection of its own, reads the range through
 * HistoryStore and hands the rows over in one go, their values in the order of the column names.
 */
#include "history/HistorySummaryModel.h"

#include "db/Connection.h"
#include "history/HistoryStore.h"
#include "rules/HistoryDate.h"

HistorySummaryModel::HistorySummaryModel(QObject* parent)
    : HistoryGridModel({QStringLiteral("hf_date"), QStringLiteral("hf_fileno"), QStringLiteral("hf_description"),
                        QStringLiteral("AmtTotal")},
                       parent)
{
}

void HistorySummaryModel::refresh(const QString& strConn, const QDate& from, const QDate& to)
{
    Connection connection(strConn);
    QList<QVariantList> rows;
    for (const HistorySummary& s : HistoryStore(connection.db()).summaries(from, to))
        rows << QVariantList{HistoryDate::shortText(s.date), s.fileno, s.description, s.amtTotal};
    setRows(std::move(rows));
}

QString HistorySummaryModel::fileno(int row) const
{
    // Index 1 is where refresh puts the file number.
    return value(row, 1).toString();
}
