#include "ui/shell/displayScale.h"

#include "controlhost/DisplayScale.h"
#include "picture/PictureSurface.h"
#include "ui/shell/twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

// The design face's metrics, in pixels: the average advance of the 52 letters and
// the line height of DejaVu Sans 9 points at 96 dpi.
constexpr double kDesignAverageWidth = 7.405048;
constexpr double kDesignLineHeight = 13.96875;
// A face within 2% of the design's is taken as the design face: a hinting that rounds
// a little otherwise would move every window by a pixel.
constexpr double kSameFace = 1.02;
// Room left for the window's frame and title bar, which the window system draws at
// its own size and which are not known before the window is shown.
constexpr int kFrameWidth = 8, kFrameHeight = 40;

// The font's size against the design face's: the larger of its letters' width ratio
// and its line height ratio.
double ratioOf(const QFont& font) {
    const QFontMetricsF metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double width = metrics.horizontalAdvance(letters) / letters.size() / kDesignAverageWidth;
    const double height = metrics.height() / kDesignLineHeight;
    return std::max(width, height);
}

}  // namespace

double displayScaleOf(const QFont& font) {
    const double scale = ratioOf(font);
    return scale < kSameFace ? 1.0 : scale;
}

double screenFitOf(QSize room) {
    // The window's design size; at a factor its size is this times the factor, rounded.
    const double width = std::round(kMainWindowWidth / kMainWindowTwipsPerPixel);
    const double height = std::round(kMainWindowHeight / kMainWindowTwipsPerPixel);
    return std::min((room.width() - kFrameWidth) / width, (room.height() - kFrameHeight) / height);
}

QFont fontWithinScale(QFont font, double scale) {
    // Quarter points (or single pixels for a face given in pixels) down from its size.
    while (ratioOf(font) > scale) {
        if (font.pointSizeF() > 1) {
            font.setPointSizeF(font.pointSizeF() - 0.25);
        } else if (font.pixelSize() > 1) {
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            break;
        }
    }
    return font;
}

void takeDisplayScale() {
    double scale = displayScaleOf(QApplication::font());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double fit = screenFitOf(screen->availableGeometry().size());
        if (fit < scale) {
            scale = fit;
            QApplication::setFont(fontWithinScale(QApplication::font(), scale));
        }
    }
    host::setDisplayScale(scale);
}

QFont designFace(QFont font, double points) {
    picture::setDesignSize(font, points);
    return font;
}

}  // namespace qv::ui
