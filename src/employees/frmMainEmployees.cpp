#include "shell/frmMain.h"

void frmMain::ShowEmployees() {}
void frmMain::SetEmployeeColumns() {}
void frmMain::AddEmployee() {}
void frmMain::cmdExport_Click() {}
void frmMain::cmdImport_Click() {}
