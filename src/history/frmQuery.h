#pragma once

#include "history/HistoryRange.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;

// The date range of a history query. It always opens on today and hands
// back the range chosen; the main window keeps it for the views that work
// on it.
class frmQuery : public QDialog {
    Q_OBJECT

public:
    frmQuery(const QDate& today, QWidget* owner);

    // The range chosen with the query button; nothing when cancelled.
    std::optional<HistoryRange> range() const { return m_range; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* DTStart = nullptr;
    QDateEdit* DTEnd = nullptr;
    QPushButton* cmdQuery = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void cmdQuery_Click();

    std::optional<HistoryRange> m_range;
};
