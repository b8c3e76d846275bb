// A game printed as a list, previewed on a slip and marked on play slips.
#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/oledate.h"
#include "core/printing/modPrinter.h"
#include "gameFixtures.h"
#include "support/FakeServices.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::RecordingCanvas;

// Grid i, counted from 0, holds the six numbers a to a + 5, where a = 1 + i % 44, so no number
// passes 49 and grid 45 wraps back to 1 to 6. For example, i = 2 gives 3 to 8, which is the list
// line checked for grid 003.
game numberedGame(int count) {
    game g;
    for (int i = 0; i < count; ++i) {
        const auto a = static_cast<std::int16_t>(1 + i % 44);
        g.Add(test::grid({a, static_cast<std::int16_t>(a + 1), static_cast<std::int16_t>(a + 2),
                          static_cast<std::int16_t>(a + 3), static_cast<std::int16_t>(a + 4),
                          static_cast<std::int16_t>(a + 5)}));
    }
    return g;
}

// Each test starts from a temporary program folder and default printer settings, with a single
// installed printer, "pdf", that is also the default. TearDown releases the printer, as the tests
// also do between two prints.
class GamePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
        modPrinter::settings() = modPrinter::PrinterSettings{};
        fakes.printers.installed = {"pdf"};
        fakes.printers.defaultName = "pdf";
    }
    void TearDown() override { modPrinter::releasePrinter(); }
    // Dereferences lastCanvas, so it is used only after a print has reached the fake printer.
    RecordingCanvas& printed() { return *fakes.printers.lastCanvas; }
    // The first corner of each X drawn: (x1, y1) of every other line.
    static std::vector<std::pair<double, double>> crossCorners(const RecordingCanvas& c, int page = 0) {
        std::vector<std::pair<double, double>> corners;
        const auto lines = c.all("line");
        for (std::size_t i = 0; i < lines.size(); i += 2)
            if (page == 0 || lines[i].page == page) corners.emplace_back(lines[i].values[0], lines[i].values[1]);
        return corners;
    }
    test::TempFolder folder;
    test::FakeServices fakes;
};

// The grid number is padded with zeros to three digits but is not cut when it is wider, as 1000
// shows, and every number of the grid takes two digits.
TEST_F(GamePrintTest, ListLinesNumberTheGrids) {
    EXPECT_EQ(game::listLine(1, test::grid({7, 12, 23, 34, 45, 49})),
              "          001)   07   12   23   34   45   49   ");
    EXPECT_EQ(game::listLine(1000, test::grid({1, 2, 3, 4, 5, 6})),
              "          1000)   01   02   03   04   05   06   ");
}

TEST_F(GamePrintTest, ListPrintoutHasHeadingDateAndOneLinePerGrid) {
    numberedGame(3).PrintGameList();
    const auto& lines = printed().lines;
    // Four heading lines, then the date and a blank line, then one line per grid, so lines[8] is
    // the third grid.
    ASSERT_EQ(lines.size(), 4u + 2 + 3);
    EXPECT_EQ(lines[4], "Jeu imprimé le " + oledate::formatDdMmYyyy(oledate::today()));
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[8], "          003)   03   04   05   06   07   08   ");
    EXPECT_EQ(printed().all("text").back().font.size, 10);
    EXPECT_EQ(printed().documents, 1);

    // Released so the next print records on a new canvas; an empty game prints only the six lines
    // before the grids.
    modPrinter::releasePrinter();
    game().PrintGameList();
    EXPECT_EQ(printed().lines.size(), 6u);

    modPrinter::releasePrinter();
    // With no printer installed and lastCanvas reset, nothing is printed and the message carries
    // the title of error 2301.
    fakes.printers.installed.clear();
    fakes.printers.lastCanvas = nullptr;
    numberedGame(3).PrintGameList();
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(fakes.messages.shown.back().title, errorTitle(2301));
}

TEST_F(GamePrintTest, PreviewDrawsTheEmptySlipThenThePageGrids) {
    const game g = numberedGame(20);
    RecordingCanvas picture;
    // At eight grids a page, page 3 would hold grids 17 to 24, but only 17 to 20 exist, so four of
    // the eight slips get marks.
    g.DisplayGrid(1, 20, 3, picture);
    EXPECT_EQ(picture.ops.front().kind, "clear");
    EXPECT_EQ(picture.all("rectangle").size(), 8u * 50);
    // Numbers run down columns of ten: column 0 holds 1 to 9 from row 1, and column 1 holds 10 to
    // 19 from row 0, so "10" is the tenth text.
    const auto texts = picture.all("text");
    ASSERT_EQ(texts.size(), 8u * 49);
    EXPECT_EQ(texts[0].text, "1");   // column 0 starts at row 1
    EXPECT_EQ(texts[9].text, "10");  // column 1 starts at row 0
    EXPECT_EQ(texts[0].red, 255);
    EXPECT_EQ(texts[0].font.size, 6);
    const auto corners = crossCorners(picture);
    ASSERT_EQ(corners.size(), 4u * 6);  // grids 17 to 20 at positions 1 to 4
    // A number n is marked at column n / 10 and row n % 10, with x = 19 * (position - 1) + 1.5 +
    // 3.8 * column and y = 5 * row + 2. Grid 17 starts with 17 (column 1, row 7), giving (5.3,
    // 37); grid 20 starts with 20 (column 2, row 0), giving x = 66.1.
    EXPECT_NEAR(corners[0].first, 1 + 0.5 + 3.8 * 1, 1e-4);     // 17: column 1, row 7 at position 1
    EXPECT_NEAR(corners[0].second, 5 * 7 + 2, 1e-4);
    EXPECT_NEAR(corners[18].first, 3 * 19 + 1 + 0.5 + 3.8 * 2, 1e-4);  // 20 at position 4

    RecordingCanvas empty;
    g.DisplayGrid(1, 20, 4, empty);
    EXPECT_TRUE(empty.all("line").empty());
    RecordingCanvas middle;
    g.DisplayGrid(5, 12, 1, middle);
    EXPECT_EQ(crossCorners(middle).size(), 8u * 6);
}

// One slip print: printer direction and offsets, the preview's answer, the expected option marks,
// and the page count at eight grids per slip (20 grids make 3 slips, 9 make 2, 8 make 1).
struct SlipCase {
    const char* name;
    int direction;
    float offsetX, offsetY;
    SlipChoice choice;
    // First corner of the draw-days, Joker and subscription marks on the first slip.
    std::vector<std::pair<double, double>> optionCorners;
    int pages;
};

void PrintTo(const SlipCase& c, std::ostream* os) { *os << c.name; }

class SlipPrintTest : public GamePrintTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipPrintTest, MarksEachSlipWithItsGridsAndOptions) {
    const SlipCase& c = GetParam();
    modPrinter::settings().printDirection = c.direction;
    modPrinter::settings().printOffsetX = c.offsetX;
    modPrinter::settings().printOffsetY = c.offsetY;
    fakes.slipPreview.answers = {c.choice};
    numberedGame(20).PrintGameGrid();
    ASSERT_NE(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(printed().pages, c.pages);
    const auto first = crossCorners(printed(), 1);
    // A slip takes at most eight grids, so each case's first slip holds 8 grids, and their six
    // marks each come before the option marks.
    const std::size_t grids = static_cast<std::size_t>(std::min(8, c.choice.last - c.choice.first + 1));
    ASSERT_EQ(first.size(), grids * 6 + c.optionCorners.size());
    for (std::size_t i = 0; i < c.optionCorners.size(); ++i) {
        EXPECT_NEAR(first[grids * 6 + i].first, c.optionCorners[i].first, 1e-4) << i;
        EXPECT_NEAR(first[grids * 6 + i].second, c.optionCorners[i].second, 1e-4) << i;
    }
    // Every slip carries the same option marks.
    const auto last = crossCorners(printed(), c.pages);
    EXPECT_NEAR(last.back().first, c.optionCorners.back().first, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, SlipPrintTest,
    ::testing::Values(
        SlipCase{"defaults", 2, 0, 0, SlipChoice{1, 20, false, false, 0}, {{55.5, 57}, {99, 78}}, 3},
        SlipCase{"offsets", 2, 2, 3, SlipChoice{3, 10, true, true, 3}, {{57.5, 73}, {101, 72}, {150, 68}}, 1},
        // Half a turn within the 160 x 120 slip: corner 1 of a box lands at (160 - x, 120 - y).
        SlipCase{"bottom", 3, 2, 3, SlipChoice{1, 9, true, true, 1}, {{106.5, 53}, {63, 54}, {33, 58}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Each print takes the next queued preview answer: the first asks for grids 1 to 20, the second
// for grids 1 to 16 with other options.
TEST_F(GamePrintTest, PlainPaperPutsTwoSlipsOnASheet) {
    fakes.slipPreview.answers = {SlipChoice{1, 20, false, false, 0}, SlipChoice{1, 16, false, false, 4}};
    const game g = numberedGame(20);
    g.PrintGameGridCanvas();
    EXPECT_EQ(printed().pages, 2);
    const auto sheet1 = crossCorners(printed(), 1);
    // Slips go two to a sheet, so sheet 1 holds two full slips of 48 grid marks and 2 option marks
    // each. Index 48 is the upper slip's first option mark, and 99 is the lower slip's last.
    ASSERT_EQ(sheet1.size(), 2u * (8 * 6 + 2));
    EXPECT_NEAR(sheet1[48].first, 55.5 + 29, 1e-4);   // upper slip: shifted by (29, 47)
    EXPECT_NEAR(sheet1[48].second, 57 + 47, 1e-4);
    EXPECT_NEAR(sheet1[99].second, 78 + 177, 1e-4);  // lower slip: shifted by (29, 177)
    const auto sheet2 = crossCorners(printed(), 2);
    ASSERT_EQ(sheet2.size(), 4u * 6 + 2);
    EXPECT_NEAR(sheet2.back().second, 78 + 47, 1e-4);  // the third slip is an upper one

    modPrinter::releasePrinter();
    g.PrintGameGridCanvas();
    EXPECT_EQ(printed().pages, 1);  // 16 grids fill one sheet, no empty second one
    EXPECT_EQ(printed().documents, 1);
    EXPECT_NEAR(crossCorners(printed()).back().first, 148 + 29, 1e-4);  // "5 Semaines" at (148, 71)
}

TEST_F(GamePrintTest, CancelOrAWrongRangePrintsNothing) {
    const game g = numberedGame(40000);  // positions beyond 16 bits
    // No answer is queued, so the preview is shown once and acts as a cancel.
    g.PrintGameGrid();  // cancelled
    EXPECT_EQ(fakes.slipPreview.shown, 1);
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);

    fakes.slipPreview.answers = {SlipChoice{12, 11, false, false, 0}, SlipChoice{39990, 40000, false, false, 0}};
    g.PrintGameGrid();
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(fakes.messages.shown.back().title, errorTitle(3105));
    g.PrintGameGrid();
    ASSERT_NE(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(printed().pages, 2);
    // Eleven grids make two slips of 8 and 3 grids, each slip with 2 option marks under these
    // options.
    EXPECT_EQ(crossCorners(printed()).size(), 11u * 6 + 2 * 2);
}

}  // namespace
}  // namespace qv
