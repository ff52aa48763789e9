#include "shell/frmMain.h"

void frmMain::ShowSettings() {}
