#pragma once

class QWidget;

// Alt+letter for every push button of a window, shown in its caption the way
// Windows programs in Chinese show it: "新增(&A)", "確定(&O)". Each caption's
// word has its letter; a letter already taken in the window is not given twice.
namespace Accelerators {
void give(QWidget& window);
}
