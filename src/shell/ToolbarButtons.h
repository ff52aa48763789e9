#pragma once

#include <QList>
#include <QString>

// The toolbar of the main window in button order; an empty key is a separator.
struct ToolbarButton {
    QString key;
    QString caption;
    bool hasToolTip = true;  // the tool tip, when there is one, repeats the caption
};

const QList<ToolbarButton>& toolbarButtons();
