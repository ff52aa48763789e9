#pragma once

#include <QString>

// The system's text for a Windows error code (GetLastError()).
QString windowsReason(unsigned long error);
