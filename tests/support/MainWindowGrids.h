#pragma once

#include "shell/frmMain.h"
#include "MainWindowGrids.h"
#include "transfers/FileView.h"

#include <QTableView>

// The grid the main window's mode shows its rows in: the employees in
// employee mode, else the open file's entries.
inline QTableView* dataGrid(const frmMain& w)
{
    return w.fun == Mode::Employees ? w.DataGrid1 : w.fileView().DataGrid1;
}
