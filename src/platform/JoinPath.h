#pragma once

#include <QString>

// A folder and a name joined by one separator, whatever the folder ends
// with, in the system's own form.
QString joinPath(const QString& folder, const QString& name);

// A path as a message shows it: in the system's own form (backslashes and a
// drive letter on Windows) wherever it came from (a dialog, the command
// line, Qt's own paths).
QString shownPath(const QString& path);
