// Marks a grid's six numbers on a slip: an X across each number's box.
#include "core/gameComb.h"
#include "core/printing/modPrinter.h"
#include "core/printing/orientedPoint.h"
#include "core/services/canvas.h"

namespace qv {

// position counts from 1 and moves the grid 19 units right per step, so position 1 gives gx 1 and
// position 2 gives 20. slip picks the shift: 0 uses the configured print offset, 1 or 2 that
// slip's corner plus 4 and 27, and any other value adds none.
void gameComb::Draw(std::int16_t position, Canvas& surface, std::int32_t slip, std::int32_t direction) const {
    surface.setColor(0, 0, 0);
    surface.setLineWidthPixels(4);
    const auto gx = static_cast<float>((position - 1) * 19 + 1);
    const modPrinter::PrinterSettings& s = modPrinter::settings();
    float shiftX = 0, shiftY = 0;
    bool shifted = true;
    if (slip == 0) {
        shiftX = s.printOffsetX;
        shiftY = s.printOffsetY;
    } else if (slip == 1 || slip == 2) {
        shiftX = static_cast<float>(s.canvasSlipX[static_cast<std::size_t>(slip - 1)] + 4.0);
        shiftY = static_cast<float>(s.canvasSlipY[static_cast<std::size_t>(slip - 1)] + 27.0);
    } else {
        shifted = false;
    }
    for (const std::int16_t n : numbers()) {
        // The tens digit picks the column and the units digit the row: 37 gives t 3 and u 37 % 30
        // = 7, and a number under 10 keeps t 0 and u n.
        const int t = n / 10;
        const int u = t > 0 ? n % (10 * t) : n;
        orientedPoint corner1, corner2;
        corner1.setRefPoint(static_cast<float>(gx + 0.5 + 3.8 * t), static_cast<float>(5.0 * u + 2));
        corner2.setRefPoint(static_cast<float>(static_cast<double>(corner1.xRef()) + 2.8),
                            static_cast<float>(static_cast<double>(corner1.yRef()) + 4.0));
        // Both corners are turned by direction first, so the slip shift is added afterwards in
        // page coordinates.
        orientedPoint p1 = corner1.getRelPoint(direction);
        orientedPoint p2 = corner2.getRelPoint(direction);
        if (shifted) {
            p1.translate(shiftX, shiftY);
            p2.translate(shiftX, shiftY);
        }
        surface.line(p1.xRef(), p1.yRef(), p2.xRef(), p2.yRef());
        // Swapping the x ends draws the other diagonal of the same box.
        surface.line(p2.xRef(), p1.yRef(), p1.xRef(), p2.yRef());
    }
}

}  // namespace qv
