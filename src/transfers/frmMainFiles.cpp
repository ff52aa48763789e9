#include "shell/frmMain.h"

void frmMain::ShowCurrentFile() {}
void frmMain::SetFileColumns() {}
void frmMain::AddFileEntry() {}
void frmMain::DeleteEmployeesOrEntries() {}
void frmMain::cmdAddFile_Click() {}
void frmMain::cmdDelFile_Click() {}
void frmMain::CloseFileToHistory() {}
