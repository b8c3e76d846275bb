// The display scale: the application font measured against the design face, and the
// twips and faces of the windows enlarged by it.
#include "controlhost/DisplayScale.h"
#include "picture/PictureSurface.h"
#include "support/ScaleScope.h"
#include "ui/kit/Toolbar.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/shell/displayScale.h"
#include "ui/shell/twips.h"
#include "ui/windows/frmGridParam.h"
#include "ui/windows/frmNbrSelector.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace qv::ui {
namespace {

using test::ScaleScope;

struct FaceCase {
    const char* family;
    int pixels;
    double lowest, highest;  // the factor expected
};

// Sizes in pixels, so that the cases hold at any font resolution.
TEST(DisplayScaleTest, MeasuresTheFontAgainstTheDesignFace) {
    const FaceCase cases[] = {
        {"DejaVu Sans", 12, 1.0, 1.0},    // the design face: exactly 1
        {"DejaVu Sans", 10, 1.0, 1.0},    // a smaller face leaves the design sizes
        {"DejaVu Sans", 15, 1.24, 1.26},  // 11.25 points at 96 dpi
        {"DejaVu Sans", 18, 1.49, 1.51},  // 13.5 points
        {"Cantarell", 15, 1.25, 1.35},    // 11 points: its taller lines set the factor
    };
    for (const FaceCase& c : cases) {
        QFont font(c.family);
        font.setPixelSize(c.pixels);
        ASSERT_EQ(QFontInfo(font).family(), c.family);
        const double scale = displayScaleOf(font);
        EXPECT_GE(scale, c.lowest) << c.family << " " << c.pixels;
        EXPECT_LE(scale, c.highest) << c.family << " " << c.pixels;
    }
}

TEST(DisplayScaleTest, EnlargesTwipsFacesAndWindowsByTheFactor) {
    const QFont base("DejaVu Sans");
    QSize designSize;
    {
        const ScaleScope unchanged(1.0);
        designSize = frmGridParam().size();
        EXPECT_EQ(tw(1200), 100);
        EXPECT_EQ(picture::twipsRect(150, 300, 1500, 3000), QRect(10, 20, 100, 200));
        EXPECT_EQ(QFontInfo(designFace(base, 8.25)).pixelSize(), 11);  // 8.25 points at 96 dpi
    }
    const ScaleScope larger(1.5);
    EXPECT_EQ(tw(1200), 150);
    EXPECT_EQ(picture::twipsRect(150, 300, 1500, 3000), QRect(15, 30, 150, 300));
    // Edges rounded: a box that ends where the next one starts still does.
    EXPECT_EQ(twRect(1680, 240, 795, 315).right() + 1, twRect(2475, 240, 240, 315).left());
    EXPECT_EQ(QFontInfo(designFace(base, 8)).pixelSize(), 16);  // 8 points are 10.67 pixels at the design face
    EXPECT_EQ(frmGridParam().size(), designSize * 1.5);
}

// One rule at every factor and font resolution: the design face's pixels as drawn at
// 96 dpi (8 points: 11 pixels) times the factor, rounded down. A face given in points
// would grow with the font resolution while the layout does not (CTest runs this at
// 144 dpi too), and one taken from the unrounded 10.67 pixels would be a pixel smaller
// just past a factor of 1 than at 1.
TEST(DisplayScaleTest, FacesAreTheDesignsPixelsTimesTheFactor) {
    const QFont base("DejaVu Sans");
    const struct {
        double scale;
        int pixels;
    } cases[] = {{0.9, 9}, {1.0, 11}, {1.02, 11}, {1.03, 11}, {1.1, 12}, {1.25, 13}, {1.5, 16}, {1.75, 19}};
    for (const auto& c : cases) {
        const ScaleScope scope(c.scale);
        EXPECT_EQ(QFontInfo(designFace(base, 8)).pixelSize(), c.pixels) << c.scale;
    }
}

// The largest factor at which the main window (724 x 630 at the design face) and its
// frame fit the screen's available area, below 1 where the screen is smaller.
TEST(DisplayScaleTest, TheMainWindowFitsTheScreensAvailableArea) {
    const struct {
        QSize room;
        double lowest, highest;
    } cases[] = {
        {{1920, 1080}, 1.64, 1.66},  // its height sets the bound
        {{1366, 728}, 1.09, 1.10},   // a laptop with a 40-pixel panel
        {{1093, 614}, 0.91, 0.92},   // the laptop at 125 % scaling: below the design
        {{2560, 1000}, 1.52, 1.53},
    };
    for (const auto& c : cases) {
        const double fit = screenFitOf(c.room);
        EXPECT_GE(fit, c.lowest) << c.room.width() << " x " << c.room.height();
        EXPECT_LE(fit, c.highest) << c.room.width() << " x " << c.room.height();
        const ScaleScope scope(fit);
        EXPECT_LE(tw(kMainWindowWidth) + 8, c.room.width());
        EXPECT_LE(tw(kMainWindowHeight) + 40, c.room.height());
    }
}

// Lowered to the screen's factor, the desktop's face is made smaller until it asks for
// no more than that factor, so that its texts fit the smaller windows.
TEST(DisplayScaleTest, AFaceIsMadeSmallerToTheFactorTheScreenAllows) {
    const struct {
        const char* family;
        double points, scale;
    } cases[] = {{"DejaVu Sans", 9, 0.9}, {"DejaVu Sans", 13.5, 1.1}, {"Cantarell", 11, 1.09}, {"Cantarell", 11, 1.5}};
    for (const auto& c : cases) {
        QFont font(c.family);
        font.setPointSizeF(c.points);
        const QFont within = fontWithinScale(font, c.scale);
        EXPECT_LE(within.pointSizeF(), c.points);
        EXPECT_LE(displayScaleOf(within), std::max(1.0, c.scale)) << c.family << " " << c.points;
        // As little smaller as the quarter points allow.
        QFont larger = within;
        larger.setPointSizeF(within.pointSizeF() + 0.25);
        if (within.pointSizeF() < c.points) EXPECT_GT(displayScaleOf(larger), c.scale) << c.family;
    }
}

// Icons grow with the captions beside them, drawn at their size, not enlarged.
TEST(DisplayScaleTest, IconsFollowTheFactor) {
    const ScaleScope larger(1.75);
    const std::unique_ptr<QToolBar> toolbar(makeToolbar(nullptr, "tBar", {{"Ajouter", "Ajouter", "add"}}, {}));
    EXPECT_EQ(toolbar->iconSize(), QSize(42, 42));
    EXPECT_EQ(ToolbarImages::icon("add").pixmap(QSize(42, 42)).size(), QSize(42, 42));
    frmNbrSelector selector;
    for (auto* button : selector.findChildren<QToolButton*>()) EXPECT_EQ(button->iconSize(), QSize(28, 28));
}

}  // namespace
}  // namespace qv::ui
