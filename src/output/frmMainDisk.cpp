#include "shell/frmMain.h"

void frmMain::SaveToDiskCommand() {}
