#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmMain;

// Asks, in employee mode, whether one employee or all are to be deleted.
// Answers through the main window's isDelete and iDelType.
class frmDelete : public QDialog {
    Q_OBJECT

public:
    explicit frmDelete(frmMain& owner);

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    frmMain& m_owner;
};
