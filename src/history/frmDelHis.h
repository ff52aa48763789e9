#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Deleting history: the one closed file selected in the summary grid, or
// every closed file of a typed date range. The choice is read from the
// public members after the dialog has closed.
class frmDelHis : public QDialog {
    Q_OBJECT

public:
    explicit frmDelHis(QWidget* owner);

    bool bln = false;    // ended with OK
    qint16 iDelType = 1; // 1 the selected file, 2 a range
    QString SDate;       // the range as typed
    QString EDate;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    bool refusesDate(QLineEdit* box);
};
