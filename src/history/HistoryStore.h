#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// One closed file of a date range with the sum of its amounts. A file whose
// entries carry two descriptions is two summaries.
struct HistorySummary {
    QDate date;
    QString fileno;
    QString description;
    qint64 amtTotal = 0;
};

struct HistoryEntry {
    QString id;
    QString name;
    QString acno;
    qint64 amt = 0;
    QString memo;
};

// Reading and deleting closed files (table hfile). Ranges include both ends.
// Sums are taken in 64 bits so that no range of salaries can wrap around.
class HistoryStore {
public:
    enum class EntryOrder { ById, AsStored };

    explicit HistoryStore(QSqlDatabase& db) : m_db(db) {}

    // Ordered by date; files of one date in the database's order.
    QList<HistorySummary> summaries(const QDate& from, const QDate& to) const;
    // All amounts of the range; 0 when it holds nothing.
    qint64 rangeTotal(const QDate& from, const QDate& to) const;
    QList<HistoryEntry> entries(const QString& fileno, EntryOrder order) const;
    // The same, each entry handed over as it is read.
    void forEachEntry(const QString& fileno, EntryOrder order,
                      const std::function<void(const HistoryEntry&)>& visit) const;
    bool hasFile(const QString& fileno) const;

    // Each removes whole files in one transaction and returns the number of
    // entries removed; on a server RowsInUse while another clerk writes a
    // bank file of one of them.
    int deleteFile(const QString& fileno);
    int deleteRange(const QDate& from, const QDate& to);

private:
    std::function<void()> holding(const QString& condition, const QVariantList& values) const;
    QSqlDatabase& m_db;
};
