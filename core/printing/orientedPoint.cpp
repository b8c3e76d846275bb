/*
 * Maps a slip point for the way the slip lies in the printer, within the 160 by 120 mm slip, and
 * shifts it by an offset; the sums run in double and are stored back as float.
 */
#include "core/printing/orientedPoint.h"

namespace qv {
namespace {

// A slip measures 160 mm across and 120 mm down.
constexpr double kSlipWidth = 160;
constexpr double kSlipHeight = 120;

}  // namespace

orientedPoint orientedPoint::getRelPoint(std::int32_t direction) const {
    const double x = x_, y = y_;
    double nx = 0, ny = 0;
    switch (direction) {
    // Left: (10, 20) becomes (160 - 20, 10) = (140, 10).
    case 0: nx = kSlipWidth - y; ny = x; break;
    case 1: nx = y; ny = kSlipHeight - x; break;
    case 2: nx = x; ny = y; break;
    case 3: nx = kSlipWidth - x; ny = kSlipHeight - y; break;
    default: break;
    }
    orientedPoint mapped;
    mapped.setRefPoint(static_cast<float>(nx), static_cast<float>(ny));
    return mapped;
}

void orientedPoint::setRefPoint(float x, float y) {
    x_ = x;
    y_ = y;
}

void orientedPoint::translate(float dx, float dy) {
    x_ = static_cast<float>(static_cast<double>(x_) + dx);
    y_ = static_cast<float>(static_cast<double>(y_) + dy);
}

}  // namespace qv
