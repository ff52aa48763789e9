#pragma once

#include <QString>

// A folder and a name joined by one separator, whatever the folder ends
// with, in the system's own form.
QString joinPath(const QString& folder, const QString& name);
