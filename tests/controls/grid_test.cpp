// The number grid control, driven through the host layer by its member identifiers.
#include "numbergrid/GridIds.h"
#include "tests/controls/ControlFixture.h"
#include "picture/PictureSurface.h"
#include "tests/support/ScaleScope.h"

#include <QApplication>
#include <QTest>

namespace qv::test {
namespace {

namespace id = dresmulet::dispid;
using host::DrawnItem;
using host::Variant;

class GridTest : public ::testing::Test {
protected:
    GridTest() : grid(dresmulet::kGridProgId) {
        grid.handle->onEvent(id::Click, [this](auto) { ++clicks; });
    }
    void select(int n) { grid.call(id::SelectNumber, {Variant::integer(static_cast<std::int16_t>(n))}); }
    void selComp(int n) { grid.call(id::SelComp, {Variant::integer(static_cast<std::int16_t>(n))}); }
    void setMax(int m) { grid.put(id::MaxSelected, Variant::integer(static_cast<std::int16_t>(m))); }
    int count() { return static_cast<int>(grid.call(id::ListCount).asNumber()); }
    int list(int i) { return static_cast<int>(grid.call(id::List, {Variant::integer(static_cast<std::int16_t>(i))}).asNumber()); }
    std::vector<int> numbers() {
        std::vector<int> out;
        for (int i = 1; i <= count(); ++i) out.push_back(list(i));
        return out;
    }
    QWidget* cell(int n) {
        for (auto* w : grid.handle->widget()->findChildren<QWidget*>("PIC_Nbr"))
            if (w->property("index").toInt() == n) return w;
        return nullptr;
    }
    bool crossed(int n) { return grid.items(DrawnItem::Line, "PIC_Nbr", n).size() == 2; }
    bool circled(int n) { return grid.items(DrawnItem::Circle, "PIC_Nbr", n).size() == 1; }

    HostedControl grid;
    int clicks = 0;
};

TEST_F(GridTest, StartsEmptyEnabledAndRefusingEverySelection) {
    EXPECT_EQ(grid.get(id::MaxSelected), Variant::integer(0));
    EXPECT_EQ(grid.get(id::Enabled), Variant::boolean(true));
    EXPECT_EQ(grid.call(id::ListCount), Variant::integer(0));
    select(5);
    QTest::mouseClick(cell(6), Qt::LeftButton);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(GridTest, RefusesSilentlyBeyondMaxSelectedAndUnselectsWithClick) {
    setMax(7);
    for (int n : {3, 9, 14, 22, 31, 40, 49}) select(n);
    ASSERT_EQ(clicks, 7);
    select(1);
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(clicks, 7);
    EXPECT_FALSE(crossed(1));
    select(22);
    EXPECT_EQ(clicks, 8);
    EXPECT_EQ(numbers(), (std::vector<int>{3, 9, 14, 31, 40, 49}));
    EXPECT_FALSE(crossed(22));
}

TEST_F(GridTest, LoweringMaxSelectedKeepsTheSelection) {
    setMax(5);
    for (int n : {1, 2, 3, 4}) select(n);
    setMax(2);
    EXPECT_EQ(count(), 4);
    select(5);
    EXPECT_EQ(count(), 4);
    for (int n : {1, 2, 3}) select(n);
    select(5);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 5}));
}

TEST_F(GridTest, KeepsTheSelectionOrderWhenANumberIsUnselected) {
    setMax(49);
    for (int n : {12, 5, 40}) select(n);
    select(5);
    EXPECT_EQ(list(1), 12);
    EXPECT_EQ(list(2), 40);
    EXPECT_EQ(list(3), -1);
    EXPECT_EQ(list(0), -1);
    EXPECT_EQ(list(-3), -1);
    EXPECT_EQ(count(), 2);
}

TEST_F(GridTest, IgnoresNumbersOutOfRange) {
    setMax(49);
    for (int n : {0, 50, -1, 32767}) {
        select(n);
        selComp(n);
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(clicks, 0);
    selComp(0);  // leaves the circle flag clear
    select(8);
    EXPECT_TRUE(crossed(8));
}

TEST_F(GridTest, SelCompDrawsACircleAndTheNextSelectionACross) {
    setMax(49);
    selComp(7);
    select(8);
    EXPECT_TRUE(circled(7));
    EXPECT_FALSE(crossed(7));
    const double w = 0.75 * 5265 / 5, h = 0.75 * 5910 / 10;  // the default size
    const auto circle = grid.items(DrawnItem::Circle, "PIC_Nbr", 7)[0];
    EXPECT_DOUBLE_EQ(circle.x1, w / 2);
    EXPECT_DOUBLE_EQ(circle.y1, h / 2);
    EXPECT_DOUBLE_EQ(circle.x2, 0.85 * w / 2);
    EXPECT_TRUE(crossed(8));
    EXPECT_FALSE(circled(8));
    selComp(7);  // on a selected number: unselects it
    EXPECT_EQ(numbers(), (std::vector<int>{8}));
    EXPECT_FALSE(circled(7));
    setMax(1);
    selComp(9);  // refused: the flag is still cleared
    setMax(49);
    select(10);
    EXPECT_TRUE(crossed(10));
}

TEST_F(GridTest, ClearRaisesOneClickPerNumber) {
    setMax(49);
    for (int n : {30, 5, 17}) select(n);
    clicks = 0;
    grid.call(id::Clear);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(count(), 0);
    for (int n : {30, 5, 17}) EXPECT_FALSE(crossed(n));
}

TEST_F(GridTest, DisabledGridIgnoresEverythingButAnswers) {
    setMax(49);
    select(4);
    grid.put(id::Enabled, Variant::boolean(false));
    clicks = 0;
    select(5);
    selComp(6);
    grid.call(id::Clear);
    QTest::mouseClick(cell(7), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{4}));
    // The control's own switch, not the widget's.
    EXPECT_TRUE(grid.handle->widget()->isEnabled());
    EXPECT_EQ(grid.get(id::Enabled), Variant::boolean(false));
}

TEST_F(GridTest, AUserClickTogglesTheCell) {
    setMax(49);
    QTest::mouseClick(cell(33), Qt::LeftButton);
    EXPECT_EQ(numbers(), (std::vector<int>{33}));
    EXPECT_TRUE(crossed(33));
    QTest::mouseClick(cell(33), Qt::LeftButton);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, LaysOutCellsFramesLabelsAndMarksByTheFormulas) {
    setMax(49);
    select(27);
    grid.handle->setGeometry(QRect(0, 0, 400, 500));  // 6000 x 7500 twips
    const double W = 6000, H = 7500, w = 0.75 * W / 5, h = 0.75 * H / 10;
    const double gx = (W - 5 * w) / 6, gy = (H - 10 * h) / 11, fw = w + gx / 2, fh = h + gy / 2;
    for (int n : {1, 9, 10, 27, 49}) {
        const int t = n / 10, u = n % 10;
        const double left = gx + (w + gx) * t, top = gy + (h + gy) * u;
        EXPECT_EQ(cell(n)->geometry(), picture::twipsRect(left, top, w, h)) << n;
        auto frame = grid.items(DrawnItem::Rectangle, "SHP_Nbr", n);
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_DOUBLE_EQ(frame[0].x1, left - gx / 4);
        EXPECT_DOUBLE_EQ(frame[0].y1, top - gy / 4);
        EXPECT_DOUBLE_EQ(frame[0].x2 - frame[0].x1, fw);
        EXPECT_DOUBLE_EQ(frame[0].y2 - frame[0].y1, fh);
        auto label = grid.items(DrawnItem::Text, "PIC_Nbr", n);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0].text, QString::asprintf("%02d", n).toStdString());
        EXPECT_EQ(label[0].color, 0x0000FFu);  // red
        EXPECT_GT(label[0].x1, 0);
        EXPECT_LT(label[0].x1, fw / 2);
    }
    EXPECT_EQ(cell(0)->isVisibleTo(grid.handle->widget()), false);
    auto outer = grid.items(DrawnItem::Rectangle, "SHP_Nbr", 0);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].x2, W);
    EXPECT_EQ(outer[0].y2, H);
    auto cross = grid.items(DrawnItem::Line, "PIC_Nbr", 27);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_DOUBLE_EQ(cross[0].x2, w);
    EXPECT_DOUBLE_EQ(cross[0].y2, h);
    EXPECT_DOUBLE_EQ(cross[1].x1, w);
    EXPECT_DOUBLE_EQ(cross[1].y2, h);
}

// At a larger display scale (a larger desktop font) the grid is laid out in the same
// twips, each of them fewer pixels: its cells grow with the scale and its numbers,
// drawn in a face grown as much, take the same room in them.
TEST(GridDisplayScaleTest, GrowsWithTheScaleAndKeepsItsTwips) {
    struct Drawn {
        QRect cell;
        std::vector<DrawnItem> frames, labels;
    };
    auto drawnAt = [](double scale) {
        const ScaleScope scope(scale);  // handed to the library as the control is made
        HostedControl grid(dresmulet::kGridProgId);
        grid.put(id::MaxSelected, Variant::integer(49));
        grid.handle->setGeometry(QRect(0, 0, static_cast<int>(400 * scale), static_cast<int>(500 * scale)));
        QWidget* cell = nullptr;
        for (auto* w : grid.handle->widget()->findChildren<QWidget*>("PIC_Nbr"))
            if (w->property("index").toInt() == 27) cell = w;
        return Drawn{cell->geometry(), grid.items(DrawnItem::Rectangle, "SHP_Nbr"), grid.items(DrawnItem::Text, "PIC_Nbr")};
    };
    const Drawn design = drawnAt(1), larger = drawnAt(1.5);
    const int grown[] = {larger.cell.left(), larger.cell.top(), larger.cell.width(), larger.cell.height()};
    const int designed[] = {design.cell.left(), design.cell.top(), design.cell.width(), design.cell.height()};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(grown[i], 1.5 * designed[i], 1) << i;  // each rounded to pixels
    ASSERT_EQ(larger.frames.size(), design.frames.size());
    for (std::size_t i = 0; i < design.frames.size(); ++i) {
        EXPECT_DOUBLE_EQ(larger.frames[i].x2, design.frames[i].x2);
        EXPECT_DOUBLE_EQ(larger.frames[i].y2, design.frames[i].y2);
    }
    // Each number is centred in its cell by its width in twips.
    ASSERT_EQ(larger.labels.size(), design.labels.size());
    for (std::size_t i = 0; i < design.labels.size(); ++i) {
        EXPECT_NEAR(larger.labels[i].x1, design.labels[i].x1, 30) << design.labels[i].text;
        EXPECT_NEAR(larger.labels[i].y1, design.labels[i].y1, 30) << design.labels[i].text;
    }
}

// Each cell is placed in design pixels and then enlarged, each frame drawn at the exact
// scale: at every scale, and at the sizes the windows give the grid, every frame's four
// sides show beside its cell (a cell reaching a pixel too far hides a side).
TEST(GridDisplayScaleTest, EveryFrameShowsWholeAroundItsCell) {
    const double scales[] = {0.911, 1, 1.156, 1.167, 1.25, 1.29, 1.5, 1.65};
    const QSize designSizes[] = {{175, 420}, {351, 394}, {250, 300}};
    for (const double scale : scales) {
        for (const QSize design : designSizes) {
            const ScaleScope scope(scale);
            HostedControl grid(dresmulet::kGridProgId);
            grid.handle->setGeometry(QRect(QPoint(0, 0), design * scale));
            const QImage image = grid.handle->widget()->grab().toImage();
            auto grayBetween = [&](QPoint from, QPoint to) {
                const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
                for (QPoint p = from;; p += step) {
                    if (image.rect().contains(p) && qGray(image.pixel(p)) == 128) return true;
                    if (p == to) return false;
                }
            };
            // The frames stand a quarter of the gap between cells (a 96th of the grid's
            // width) outside them; a side is looked for a little further.
            const int margin = grid.handle->widget()->width() / 96 + 3;
            for (auto* cell : grid.handle->widget()->findChildren<QWidget*>("PIC_Nbr")) {
                if (cell->property("index").toInt() == 0) continue;  // the corner has no cell
                const QRect r = cell->geometry();
                const QPoint mid = r.center();
                const bool sides[] = {grayBetween({r.left() - 1, mid.y()}, {r.left() - margin, mid.y()}),
                                      grayBetween({r.right() + 1, mid.y()}, {r.right() + margin, mid.y()}),
                                      grayBetween({mid.x(), r.top() - 1}, {mid.x(), r.top() - margin}),
                                      grayBetween({mid.x(), r.bottom() + 1}, {mid.x(), r.bottom() + margin})};
                for (int side = 0; side < 4; ++side)
                    EXPECT_TRUE(sides[side]) << "scale " << scale << ", grid " << design.width() << " x "
                                             << design.height() << ", cell " << cell->property("index").toInt()
                                             << ", side " << side;
            }
        }
    }
}

TEST_F(GridTest, ResizingRedrawsCrossesOnEverySelectedNumber) {
    setMax(49);
    select(3);
    selComp(21);
    select(44);
    grid.handle->setGeometry(QRect(0, 0, 300, 420));
    for (int n : {3, 21, 44}) {
        EXPECT_TRUE(crossed(n)) << n;
        EXPECT_FALSE(circled(n)) << n;
    }
    EXPECT_EQ(numbers(), (std::vector<int>{3, 21, 44}));
    const double w = 0.75 * 300 * 15 / 5;
    EXPECT_DOUBLE_EQ(grid.items(DrawnItem::Line, "PIC_Nbr", 44)[0].x2, w);
}

// Pixels of the rendered control: a cross darkens the cell's centre, a circle leaves
// it and darkens its rim (the circle is wider than the cell is high); the circle set before the window is first shown stays.
TEST_F(GridTest, TheCircleOfAComplementaryNumberSurvivesTheFirstShow) {
    QWidget window;
    grid.handle->widget()->setParent(&window);
    grid.handle->setGeometry(QRect(0, 0, 351, 394));
    setMax(49);
    select(12);
    selComp(25);
    window.resize(400, 450);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(circled(25));
    const QImage image = grid.handle->widget()->grab().toImage();
    auto darkAt = [&](int n, double fx, double fy) {
        const QRect r = cell(n)->geometry();
        // The grab is in device pixels: twice as many of them on a screen of ratio 2.
        const QPoint logical(r.left() + static_cast<int>(fx * r.width()), r.top() + static_cast<int>(fy * r.height()));
        const QPoint p = logical * image.devicePixelRatio();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(image.pixel(p + QPoint(dx, dy))) < 60) return true;
        return false;
    };
    EXPECT_TRUE(darkAt(12, 0.5, 0.5));
    EXPECT_FALSE(darkAt(25, 0.5, 0.5));
    EXPECT_TRUE(darkAt(25, 0.5 - 0.85 / 2, 0.5));  // left of the circle
    EXPECT_FALSE(darkAt(30, 0.5, 0.5));
    grid.handle->widget()->setParent(nullptr);
}

TEST_F(GridTest, PersistsOnlyMaxSelectedAndTellsTheContainerOfChanges) {
    EXPECT_EQ(grid.handle->saveProperties().size(), 0u);
    setMax(7);
    grid.put(id::Enabled, Variant::boolean(false));
    EXPECT_EQ(grid.handle->changedProperties(), (std::vector<host::DispId>{id::MaxSelected, id::Enabled}));
    const host::PropertyBag bag = grid.handle->saveProperties();
    EXPECT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag.read("maxselected", Variant::integer(0)), Variant::integer(7));
    EXPECT_FALSE(grid.handle->dirty());

    HostedControl restored(dresmulet::kGridProgId, &bag);
    EXPECT_EQ(restored.get(id::MaxSelected), Variant::integer(7));
    EXPECT_EQ(restored.get(id::Enabled), Variant::boolean(true));
}

}  // namespace
}  // namespace qv::test
