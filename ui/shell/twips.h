#pragma once
// The main window's layout is given in twips (1/1440 inch). There a pixel is taken as
// 12 twips rather than the 15 of a 96-dpi screen that the dialogs use: the desktop
// fonts here are larger than the 8-point faces the layout was measured with, and the
// extra room keeps the tab captions and the list columns whole. A larger desktop font
// enlarges the layout by the display scale, in design pixels (see picture::twipsRect).
#include "picture/PictureSurface.h"
#include "ui/shell/displayScale.h"

namespace qv::ui {

inline constexpr double kMainWindowTwipsPerPixel = 12.0;
// The main window's client area, the largest of the windows.
inline constexpr double kMainWindowWidth = 8685, kMainWindowHeight = 7560;

inline int tw(double twips) { return picture::twipsToPixels(twips, kMainWindowTwipsPerPixel); }

// A rectangle of the main window given in twips: enlarged, its edges are scaled, so
// that what meets in the design still meets.
inline QRect twRect(double left, double top, double width, double height) {
    return picture::twipsRect(left, top, width, height, kMainWindowTwipsPerPixel);
}

}  // namespace qv::ui
