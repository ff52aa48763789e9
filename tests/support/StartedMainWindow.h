#pragma once

#include "StartedMainWindow.h"
#include "platform/Clock.h"
#include "shell/frmMain.h"

// Runs the main window's start-up on a test folder without waiting for the
// splash, and shows it.
inline void startMainWindow(frmMain& window)
{
    window.splashMilliseconds = 0;
    window.show();
    window.Form_Load();
}

// The same on a fixed day.
inline void startMainWindow(frmMain& window, const Clock& clock)
{
    window.setClock(clock);
    startMainWindow(window);
}
