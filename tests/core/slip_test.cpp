// Slip points in the four print directions and the marks of a grid on a slip.
#include "core/gameComb.h"
#include "core/printing/modPrinter.h"
#include "core/printing/orientedPoint.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// One mapping case: a print direction and the page coordinates expected for the reference point
// (10, 20) in that direction.
struct PointCase {
    int direction;
    float x, y;
};

// Direction 2 leaves the point as it is. Direction 0 gives (160 - y, x): 160 - 20 = 140 and 10.
// Direction 1 gives (y, 120 - x): 20 and 110. Direction 3 gives (160 - x, 120 - y). Directions 4
// and -1 fall to (0, 0).
TEST(OrientedPointTest, MapsAPointForEachDirection) {
    orientedPoint p;
    EXPECT_EQ(p.xRef(), 0);
    EXPECT_EQ(p.yRef(), 0);
    p.setRefPoint(10, 20);
    for (const PointCase& c : {PointCase{0, 140, 10}, PointCase{1, 20, 110}, PointCase{2, 10, 20},
                               PointCase{3, 150, 100}, PointCase{4, 0, 0}, PointCase{-1, 0, 0}}) {
        const orientedPoint mapped = p.getRelPoint(c.direction);
        EXPECT_FLOAT_EQ(mapped.xRef(), c.x) << c.direction;
        EXPECT_FLOAT_EQ(mapped.yRef(), c.y) << c.direction;
    }
    EXPECT_EQ(p.xRef(), 10);  // unchanged by the mapping
    EXPECT_EQ(p.yRef(), 20);

    p.setRefPoint(130, 5);  // lying right, a point beyond 120 across lands above the page
    EXPECT_FLOAT_EQ(p.getRelPoint(1).yRef(), -10);
    p.translate(-0.5f, 2.25f);
    EXPECT_FLOAT_EQ(p.xRef(), 129.5f);
    EXPECT_FLOAT_EQ(p.yRef(), 7.25f);
}

// Loads numbers 1 to 6 from the vector, so the vector needs at least six entries.
gameComb grid(std::vector<std::int16_t> numbers) {
    gameComb g;
    for (int i = 1; i <= 6; ++i) g.setNum(i, numbers[static_cast<std::size_t>(i - 1)]);
    return g;
}

// Both diagonals of a box, as drawn: corner 1 to corner 2, then (x2, y1) to (x1, y2).
void expectCross(const test::RecordingCanvas& canvas, std::size_t box, std::vector<double> c1c2) {
    // Each box adds two "line" records, so box i owns records 2i and 2i+1. The values are x1, y1,
    // x2, y2.
    const auto lines = canvas.all("line");
    ASSERT_GE(lines.size(), 2 * box + 2);
    const auto& a = lines[2 * box].values;
    const auto& b = lines[2 * box + 1].values;
    const std::vector<double> expectedA{c1c2[0], c1c2[1], c1c2[2], c1c2[3]};
    const std::vector<double> expectedB{c1c2[2], c1c2[1], c1c2[0], c1c2[3]};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i], expectedA[i], 1e-4) << "box " << box << " line 1, value " << i;
        EXPECT_NEAR(b[i], expectedB[i], 1e-4) << "box " << box << " line 2, value " << i;
    }
}

TEST(GridDrawTest, MarksTheSixBoxesInGridOrder) {
    // The printer settings are shared state, so they are reset first to keep offsets from other
    // tests out.
    modPrinter::settings() = modPrinter::PrinterSettings{};
    test::RecordingCanvas canvas;
    canvas.setColor(255, 0, 0);
    grid({7, 12, 23, 34, 45, 49}).Draw(1, canvas, 3);

    ASSERT_EQ(canvas.all("line").size(), 12u);
    // The tens digit picks the column, 3.8 apart from 1.5. The unit digit picks the row at 2 + 5 ×
    // digit, so 7 gives (1.5, 37) and 49 gives (16.7, 47). Each box is 2.8 wide and 4 high.
    const std::vector<std::vector<double>> corners{{1.5, 37}, {5.3, 12}, {9.1, 17},
                                                   {12.9, 22}, {16.7, 27}, {16.7, 47}};
    for (std::size_t i = 0; i < corners.size(); ++i)
        expectCross(canvas, i, {corners[i][0], corners[i][1], corners[i][0] + 2.8, corners[i][1] + 4});
    for (const auto& op : canvas.all("line")) {
        // This is four 600-dpi dots in millimetres. The marks come out black even though the
        // canvas was red beforehand.
        EXPECT_DOUBLE_EQ(op.lineWidthMm, 4 * 25.4 / 600);
        EXPECT_EQ(op.red + op.green + op.blue, 0);
    }
}

struct DrawCase {
    const char* name;
    int position, slip, direction;
    float offsetX, offsetY;
    std::vector<double> box;  // the first number's (7) corner 1 and corner 2 on the page
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class GridDrawPlacement : public ::testing::TestWithParam<DrawCase> {};

TEST_P(GridDrawPlacement, PlacesTheBoxOnThePage) {
    const DrawCase& c = GetParam();
    modPrinter::settings() = modPrinter::PrinterSettings{};
    modPrinter::settings().printOffsetX = c.offsetX;
    modPrinter::settings().printOffsetY = c.offsetY;
    test::RecordingCanvas canvas;
    // The position moves the box by 19 across, so position 8 gives 1.5 + 7 × 19 = 134.5.
    grid({7, 12, 23, 34, 45, 49}).Draw(static_cast<std::int16_t>(c.position), canvas, c.slip, c.direction);
    expectCross(canvas, 0, c.box);
}

// Slip 0 adds the offsets after the direction mapping: left (123, 1.5) plus (3, -2) gives (126,
// -0.5). Slips 1 and 2 put the box at (30.5, 84) and 130 lower. Slips 3 and -1 ignore the offsets.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridDrawPlacement,
    ::testing::Values(
        DrawCase{"top", 1, 3, 2, 0, 0, {1.5, 37, 4.3, 41}},
        DrawCase{"position8", 8, 3, 2, 0, 0, {134.5, 37, 137.3, 41}},
        DrawCase{"left", 1, 3, 0, 0, 0, {123, 1.5, 119, 4.3}},
        DrawCase{"right", 1, 3, 1, 0, 0, {37, 118.5, 41, 115.7}},
        DrawCase{"bottom", 1, 3, 3, 0, 0, {158.5, 83, 155.7, 79}},
        DrawCase{"unknownDirection", 1, 3, 7, 0, 0, {0, 0, 0, 0}},
        DrawCase{"operatorSlipShiftedAfterMapping", 1, 0, 0, 3, -2, {126, -0.5, 122, 2.3}},
        DrawCase{"operatorSlipTop", 2, 0, 2, 1.5f, 2.5f, {22, 39.5, 24.8, 43.5}},
        DrawCase{"upperSlipOfASheet", 1, 1, 2, 9, 9, {30.5, 84, 33.3, 88}},
        DrawCase{"lowerSlipOfASheet", 1, 2, 2, 9, 9, {30.5, 214, 33.3, 218}},
        DrawCase{"noShiftForOtherSlips", 1, -1, 2, 9, 9, {1.5, 37, 4.3, 41}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridDrawTest, NumberZeroMarksColumnZeroRowZero) {
    modPrinter::settings() = modPrinter::PrinterSettings{};
    test::RecordingCanvas canvas;
    // Position 3 moves column zero to 1.5 + 2 × 19 = 39.5. Row zero sits at 2.
    grid({0, 0, 0, 0, 0, 0}).Draw(3, canvas, 3);
    expectCross(canvas, 0, {39.5, 2, 42.3, 6});
}

}  // namespace
}  // namespace qv
