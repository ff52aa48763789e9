#include "shell/frmMain.h"

void frmMain::ShowHistory() {}
void frmMain::SetHistoryColumns() {}
void frmMain::SetHistoryDetailColumns() {}
void frmMain::DeleteHistory() {}
