#pragma once

#include "platform/Placement.h"

// The main window's controls are placed in twips from the window's top
// edge, as laid out; the area the views stand on starts under the toolbar.
namespace MainWindowPlaces {
inline constexpr int toolbarHeight = 720;
inline constexpr int statusBarHeight = 375;
// The window as laid out, in twips: its starting and its smallest size.
inline constexpr int windowWidth = 10608;
inline constexpr int windowHeight = 7380;

inline QRect belowToolbar(int left, int top, int width, int height)
{
    return twipsRect(left, top - toolbarHeight, width, height);
}
} // namespace MainWindowPlaces
