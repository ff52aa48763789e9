#pragma once

#include <QDialog>
#include <memory>

class Connection;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMain;

// The new-employee dialog, on a connection of its own. Each accepted
// employee closes it; frmMain::bln tells the add command whether one was stored.
class frmAddEmp : public QDialog {
    Q_OBJECT

public:
    explicit frmAddEmp(frmMain& main);
    ~frmAddEmp() override;

    QLabel* Label1 = nullptr;
    QLineEdit* txtEmpID = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtEmpName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEmpAcno = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    void reject() override;  // the close box and Escape cancel too

private:
    frmMain& m_main;
    std::unique_ptr<Connection> m_connection;
};
