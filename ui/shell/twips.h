#pragma once
// The main window's layout is given in twips (1/1440 inch). There a pixel is taken as
// 12 twips rather than the 15 of a 96-dpi screen that the dialogs use: the desktop
// fonts here are larger than the 8-point faces the layout was measured with, and the
// extra room keeps the tab captions and the list columns whole. A larger desktop font
// enlarges the layout by the display scale.
#include "ui/shell/displayScale.h"

#include <cmath>

namespace qv::ui {

inline constexpr double kMainWindowTwipsPerPixel = 12.0;

inline int tw(double twips) {
    return static_cast<int>(std::lround(twips * displayScale() / kMainWindowTwipsPerPixel));
}

}  // namespace qv::ui
