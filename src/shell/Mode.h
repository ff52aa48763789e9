#pragma once

#include <QtGlobal>

// The main window's mode, held in fun: what the grid shows and what the
// commands act on. None until the clerk first chooses a mode.
enum class Mode : qint16 { None = 0, Employees = 1, File = 2, History = 3 };
