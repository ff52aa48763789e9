#pragma once

#include "history/HistoryRange.h"
#include "history/HistoryStore.h"

#include <QObject>
#include <QString>

class GrowingLayout;
class HistoryEntryModel;
class HistorySummaryModel;
class QLabel;
class QTableView;
class QWidget;
class ViewHost;

// History mode's view: the closed files of the queried range in dghis1,
// the selected file's entries in dghis2, the range and the range's total,
// and the toolbar's delete in this mode (through HistoryDeletion).
class HistoryView : public QObject {
    Q_OBJECT

public:
    HistoryView(ViewHost& host, QWidget* area, GrowingLayout& layout);
    ~HistoryView() override;

    // The range asked for until one holds closed files or the clerk
    // cancels; true when a range is shown.
    bool ShowHistory();
    void DeleteHistory();                     // the selected file or a typed range
    // The range read anew as stored, the selected file kept where it still
    // is; for a change another clerk made. Nothing when no range is shown.
    void reload();

    const HistoryRange& historyRange() const { return m_range; }  // of the last query
    QString selectedHistoryFileno() const;    // hf_fileno of dghis1's current row, empty if none

    void hideAll();
    void drop();                              // the grids detached, the models and their connections gone

    QLabel* Label4 = nullptr;                 // the queried range
    QLabel* Label1 = nullptr;
    QLabel* lbTotal = nullptr;                // the total of every file of the range
    QTableView* dghis1 = nullptr;
    QTableView* dghis2 = nullptr;

private:
    void ensureHistoryModels();
    // The views of the last queried range, the first file selected and its
    // entries below. False when the range holds no closed file.
    bool showQueriedRange(HistoryStore::EntryOrder order);
    void SetHistoryColumns();
    void SetHistoryDetailColumns();
    void dghis1_RowColChange();               // the selected file's entries into dghis2

    ViewHost& m_host;
    HistoryRange m_range;
    HistorySummaryModel* adoHis1 = nullptr;   // source of dghis1, made on first use
    HistoryEntryModel* adoHis2 = nullptr;     // source of dghis2
};
