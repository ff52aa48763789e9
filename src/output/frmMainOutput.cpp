/*
 * Gives both commands empty bodies, so calling them does nothing.
 */
#include "shell/frmMain.h"

void frmMain::SaveToDiskCommand() {}
void frmMain::PrintRegister() {}
