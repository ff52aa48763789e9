#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class frmFileAdd;

// The description and memo of a new or copied file. It answers through the
// file dialog's memo, desrc and bln.
class frmDesrc : public QDialog {
    Q_OBJECT

public:
    explicit frmDesrc(frmFileAdd& owner);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtDesrc = nullptr;
    QLineEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    frmFileAdd& m_owner;
};
