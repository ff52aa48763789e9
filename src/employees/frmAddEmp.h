#pragma once

#include "employees/Employee.h"
#include "platform/Refusal.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The new-employee dialog. OK hands what was typed to the window's store
// (the employee view's); a refusal keeps the dialog open on the box it
// names, so nothing typed is lost. Accepted once the employee is stored.
class frmAddEmp : public QDialog {
    Q_OBJECT

public:
    using Store = std::function<std::optional<Refusal>(const Employee&)>;

    frmAddEmp(QWidget* owner, Store store);

    // The employee stored; nothing when the dialog was left.
    std::optional<Employee> added() const { return m_added; }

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
    Store m_store;
    std::optional<Employee> m_added;
};
