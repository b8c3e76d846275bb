// A game on paper: the numbered list of its grids, the preview of a slip page and
// the marks of its grids and options on the operator's slips or on plain sheets.
#include "core/platform/numtext.h"
#include "core/printing/modPrinter.h"
#include "core/printing/orientedPoint.h"
#include "core/services/services.h"
#include "games/game.h"

#include <algorithm>

namespace qv {
namespace {

// An X across the 2.8 × 4.0 mm box whose top-left corner is (x, y) in slip
// coordinates, mapped and shifted as the grid marks are.
void markBox(Canvas& printer, float x, float y, std::int32_t slip, std::int32_t direction) {
    // The box corners are set in slip coordinates and passed through getRelPoint with the print
    // direction before any shift, so both ends of each stroke are mapped the same way the grid
    // marks are.
    const modPrinter::PrinterSettings& s = modPrinter::settings();
    orientedPoint corner1, corner2;
    corner1.setRefPoint(x, y);
    corner2.setRefPoint(static_cast<float>(x + 2.8), static_cast<float>(y + 4.0));
    orientedPoint p1 = corner1.getRelPoint(direction);
    orientedPoint p2 = corner2.getRelPoint(direction);
    // Slip 0 is shifted by the printer offsets; slips 1 and 2 are the two slip places on a plain
    // sheet, shifted from their canvas origin by a further 4 and 27 units; any other value gets no
    // shift.
    if (slip == 0) {
        p1.translate(s.printOffsetX, s.printOffsetY);
        p2.translate(s.printOffsetX, s.printOffsetY);
    } else if (slip == 1 || slip == 2) {
        const auto dx = static_cast<float>(s.canvasSlipX[static_cast<std::size_t>(slip - 1)] + 4.0);
        const auto dy = static_cast<float>(s.canvasSlipY[static_cast<std::size_t>(slip - 1)] + 27.0);
        p1.translate(dx, dy);
        p2.translate(dx, dy);
    }
    // The two diagonals: corner to corner, then the other diagonal, built by swapping the x of the
    // two corners.
    printer.line(p1.xRef(), p1.yRef(), p2.xRef(), p2.yRef());
    printer.line(p2.xRef(), p1.yRef(), p1.xRef(), p2.yRef());
}

void printTirageBox(Canvas& printer, bool wedAndSat, std::int32_t slip, std::int32_t direction) {
    markBox(printer, 55.5f, wedAndSat ? 70.0f : 57.0f, slip, direction);
}

void printJokerBox(Canvas& printer, bool joker, std::int32_t slip, std::int32_t direction) {
    markBox(printer, 99.0f, joker ? 69.0f : 78.0f, slip, direction);
}

void printAbonBox(Canvas& printer, std::int16_t abon, std::int32_t slip, std::int32_t direction) {
    switch (abon) {
    case 0: return;
    case 2: markBox(printer, 129, 71, slip, direction); break;
    case 3: markBox(printer, 148, 65, slip, direction); break;
    case 4: markBox(printer, 148, 71, slip, direction); break;
    default: markBox(printer, 129, 65, slip, direction); break;  // 1 and any other choice
    }
}

void markOptions(Canvas& printer, const SlipChoice& c, std::int32_t slip, std::int32_t direction) {
    // All three option boxes take the same slip and direction as the grids drawn just before, so
    // they land on that slip's page and place.
    printTirageBox(printer, c.wedAndSat, slip, direction);
    printJokerBox(printer, c.joker, slip, direction);
    printAbonBox(printer, c.abon, slip, direction);
}

// The empty slip of eight grids, in red.
void drawSlipGrids(Canvas& picture) {
    picture.clear();
    picture.setColor(255, 0, 0);
    picture.setFont(CanvasFont{"arial", 6});
    picture.setLineWidthPixels(1);
    // Grid g's left edge is 19(g − 1) + 1, e.g. 39 for g = 3; column t holds the numbers 10t + u
    // at x offsets 3.8 apart and rows 5 apart. Column 0 starts at u = 1, so 0 is never drawn and
    // the boxes run 1 to 49 (t = 4, u = 9).
    for (int g = 1; g <= 8; ++g) {
        const double x0 = (g - 1) * 19 + 1;
        for (int t = 0; t <= 4; ++t) {
            for (int u = t == 0 ? 1 : 0; u <= 9; ++u) {
                const auto x1 = static_cast<float>(x0 + 0.5 + 3.8 * t);
                const auto y1 = static_cast<float>(5 * u + 2);
                picture.rectangle(x1, y1, x1 + 2.8, y1 + 4.0);
                const std::string text = std::to_string(10 * t + u);
                // The label is centred in its 2.8 × 4.0 box by taking half its width and height
                // off the box centre.
                picture.setCurrentX(x1 + 1.4 - picture.textWidth(text) * 0.5);
                picture.setCurrentY(y1 + 2.0 - picture.textHeight(text) * 0.5);
                picture.printLine(text);
            }
        }
        // The frame runs to y 52, just past the last row's box, which ends at 5·9 + 2 + 4 = 51.
        picture.rectangle(x0, 1, x0 + 19, 52);
    }
}

// Shows the preview and checks the range chosen there; empty when cancelled or refused.
std::optional<SlipChoice> chooseSlips(const game& g) {
    // Each failed check gives empty, so callers print nothing; only the bad range is reported, as
    // error 3105 with both bounds.
    if (modPrinter::isPrinterMissing()) return std::nullopt;
    if (g.Count() == 0) return std::nullopt;  // no slip to show
    std::optional<SlipChoice> choice = slipPreview().previewSlips();
    if (!choice) return std::nullopt;
    if (choice->first < 1 || choice->first > choice->last || choice->last > g.Count()) {
        game::showError(3105, {std::to_string(choice->first), std::to_string(choice->last)});
        return std::nullopt;
    }
    if (modPrinter::isPrintServerUnavailable()) return std::nullopt;  // it may have hung meanwhile
    return choice;
}

// The span is computed in 64 bits: first 3 and last 20 give 18 grids.
std::int32_t slipCount(const SlipChoice& c) { return game::slipsFor(static_cast<std::int64_t>(c.last) - c.first + 1); }

}  // namespace

std::string game::listLine(std::int32_t i, const gameComb& grid) {
    std::string line = std::string(10, ' ') + numtext::padded(i, 3) + ")   ";
    for (const std::int16_t n : grid.numbers()) line += numtext::padded(n, 2) + "   ";
    return line;
}

void game::DisplayGrid(std::int32_t first, std::int32_t last, std::int32_t page, Canvas& picture) const {
    drawSlipGrids(picture);
    // Page 1 starts at `first`, each later page kGridsPerSlip grids further on; the last grid is
    // capped by the page end, by `last` and by Count.
    const std::int64_t start = static_cast<std::int64_t>(page - 1) * kGridsPerSlip + first;
    const std::int64_t stop = std::min<std::int64_t>({start + kGridsPerSlip - 1, last, Count()});
    // Starting at 1 at least skips indices below the first grid, while the slip position i − start
    // + 1 still follows start.
    for (std::int64_t i = std::max<std::int64_t>(start, 1); i <= stop; ++i) {
        Item(static_cast<std::int32_t>(i)).Draw(static_cast<std::int16_t>(i - start + 1), picture, 3, 2);
    }
}

void game::PrintGameList() const {
    Canvas* printer = modPrinter::beginDatedList("Jeu imprimé le", 10);
    // With no printer canvas, nothing is printed.
    if (!printer) return;
    std::int32_t i = 1;
    // Lines are numbered from 1 in the order of the grids.
    for (const gameComb& grid : grids_) printer->printLine(listLine(i++, grid));
    printer->endDocument();
}

void game::PrintGameGrid() const {
    const std::optional<SlipChoice> choice = chooseSlips(*this);
    if (!choice) return;
    Canvas& printer = modPrinter::Printer();
    const std::int32_t direction = modPrinter::settings().printDirection;
    const std::int32_t slips = slipCount(*choice);
    // Slip s covers the grids from first + (s − 1)·kGridsPerSlip on, the last slip stopping at
    // `last`; a page is started before every slip but the first.
    for (std::int32_t s = 1; s <= slips; ++s) {
        const std::int32_t start = (s - 1) * kGridsPerSlip + choice->first;
        const std::int32_t stop = std::min(start + kGridsPerSlip - 1, choice->last);
        if (s > 1) printer.newPage();
        for (std::int32_t i = start; i <= stop; ++i)
            Item(i).Draw(static_cast<std::int16_t>(i - start + 1), printer, 0, direction);
        markOptions(printer, *choice, 0, direction);
    }
    printer.endDocument();
}

void game::PrintGameGridCanvas() const {
    const std::optional<SlipChoice> choice = chooseSlips(*this);
    if (!choice) return;
    Canvas& printer = modPrinter::Printer();
    const std::int32_t slips = slipCount(*choice);
    for (std::int32_t s = 1; s <= slips; ++s) {
        const std::int32_t start = (s - 1) * kGridsPerSlip + choice->first;
        const std::int32_t stop = std::min(start + kGridsPerSlip - 1, choice->last);
        // Odd slips take place 1 and even ones place 2, and the page turns after each even slip,
        // so two slips share a sheet; an odd slip count leaves the last sheet half used until
        // endDocument.
        const std::int32_t place = s % 2 == 1 ? 1 : 2;
        for (std::int32_t i = start; i <= stop; ++i)
            Item(i).Draw(static_cast<std::int16_t>(i - start + 1), printer, place, 2);
        markOptions(printer, *choice, place, 2);
        if (s % 2 == 0) printer.newPage();
    }
    printer.endDocument();
}

}  // namespace qv
