#pragma once

#include <QString>

// A folder and a name joined by one separator, whatever the folder ends with.
QString joinPath(const QString& folder, const QString& name);
