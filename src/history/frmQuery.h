#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;

// The date range of a history query. It always opens on today. The range
// chosen last stays in SDate and EDate (yyyy/M/d) after the dialog closes:
// the history view, its deletion and the disk output dialog work on it.
class frmQuery : public QDialog {
    Q_OBJECT

public:
    frmQuery(const QDate& today, QWidget* owner);

    static inline QString SDate;
    static inline QString EDate;
    // The same range as dates, for the queries.
    static QDate startDate();
    static QDate endDate();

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
};
