#pragma once

#include "employees/EmployeeView.h"
#include "shell/frmMain.h"
#include "transfers/FileView.h"

#include <QTableView>

// The grid the main window's mode shows its rows in: the employees in
// employee mode, else the open file's entries.
inline QTableView* dataGrid(const frmMain& w)
{
    return w.mode() == Mode::Employees ? w.employeeView().DataGrid1 : w.fileView().DataGrid1;
}
