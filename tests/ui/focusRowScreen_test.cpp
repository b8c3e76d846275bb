// The focus frame of a list of rows as the screen shows it, read from its window's
// backing store: on screens of pixel ratio 1 and fractional ones, the row that has the
// focus has a frame whole on its four sides, apart in colour from what fills the row
// and from the rows around it, on a selected row as on a plain one, and on a plain one
// below a selected row. For a grid list and for the winning dates' list. The screens
// are those of support/scaledScreens.json (the CTest test focusRowScreenPixels);
// elsewhere the cases without a screen skip.
#include "core/draws/dbCombs.h"
#include "games/gameFixtures.h"
#include "games/gameResult.h"
#include "ui/kit/GridListView.h"
#include "ui/windows/frmWinDate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace qv::test {
namespace {

enum class List { GridList, WinningDates };

// The focus row selected, plain, or plain just below a selected row.
enum class Row { Selected, Plain, BelowSelected };

struct FrameCase {
    double ratio;
    List list;
    Row row;
};

const char* nameOf(Row row) {
    return row == Row::Selected ? "selected" : row == Row::Plain ? "plain" : "belowSelected";
}

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << (c.list == List::GridList ? "grid list" : "winning dates") << " at ratio " << c.ratio << ", "
        << nameOf(c.row) << " row";
}

QScreen* screenOfRatio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

// A window holding the list, and the table whose rows it paints.
struct ShownList {
    std::unique_ptr<QWidget> window;
    QAbstractItemView* view = nullptr;
};

ShownList gridList() {
    ShownList shown{std::make_unique<QWidget>(), nullptr};
    auto* model = new QStandardItemModel(12, 7, shown.window.get());
    for (int r = 0; r < 12; ++r) {
        model->setItem(r, 0, new QStandardItem(QString("%1)").arg(r + 1)));
        for (int c = 1; c < 7; ++c) model->setItem(r, c, new QStandardItem(QString::number(r + 7 * c)));
    }
    auto* list = new ui::GridListView(shown.window.get());
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setColumnWidths(50, 27);
    list->setModel(model);
    list->setGeometry(10, 10, 320, 220);
    shown.window->resize(340, 240);
    shown.view = list->findChild<QTableView*>("page");
    return shown;
}

ShownList winningDates() {
    std::vector<gameWin> wins;
    for (int k = 1; k <= drawDB().Count(); ++k) wins.push_back({k, 1'500});
    auto dialog = std::make_unique<ui::frmWinDate>(11, wins);
    QAbstractItemView* view = dialog->findChild<QTreeWidget*>("lvwWinDate");
    return {std::move(dialog), view};
}

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

class FocusRowScreenTest : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override {
        drawDB().clear();
        for (int k = 0; k < 8; ++k)
            drawDB().Add(39000 + k, 1, draw({1, 2, 3, 4, 5, static_cast<std::int16_t>(6 + k)}, 40), false);
    }
    void TearDown() override { drawDB().clear(); }
};

TEST_P(FocusRowScreenTest, TheFocusRowHasAWholeFrameApartFromItsFill) {
    const FrameCase& c = GetParam();
    QScreen* screen = screenOfRatio(c.ratio);
    if (!screen) GTEST_SKIP() << "no screen of ratio " << c.ratio;
    ShownList shown = c.list == List::GridList ? gridList() : winningDates();
    QWidget* window = shown.window.get();
    QAbstractItemView* view = shown.view;
    window->setScreen(screen);
    window->move(screen->availableGeometry().topLeft() + QPoint(20, 20));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(window->devicePixelRatioF(), c.ratio);

    // Each row clicked in turn (where the rows fall between device pixels differs from
    // one to the next); a plain row is then taken out of the selection with Ctrl, the
    // focus staying on it. Below a selected row: the row above clicked, the row added
    // with Ctrl, then taken away.
    const bool selected = c.row == Row::Selected;
    for (int focused = 1; focused <= 6; ++focused) {
        SCOPED_TRACE(focused);
        const auto onRow = [&](int r) { return view->visualRect(view->model()->index(r, 1)).center(); };
        if (c.row == Row::BelowSelected) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow(focused - 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, onRow(focused));
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow(focused));
        }
        if (!selected) QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, onRow(focused));
        const QModelIndex current = view->currentIndex();
        ASSERT_TRUE(view->hasFocus());
        ASSERT_EQ(current.row(), focused);
        ASSERT_EQ(view->selectionModel()->isSelected(current), selected);
        QTest::qWait(20);
        QApplication::processEvents();

        QPaintDevice* store = window->backingStore()->paintDevice();
        ASSERT_EQ(store->devType(), QInternal::Image);
        const QImage image = *static_cast<QImage*>(store);
        // The row's cells in the window, in device pixels (their last ones excluded).
        QRect row;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            row |= view->visualRect(current.siblingAtColumn(column));
        row.translate(view->viewport()->mapTo(window, QPoint(0, 0)));
        const auto device = [&](int logical) { return static_cast<int>(std::lround(logical * c.ratio)); };
        const int left = device(row.left()), top = device(row.top());
        const int right = device(row.right() + 1), bottom = device(row.bottom() + 1);
        // Going in from the rows around (above and below, from a device pixel outside the
        // row; beside it, where the list's own border lies, from its edge), the first pixel
        // apart from them is the frame's, never the row's fill: the frame runs along the
        // row's very edge. It is looked for as deep as a logical pixel and a device pixel.
        const int depth = std::max(1, device(1)) + 2;
        const QPalette::ColorGroup group = QPalette::Active;
        const QRgb base = view->palette().color(group, QPalette::Base).rgb();
        const QRgb highlight = view->palette().color(group, QPalette::Highlight).rgb();
        const QRgb fill = selected ? highlight : base;
        const auto framedFrom = [&](QPoint p, QPoint step) {
            // Above the row, the selected row's fill where there is one.
            const QRgb around = c.row == Row::BelowSelected && step.y() > 0 ? highlight : base;
            for (int i = 0; i < depth; ++i, p += step) {
                const QRgb pixel = image.pixel(p);
                if (distance(pixel, around) <= 60) continue;
                return distance(pixel, fill) > 60;
            }
            return false;
        };
        int topGaps = 0, bottomGaps = 0, leftGaps = 0, rightGaps = 0;
        for (int x = left; x < right; ++x) {
            topGaps += !framedFrom({x, top - 1}, {0, 1});
            bottomGaps += !framedFrom({x, bottom}, {0, -1});
        }
        for (int y = top; y < bottom; ++y) {
            leftGaps += !framedFrom({left, y}, {1, 0});
            rightGaps += !framedFrom({right - 1, y}, {-1, 0});
        }
        EXPECT_EQ(topGaps, 0) << "of " << right - left << " pixels along the top";
        EXPECT_EQ(bottomGaps, 0) << "of " << right - left << " pixels along the bottom";
        EXPECT_EQ(leftGaps, 0) << "of " << bottom - top << " pixels down the left side";
        EXPECT_EQ(rightGaps, 0) << "of " << bottom - top << " pixels down the right side";
    }
}

std::vector<FrameCase> frameCases() {
    std::vector<FrameCase> cases;
    for (double ratio : {1.0, 1.25, 1.5, 1.75})
        for (List list : {List::GridList, List::WinningDates})
            for (Row row : {Row::Selected, Row::Plain, Row::BelowSelected})
                if (row != Row::BelowSelected || list == List::GridList) cases.push_back({ratio, list, row});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScreenRatios, FocusRowScreenTest, ::testing::ValuesIn(frameCases()), [](const auto& info) {
    const FrameCase& c = info.param;
    return std::string(c.list == List::GridList ? "GridList" : "WinningDates") + "_ratio" +
           std::to_string(static_cast<int>(std::lround(c.ratio * 100))) + "_" + nameOf(c.row);
});

}  // namespace
}  // namespace qv::test
