#pragma once
// Window layouts are given in twips (1/1440 inch). A pixel is taken as 12 twips
// rather than the 15 of a 96-dpi screen: the desktop fonts here are larger than the
// 8-point faces the layouts were measured with, and the extra room keeps captions whole.
#include <cmath>

namespace qv::ui {

inline constexpr double kTwipsPerPixel = 12.0;

inline int tw(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace qv::ui
