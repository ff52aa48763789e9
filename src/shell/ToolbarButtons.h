#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The toolbar of the main window in button order; an empty key is a separator.
// The caption carries its Alt+letter the way Windows programs in Chinese
// show it ("新增(&A)"); keys are further shortcuts (F1, Ctrl+P).
struct ToolbarButton {
    QString key;
    QString caption;
    bool hasToolTip = true;  // the tool tip, when there is one, repeats the caption
    QStringList keys = {};
};

const QList<ToolbarButton>& toolbarButtons();

// What SetToolbarState(key) does: the buttons it enables, then those it
// disables, and the status text it leaves. Buttons it names in neither list
// keep their state.
struct ToolbarState {
    QString key;
    QStringList enables;
    QStringList disables;
    QString status;
    bool hidesFileButtons = false;  // cmdAddFile and cmdDelFile
};

// "init", then one state per mode; a mode routine sets "init" before its own.
const QList<ToolbarState>& toolbarStates();
