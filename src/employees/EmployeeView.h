#pragma once

#include "db/CompanyRights.h"

#include <QObject>
#include <QString>

class EmployeeGridModel;
class GrowingLayout;
class QPushButton;
class QTableView;
class QWidget;
class ViewHost;

// Employee mode's view: the employee list in DataGrid1 (names edited in
// place), the list's export and import buttons, and the toolbar's add and
// delete in this mode. Changes go through the core (EmployeeStore,
// EmployeeImport, EmployeeDeletion).
class EmployeeView : public QObject {
    Q_OBJECT

public:
    EmployeeView(ViewHost& host, QWidget* area, GrowingLayout& layout);
    ~EmployeeView() override;

    void ShowEmployees();                     // the list from its first row, with the mode's buttons
    bool AddEmployee();                       // true when an employee was added
    void deleteEmployees();                   // one or all, as the clerk chooses
    void cmdExport_Click();
    void cmdImport_Click();
    // The list read anew as stored, the current cell kept where it still
    // is; for a change another clerk made. Nothing when the list is not shown.
    void reload();

    void hideAll();
    void drop();                              // the grid detached, the model and its connection gone
    void commitGridEdit();                    // writes a cell the clerk is still typing in
    // The commands this login has no right to are disabled, saying why.
    void applyDuties(const LoginDuties& duties);

    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QTableView* DataGrid1 = nullptr;

private:
    void createEmployeeModel();
    void SetEmployeeColumns();
    void RequeryEmployees();                  // after the list changed: grid, columns, focus

    ViewHost& m_host;
    EmployeeGridModel* m_employeeModel = nullptr;
};
