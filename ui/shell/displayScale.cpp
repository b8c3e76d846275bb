#include "ui/shell/displayScale.h"

#include "controlhost/DisplayScale.h"
#include "picture/PictureSurface.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace qv::ui {
namespace {

// The design face's metrics, in pixels: the average advance of the 52 letters and
// the line height of DejaVu Sans 9 points at 96 dpi.
constexpr double kDesignAverageWidth = 7.405048;
constexpr double kDesignLineHeight = 13.96875;
// A face within 2% of the design's is taken as the design face: a hinting that rounds
// a little otherwise would move every window by a pixel.
constexpr double kSameFace = 1.02;

}  // namespace

double displayScaleOf(const QFont& font) {
    const QFontMetricsF metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double width = metrics.horizontalAdvance(letters) / letters.size() / kDesignAverageWidth;
    const double height = metrics.height() / kDesignLineHeight;
    const double scale = std::max(width, height);
    return scale < kSameFace ? 1.0 : scale;
}

void takeDisplayScale() { host::setDisplayScale(displayScaleOf(QApplication::font())); }

QFont designFace(QFont font, double points) {
    picture::setDesignSize(font, points);
    return font;
}

}  // namespace qv::ui
