#include "shell/frmMain.h"

void frmMain::PrintRegister() {}
