// The graph control, driven through the host layer by its member identifiers; its
// drawing is checked on the items it drew and on the pixels of its surface.
#include "graph/graphIds.h"
#include "tests/controls/ControlFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace qv::test {
namespace {

namespace id = plavorin::dispid;
using host::DrawnItem;
using host::Variant;

// The pixel test counts this colour as QColor(255, 0, 0), so its low byte is the red component.
constexpr std::uint32_t kRed = 0x0000FF;

// The values become doubles in a Variant array whose first index is lowerBound.
Variant series(const std::vector<double>& values, int lowerBound = 1) {
    std::vector<Variant> items;
    for (double v : values) items.push_back(Variant::dbl(v));
    return Variant::array(std::move(items), lowerBound);
}

// Gives every whole step from `from` to `to`, inclusive: range(1, 4) gives 1, 2, 3, 4.
std::vector<double> range(double from, double to) {
    std::vector<double> v;
    for (double x = from; x <= to; ++x) v.push_back(x);
    return v;
}

class GraphTest : public ::testing::Test {
protected:
    // The series colour is set here so that seriesItems can pick the series out from the grid and
    // axes.
    GraphTest() : graph(plavorin::kGraphProgId) {
        // A surface of 6000 x 4500 twips (400 x 300 pixels).
        graph.handle->setGeometry(QRect(0, 0, 401, 301));
        graph.put(id::GraphColor, Variant::color(kRed));
    }
    void setData(const std::vector<double>& x, const std::vector<double>& y) {
        graph.call(id::SetData, {series(x), series(y)});
    }
    // AutoRange is turned off first so the limits written afterwards are the ones drawn.
    void manualRange(double minX, double maxX, double minY, double maxY) {
        graph.put(id::AutoRange, Variant::boolean(false));
        graph.put(id::RangeMinX, Variant::dbl(minX));
        graph.put(id::RangeMaxX, Variant::dbl(maxX));
        graph.put(id::RangeMinY, Variant::dbl(minY));
        graph.put(id::RangeMaxY, Variant::dbl(maxY));
    }
    // The series: what is drawn in the graph colour.
    std::vector<DrawnItem> seriesItems() {
        std::vector<DrawnItem> out;
        // Items are matched by colour alone, whatever their kind or surface.
        for (auto& item : graph.handle->drawnItems())
            if (item.color == kRed) out.push_back(item);
        return out;
    }
    // Dotted lines are the grid. The axes are the solid lines.
    std::vector<DrawnItem> gridLines() {
        std::vector<DrawnItem> out;
        for (auto& item : graph.items(DrawnItem::Line, "Pic_Graph"))
            if (item.dotted) out.push_back(item);
        return out;
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (auto& item : graph.items(DrawnItem::Text, "Pic_Graph")) out.push_back(item.text);
        return out;
    }

    HostedControl graph;
};

// A fresh control is used because the fixture has already changed GraphColor. The range limits
// read back as single-precision Variants, and the steps as doubles.
TEST_F(GraphTest, PropertiesStartAtTheirDefaultsAndReadBackAsWritten) {
    HostedControl fresh(plavorin::kGraphProgId);
    const std::vector<std::pair<host::DispId, Variant>> defaults = {
        {id::GridColor, Variant::color(0x999999)},   {id::GridVisible, Variant::boolean(true)},
        {id::GraphBGColor, Variant::color(0xFFFFFF)}, {id::GraphStyle, Variant::lng(0)},
        {id::GraphColor, Variant::color(0)},         {id::RangeMinY, Variant::single(-10)},
        {id::RangeMaxY, Variant::single(10)},        {id::RangeMaxX, Variant::single(10)},
        {id::RangeMinX, Variant::single(-10)},       {id::AxisYStep, Variant::dbl(1)},
        {id::AxisXStep, Variant::dbl(1)},            {id::AutoRange, Variant::boolean(true)},
        {id::AxisColor, Variant::color(0)},          {id::AxisVisible, Variant::boolean(true)},
        {id::AxisAuto, Variant::boolean(true)},      {id::Enabled, Variant::boolean(true)},
    };
    for (const auto& [member, value] : defaults) EXPECT_EQ(fresh.get(member), value) << std::hex << member;
    // A 16-bit integer written here reads back as a long holding the same value, including
    // out-of-list styles such as 4 and -1.
    for (int style : {4, -1}) {
        fresh.put(id::GraphStyle, Variant::integer(static_cast<std::int16_t>(style)));
        EXPECT_EQ(fresh.get(id::GraphStyle), Variant::lng(style));
    }
    fresh.put(id::AxisXStep, Variant::string("2"));  // a Variant is stored as given
    EXPECT_EQ(fresh.get(id::AxisXStep), Variant::string("2"));
}

// The first call passes an empty x array, so nothing is drawn.
TEST_F(GraphTest, AnEmptySeriesShowsOnlyTheBackground) {
    graph.call(id::SetData, {Variant::array({}, 1), series({1, 2})});
    EXPECT_TRUE(graph.handle->drawnItems().empty());
    // A one-element array with lower bound 0 has upper bound 0, and it is expected to draw nothing
    // as well.
    graph.call(id::SetData, {Variant::array({Variant::dbl(1)}, 0), series({1})});  // upper bound 0
    EXPECT_TRUE(graph.handle->drawnItems().empty());
}

TEST_F(GraphTest, AutoRangeFitsTheDataAndTheAxesMeetAtItsLowerLeftCorner) {
    std::vector<double> y;
    // Because 37 and 49 share no factor, (i * 37) % 49 takes each value from 0 to 48 exactly once,
    // so y covers 100 to 148.
    for (int i = 1; i <= 49; ++i) y.push_back(100 + (i * 37) % 49);  // 100 to 148
    setData(range(1, 49), y);
    EXPECT_EQ(graph.get(id::RangeMinX), Variant::single(1));
    EXPECT_EQ(graph.get(id::RangeMaxX), Variant::single(49));
    EXPECT_EQ(graph.get(id::RangeMinY), Variant::single(100));
    EXPECT_EQ(graph.get(id::RangeMaxY), Variant::single(148));
    auto axes = graph.items(DrawnItem::Line, "Pic_Graph");
    // The two axes are the solid lines that start at (1, 100), the lower-left corner of the fitted
    // range.
    auto meets = [](const DrawnItem& l) { return l.x1 == 1 && l.y1 == 100 && !l.dotted; };
    EXPECT_EQ(std::count_if(axes.begin(), axes.end(), meets), 2);
    // 49 points joined by 48 segments.
    EXPECT_EQ(seriesItems().size(), 48u);  // one polyline of 49 points
}

// 6000 twips wide, x from 1 to 49: the step is the margin width in data units
// rounded down to its first digit, 10 here; grid lines and ticks at 1, 11, ... 41.
TEST_F(GraphTest, AxisAutoComputesStepsAndNumbersTheTicks) {
    setData(range(1, 49), range(1, 49));
    EXPECT_EQ(graph.get(id::AxisXStep), Variant::single(10));
    std::vector<double> vertical;
    for (auto& l : gridLines())
        if (l.x1 == l.x2) vertical.push_back(l.x1);
    EXPECT_EQ(vertical, (std::vector<double>{1, 11, 21, 31, 41}));
    auto text = labels();
    for (const char* label : {"01.00", "11.00", "21.00", "31.00", "41.00"})
        EXPECT_NE(std::find(text.begin(), text.end(), label), text.end()) << label;
}

// With x limited to 10 to 20, the 11 points from 10 to 20 get bars. Each bar reaches a quarter of
// the one-unit gap on either side of its x and is cut at the range edges. So the bar at 10 spans
// 10 to 10.25, and the bar at 13 spans 12.75 to 13.25, rising from 0 to 13.
TEST_F(GraphTest, ManualRangeCutsTheBarsAtItsEdges) {
    manualRange(10, 20, 0, 60);
    graph.put(id::GraphStyle, Variant::lng(plavorin::gphStyleBars));
    setData(range(1, 49), range(1, 49));
    auto bars = seriesItems();
    ASSERT_EQ(bars.size(), 11u);
    EXPECT_DOUBLE_EQ(bars.front().x1, 10);
    EXPECT_DOUBLE_EQ(bars.front().x2, 10.25);
    EXPECT_DOUBLE_EQ(bars.back().x1, 19.75);
    EXPECT_DOUBLE_EQ(bars.back().x2, 20);
    EXPECT_DOUBLE_EQ(bars[3].x1, 12.75);
    EXPECT_DOUBLE_EQ(bars[3].x2, 13.25);
    EXPECT_DOUBLE_EQ(bars[3].y1, 0);  // from the bottom of the range
    EXPECT_DOUBLE_EQ(bars[3].y2, 13);
}

// Changing the style redraws the data already set. The dot and cross size is 0.25 here, a quarter
// of the one-unit gap between x = 3 and x = 4.
TEST_F(GraphTest, DrawsDotsAndCrossesAQuarterGapWide) {
    setData({1, 3, 4}, {5, 6, 7});
    graph.put(id::GraphStyle, Variant::lng(plavorin::gphStyleDots));
    auto dots = seriesItems();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[1].kind, DrawnItem::Circle);
    EXPECT_TRUE(dots[1].filled);
    EXPECT_DOUBLE_EQ(dots[1].x2, 0.25);
    graph.put(id::GraphStyle, Variant::lng(plavorin::gphStyleCross));
    // Each cross is two lines, so three points give six items. Item 2 is the first line of the
    // point (3, 6).
    auto cross = seriesItems();
    ASSERT_EQ(cross.size(), 6u);
    EXPECT_DOUBLE_EQ(cross[2].x1, 3 - 0.25);
    EXPECT_DOUBLE_EQ(cross[2].y1, 6 + 0.25);
    EXPECT_DOUBLE_EQ(cross[2].x2, 3 + 0.25);
    EXPECT_DOUBLE_EQ(cross[2].y2, 6 - 0.25);
}

// Style 4 draws grid lines but no series. Later, a range of 100 to 200 leaves every x from 1 to 49
// outside, while lines are still drawn.
TEST_F(GraphTest, OtherStylesAndPointsOutsideTheRangeDrawNoSeries) {
    setData(range(1, 49), range(1, 49));
    graph.put(id::GraphStyle, Variant::lng(4));
    EXPECT_TRUE(seriesItems().empty());
    EXPECT_FALSE(gridLines().empty());
    graph.put(id::GraphStyle, Variant::lng(0));
    manualRange(100, 200, 0, 10);
    EXPECT_TRUE(seriesItems().empty());
    EXPECT_FALSE(graph.items(DrawnItem::Line, "Pic_Graph").empty());
}

// With grid and axes hidden, every drawn item is one of the two segments joining the three points.
TEST_F(GraphTest, WithoutGridAndAxesOnlyTheSeriesIsDrawn) {
    graph.put(id::GridVisible, Variant::boolean(false));
    graph.put(id::AxisVisible, Variant::boolean(false));
    setData({1, 2, 3}, {3, 1, 2});
    EXPECT_EQ(graph.handle->drawnItems().size(), seriesItems().size());
    EXPECT_EQ(seriesItems().size(), 2u);
}

// Only 4 pairs are used, giving 3 segments and an x range ending at 4.
TEST_F(GraphTest, SetDataKeepsTheShorterArray) {
    setData(range(1, 10), range(1, 4));
    EXPECT_EQ(seriesItems().size(), 3u);
    EXPECT_EQ(graph.get(id::RangeMaxX), Variant::single(4));
}

// After Clear, any property write redraws. Cross style on three points gives six lines.
TEST_F(GraphTest, ClearErasesOnlyTheImageAndTheNextRedrawShowsTheSeries) {
    setData({1, 2, 3}, {1, 2, 3});
    graph.call(id::Clear);
    EXPECT_TRUE(graph.handle->drawnItems().empty());
    graph.put(id::GraphStyle, Variant::lng(plavorin::gphStyleCross));
    EXPECT_EQ(seriesItems().size(), 6u);
}

// Setting the same size again leaves the cleared image alone, while a new size redraws. A control
// without data draws nothing even when resized.
TEST_F(GraphTest, RedrawsOnAResizeToANewSizeOnly) {
    setData({1, 2, 3}, {1, 2, 3});
    graph.call(id::Clear);
    graph.handle->setGeometry(QRect(0, 0, 401, 301));
    EXPECT_TRUE(graph.handle->drawnItems().empty());
    graph.handle->setGeometry(QRect(0, 0, 300, 200));
    EXPECT_FALSE(seriesItems().empty());

    HostedControl empty(plavorin::kGraphProgId);
    empty.call(id::Clear);
    empty.handle->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_TRUE(empty.handle->drawnItems().empty());
}

// Writing Enabled neither redraws nor disables the hosting widget.
TEST_F(GraphTest, EnabledChangesNothingOnScreen) {
    setData({1, 2, 3}, {1, 2, 3});
    graph.call(id::Clear);
    graph.put(id::Enabled, Variant::boolean(false));
    EXPECT_TRUE(graph.handle->drawnItems().empty());
    EXPECT_TRUE(graph.handle->widget()->isEnabled());
}

// More than half the pixels are expected to show the green background. More than 100 red pixels
// are expected from the diagonal series.
TEST_F(GraphTest, PaintsTheSeriesInItsColourOverTheBackground) {
    graph.put(id::GraphBGColor, Variant::color(0x00FF00));  // green
    graph.put(id::GridVisible, Variant::boolean(false));
    graph.put(id::AxisVisible, Variant::boolean(false));
    setData({1, 2}, {1, 2});
    QWidget* surface = graph.handle->widget()->findChild<QWidget*>("Pic_Graph");
    ASSERT_NE(surface, nullptr);
    const QImage image = surface->grab().toImage();
    int red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c == QColor(255, 0, 0);
            green += c == QColor(0, 255, 0);
        }
    EXPECT_GT(red, 100);  // a diagonal across the range
    EXPECT_GT(green, image.width() * image.height() / 2);
}

// Every range and step a user can type draws in bounded time and size.
struct Extreme {
    const char* name;
    double minX, maxX, stepX;
};

// Lets test failures name the case instead of dumping its bytes.
void PrintTo(const Extreme& c, std::ostream* os) { *os << c.name; }

class GraphExtremes : public GraphTest, public ::testing::WithParamInterface<Extreme> {};

// For each style from 0 to 3, the data mixes infinities, NaN and 1e30 with the range edges.
// Toggling AutoRange and AxisAuto forces the ranges and steps to be recomputed. The item count
// must stay under 4000, and grab() forces a real paint.
TEST_P(GraphExtremes, NeverHangNorFail) {
    const Extreme e = GetParam();
    const double inf = std::numeric_limits<double>::infinity();
    graph.put(id::AxisAuto, Variant::boolean(false));
    graph.put(id::AxisXStep, Variant::dbl(e.stepX));
    graph.put(id::AxisYStep, Variant::dbl(e.stepX));
    for (int style = 0; style <= 3; ++style) {
        graph.put(id::GraphStyle, Variant::lng(style));
        manualRange(e.minX, e.maxX, e.minX, e.maxX);
        setData({-inf, e.minX, 0, 1, 1e30, e.maxX, NAN}, {1, e.minX, NAN, 2, -1e30, e.maxX, 3});
        graph.put(id::AutoRange, Variant::boolean(true));
        graph.put(id::AxisAuto, Variant::boolean(true));
        graph.put(id::AxisAuto, Variant::boolean(false));
        EXPECT_LT(graph.handle->drawnItems().size(), 4000u) << e.name;  // at most 500 lines an axis
        graph.handle->widget()->grab();
    }
}

const double kInf = std::numeric_limits<double>::infinity();
// Each case's name field becomes the name of its test instance.
INSTANTIATE_TEST_SUITE_P(
    Ranges, GraphExtremes,
    ::testing::Values(Extreme{"huge", -3e38, 3e38, 1}, Extreme{"equal", 5, 5, 1}, Extreme{"reversed", 10, -10, 1},
                      Extreme{"infinite", -kInf, kInf, 1}, Extreme{"nan", NAN, NAN, 1},
                      Extreme{"zeroStep", 0, 10, 0}, Extreme{"negativeStep", 0, 10, -1},
                      Extreme{"tinyStep", 0, 1e6, 1e-30}, Extreme{"nanStep", 0, 10, NAN},
                      Extreme{"bigStepSmallRange", 1e7, 1e7 + 1, 1e-3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphTest, EqualAndReversedLimitsAreHandled) {
    graph.put(id::GridVisible, Variant::boolean(false));
    graph.put(id::AxisVisible, Variant::boolean(false));
    // Both points are equal, so the x range is empty: RangeMinX stays 5 and a single segment is
    // drawn.
    setData({5, 5}, {3, 3});  // one value: an empty range, widened around it
    EXPECT_EQ(graph.get(id::RangeMinX), Variant::single(5));
    EXPECT_EQ(seriesItems().size(), 1u);
    // With minX above maxX, nothing is drawn over the background.
    manualRange(10, -10, -10, 10);  // reversed: the background only
    EXPECT_TRUE(graph.handle->drawnItems().empty());
}

TEST_F(GraphTest, SavesNoDefaultAndLoadsWhatWasStored) {
    // Only values that differ from their defaults are saved, so the fixture's GraphColor is the
    // only one.
    EXPECT_EQ(graph.handle->saveProperties().size(), 1u);  // GraphColor, set by the fixture
    host::PropertyBag bag;
    // Each write carries a value and its default. The lower-case name is expected to load as
    // GraphBGColor.
    bag.write("graphbgcolor", Variant::color(0x123456), Variant::color(0xFFFFFF));
    bag.write("GridVisible", Variant::string("pas un booléen"), Variant::boolean(true));
    HostedControl loaded(plavorin::kGraphProgId, &bag);
    EXPECT_EQ(loaded.get(id::GraphBGColor), Variant::color(0x123456));
    // An unreadable value is skipped, and the property keeps its default.
    EXPECT_EQ(loaded.get(id::GridVisible), Variant::boolean(true));  // unreadable: skipped
    EXPECT_EQ(loaded.get(id::GridColor), Variant::color(0x999999));
    EXPECT_EQ(loaded.get(id::AxisXStep), Variant::dbl(1));
}

TEST_F(GraphTest, WritesTellTheContainerAndAutoValuesAreSaved) {
    // The save before the write is expected to leave changedProperties holding only the later
    // AxisColor write.
    graph.handle->saveProperties();
    graph.put(id::AxisColor, Variant::color(0x0000FF));
    EXPECT_EQ(graph.handle->changedProperties(), std::vector<host::DispId>{id::AxisColor});
    // Range and step values computed by AutoRange and AxisAuto are saved like written ones.
    setData(range(1, 49), range(1, 49));
    const host::PropertyBag bag = graph.handle->saveProperties();
    EXPECT_EQ(bag.read("RangeMaxX", Variant()), Variant::single(49));
    EXPECT_EQ(bag.read("AxisXStep", Variant()), Variant::single(10));
}

TEST_F(GraphTest, AboutBoxShowsTheLibraryVersionAndCompany) {
    QString caption, version, company;
    // The single-shot timer runs inside the modal loop that ShowAboutBox opens. It reads the box
    // and then clicks OK, so the call returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        version = box->findChild<QLabel*>("lblVersion")->text();
        company = box->findChild<QLabel*>("lblCompany")->text();
        QTest::mouseClick(box->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    graph.call(id::ShowAboutBox);
    EXPECT_EQ(caption, "About MyApp");
    EXPECT_TRUE(version.startsWith("Version ")) << version.toStdString();
    // The version text is expected to hold three dot-separated parts.
    EXPECT_EQ(version.count('.'), 2);
    EXPECT_EQ(company, "Verbane");
}

}  // namespace
}  // namespace qv::test
