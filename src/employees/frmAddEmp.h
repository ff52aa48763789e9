#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class Connection;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-employee dialog, on a connection of its own. Accepted once an
// employee is stored.
class frmAddEmp : public QDialog {
    Q_OBJECT

public:
    frmAddEmp(QWidget* owner, const QString& strConn);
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

private:
    std::unique_ptr<Connection> m_connection;
};
