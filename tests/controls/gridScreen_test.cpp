// The number grid as the screen shows it, read from its window's backing store after
// the window is exposed (not a repaint of the grid): on screens whose pixel ratio is
// not whole, at the sizes the windows give the grid and the display factors they take,
// every cell shows its frame whole on its four sides, and no pixel of an unmarked cell
// keeps what the window held before; at a ratio of 1 too, where a factor below 1 rounds
// the frames' edges. The screens of those ratios are those of support/scaledScreens.json
// (the CTest test gridScreenPixels); elsewhere the cases without a screen skip.
#include "numbergrid/GridIds.h"
#include "tests/controls/ControlFixture.h"
#include "tests/support/ScaleScope.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <set>

namespace qv::test {
namespace {

namespace id = dresmulet::dispid;
using host::Variant;

constexpr QRgb kFrame = 0xFF808080;
// The digits are red: qGray of pure red. A pixel darker than that in an unmarked cell
// was never painted by the cell.
const int kDigitGray = qGray(qRgb(255, 0, 0));

struct GridSize {
    const char* window;
    QSize design;  // the grid's size in the window at a factor of 1
};

// The grids the windows show, at their design sizes.
const GridSize kSizes[] = {
    {"DatabaseTab", {121, 325}},
    {"StatisticsTab", {97, 245}},
    {"GameDesign", {97, 217}},
    {"NumberSelector", {109, 309}},
};

struct ScreenCase {
    double ratio;
    const GridSize* size;
    double factor;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.size->window << " at ratio " << c.ratio << ", factor " << c.factor;
}

std::vector<ScreenCase> screenCases() {
    std::vector<ScreenCase> cases;
    for (double ratio : {1.0, 1.25, 1.5, 1.75})
        for (const GridSize& size : kSizes)
            for (double factor : {0.8, 0.88, 1.0, 1.17, 1.33, 1.6}) cases.push_back({ratio, &size, factor});
    return cases;
}

QScreen* screenOfRatio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

// The device pixels of `image` (a window's backing store at `ratio`) whose centres lie
// in the logical rectangle `r`: those Qt fills for it.
QRect devicePixels(const QRect& r, double ratio) {
    return QRect(QPoint(static_cast<int>(std::lround(r.left() * ratio)), static_cast<int>(std::lround(r.top() * ratio))),
                 QPoint(static_cast<int>(std::lround((r.right() + 1) * ratio)) - 1,
                        static_cast<int>(std::lround((r.bottom() + 1) * ratio)) - 1));
}

// Every device pixel that `r` touches, the last partly covered row and column included.
QRect touchedPixels(const QRect& r, double ratio) {
    return QRect(QPoint(static_cast<int>(std::floor(r.left() * ratio)), static_cast<int>(std::floor(r.top() * ratio))),
                 QPoint(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
                        static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1));
}

class GridScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GridScreenTest, EveryCellShowsItsWholeFrameAndNothingOfTheWindowBefore) {
    const ScreenCase& c = GetParam();
    QScreen* screen = screenOfRatio(c.ratio);
    if (!screen) GTEST_SKIP() << "no screen of ratio " << c.ratio;
    const ScaleScope scope(c.factor);
    HostedControl grid(dresmulet::kGridProgId);
    QWidget window;
    QWidget* gridWidget = grid.handle->widget();
    gridWidget->setParent(&window);
    // Placed where its pixels fall between device pixels, as in the windows.
    const QSize size(static_cast<int>(std::lround(c.size->design.width() * c.factor)),
                     static_cast<int>(std::lround(c.size->design.height() * c.factor)));
    grid.handle->setGeometry(QRect(QPoint(5, 3), size));
    grid.put(id::MaxSelected, Variant::integer(7));
    const std::set<int> marked = {3, 18, 24, 30, 41, 49, 12};
    for (int n : marked) grid.call(id::SelectNumber, {Variant::integer(static_cast<std::int16_t>(n))});
    window.resize(size + QSize(12, 8));
    // What the window held before: black where the grid then shows.
    auto* before = new QWidget(&window);
    before->setAutoFillBackground(true);
    before->setPalette(QPalette(Qt::black));
    before->setGeometry(window.rect());
    window.setScreen(screen);
    window.move(screen->availableGeometry().topLeft() + QPoint(20, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.devicePixelRatioF(), c.ratio);
    before->hide();
    QTest::qWait(20);
    QApplication::processEvents();

    QPaintDevice* store = window.backingStore()->paintDevice();
    ASSERT_EQ(store->devType(), QInternal::Image);
    const QImage image = *static_cast<QImage*>(store);
    const QRect pixels = image.rect();
    auto at = [&](int x, int y) { return pixels.contains(x, y) ? image.pixel(x, y) : 0u; };
    // The frames stand a 96th of the grid's width outside their cells, each side a
    // pixel or two further as it is rounded.
    const int reach = static_cast<int>(std::ceil(c.ratio * size.width() / 96)) + 3;
    for (auto* cell : gridWidget->findChildren<QWidget*>("PIC_Nbr")) {
        const int n = cell->property("index").toInt();
        if (n == 0) continue;  // the corner has no cell
        const QRect logical(cell->mapTo(&window, QPoint(0, 0)), cell->size());
        const QRect inner = devicePixels(logical, c.ratio);
        const QPoint mid = inner.center();
        // The first frame pixel met going out from the middle of each side.
        auto frameFrom = [&](QPoint p, QPoint step) {
            for (int i = 0; i < reach; ++i, p += step)
                if (at(p.x(), p.y()) == kFrame) return p;
            return QPoint(-1, -1);
        };
        const QPoint left = frameFrom({inner.left() - 1, mid.y()}, {-1, 0});
        const QPoint right = frameFrom({inner.right() + 1, mid.y()}, {1, 0});
        const QPoint top = frameFrom({mid.x(), inner.top() - 1}, {0, -1});
        const QPoint bottom = frameFrom({mid.x(), inner.bottom() + 1}, {0, 1});
        const bool found[] = {left.x() >= 0, right.x() >= 0, top.x() >= 0, bottom.x() >= 0};
        const char* sides[] = {"left", "right", "top", "bottom"};
        for (int side = 0; side < 4; ++side) EXPECT_TRUE(found[side]) << "cell " << n << ": no " << sides[side] << " side";
        if (found[0] && found[1] && found[2] && found[3]) {
            // Each side whole, corners included.
            int gaps = 0;
            for (int x = left.x(); x <= right.x(); ++x) gaps += (at(x, top.y()) != kFrame) + (at(x, bottom.y()) != kFrame);
            for (int y = top.y(); y <= bottom.y(); ++y) gaps += (at(left.x(), y) != kFrame) + (at(right.x(), y) != kFrame);
            EXPECT_EQ(gaps, 0) << "cell " << n << ": pixels missing from its frame";
        }
        if (marked.count(n)) continue;
        int dark = 0;
        const QRect touched = touchedPixels(logical, c.ratio);
        for (int y = touched.top(); y <= touched.bottom(); ++y)
            for (int x = touched.left(); x <= touched.right(); ++x) dark += qGray(at(x, y)) < kDigitGray;
        EXPECT_EQ(dark, 0) << "cell " << n << ": pixels darker than its digits";
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenRatios, GridScreenTest, ::testing::ValuesIn(screenCases()), [](const auto& info) {
    const ScreenCase& c = info.param;
    auto digits = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 100))); };
    return std::string(c.size->window) + "_ratio" + digits(c.ratio) + "_factor" + digits(c.factor);
});

}  // namespace
}  // namespace qv::test
