#pragma once

#include "StartedMainWindow.h"
#include "platform/Clock.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

// Runs the main window's start-up on a test folder without waiting for the
// splash, and shows it.
inline void startMainWindow(frmMain& window)
{
    window.setSplashMilliseconds(0);
    window.show();
    window.Form_Load();
}

// The same on a fixed day.
inline void startMainWindow(frmMain& window, const Clock& clock)
{
    window.setClock(clock);
    startMainWindow(window);
}

// A dialog handler of ScriptedPrompts: the clerk picks company index in the
// start-up chooser and presses OK.
inline std::function<void(QDialog&)> choosingCompany(int index)
{
    return [index](QDialog& shownDialog) {
        auto& chooser = dynamic_cast<frmGetDB&>(shownDialog);
        chooser.Option1.at(index)->setChecked(true);
        QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
    };
}
