#pragma once

#include "shell/frmMain.h"

// Runs the main window's start-up on a test folder without waiting for the
// splash, and shows it.
inline void startMainWindow(frmMain& window)
{
    window.splashMilliseconds = 0;
    window.show();
    window.Form_Load();
}
