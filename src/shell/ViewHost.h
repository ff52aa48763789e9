#pragma once

#include "shell/Mode.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Clock;

// What a mode's view asks of the main window that hosts it: the open
// company (its connection string and the window's connection), the day
// every dated rule reads, and the toolbar, the mode and the views shared
// by all modes.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    virtual QString strConn() const = 0;
    virtual QSqlDatabase& db() = 0;
    virtual const QString& programFolder() const = 0;
    virtual const Clock& clock() const = 0;

    virtual void SetToolbarState(const QString& key) = 0;
    virtual void setButtonsEnabled(const QStringList& keys, bool enabled) = 0;
    virtual void HideAllViews() = 0;
    // Leaves the mode on another without showing its view (a file needs
    // employees first).
    virtual void setMode(Mode mode) = 0;
    // The mode chosen as its toolbar button chooses it, its view shown.
    virtual void enterMode(Mode mode) = 0;
};
