// The display scale: the application font measured against the design face, and the
// twips and faces of the windows enlarged by it.
#include "controlhost/DisplayScale.h"
#include "picture/PictureSurface.h"
#include "support/ScaleScope.h"
#include "ui/shell/displayScale.h"
#include "ui/shell/twips.h"
#include "ui/windows/frmGridParam.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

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
        EXPECT_EQ(designFace(base, 8.25).pointSizeF(), 8.25);
    }
    const ScaleScope larger(1.5);
    EXPECT_EQ(tw(1200), 150);
    EXPECT_EQ(picture::twipsRect(150, 300, 1500, 3000), QRect(15, 30, 150, 300));
    // Edges rounded: a box that ends where the next one starts still does.
    EXPECT_EQ(twRect(1680, 240, 795, 315).right() + 1, twRect(2475, 240, 240, 315).left());
    EXPECT_EQ(QFontInfo(designFace(base, 8)).pixelSize(), 16);  // 8 points are 10.67 pixels at the design face
    EXPECT_EQ(frmGridParam().size(), designSize * 1.5);
}

}  // namespace
}  // namespace qv::ui
