#pragma once

#include <QString>

// The installed face that stands for one of the fonts the windows and the
// register name (SharedTexts' Ming, Kai and sans fonts) on this system.
QString installedFaceFor(const QString& programFont);
