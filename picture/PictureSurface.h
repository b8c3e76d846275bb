#pragma once
// A picture surface for the controls: it keeps its image by itself (what is drawn
// stays until cleared, and is repainted from the image), drawn at the device pixels
// of the screen it is on (twice the detail on a screen of ratio 2; on a screen of
// another ratio it is drawn again from what it keeps of each drawing), offers a user coordinate
// system (left, top, width, height; a negative height for y upwards), solid and
// dotted lines, outlined rectangles, circles, text at a current position, and
// records every drawing it shows so a container can see what is on it.
#include "controlhost/Control.h"

#include <QImage>
#include <QPen>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qv::picture {

// The design screen's pixel (96 dpi) is 15 twips. A larger display scale enlarges
// the layout designed in those pixels: each length is first rounded to design pixels
// as the design face shows it, then scaled, so that the enlarged window is the design
// face's window grown, and nothing moves at the design face.
inline constexpr double kDesignTwipsPerPixel = 15.0;
// Twips in a pixel of the screen, for drawing in twips: fewer as the scale grows.
double twipsPerPixel();
// A length of design pixels at the display scale.
int scaledPixels(int designPixels);
// A length in twips, of `twipsPerDesignPixel` a design pixel (the dialogs' 15 by
// default), in pixels of the screen.
int twipsToPixels(double twips, double twipsPerDesignPixel = kDesignTwipsPerPixel);
// A rectangle given in twips, of `twipsPerDesignPixel` a design pixel (the dialogs'
// 15 by default); enlarged, its edges are scaled rather than its sizes, so that what
// meets in the design still meets and what ends at a window's edge still ends there.
QRect twipsRect(double left, double top, double width, double height,
                double twipsPerDesignPixel = kDesignTwipsPerPixel);
// Sizes `font` as a face designed at `points` on the design screen, as many times
// larger as the display scale says, whatever the font resolution.
void setDesignSize(QFont& font, double points);
QColor oleColor(std::uint32_t bgr);
// A pen one pixel of the widget wide, in whole device pixels at `ratio`: at a ratio of
// 1.25 every line is one device pixel, not one or two as it falls.
QPen pixelPen(const QColor& color, qreal ratio, Qt::PenStyle style = Qt::SolidLine);
// The device pixels a widget's rectangle `logical` covers in the device its painter
// draws on (the window's backing store, a grab's picture), `toDevice` being the
// painter's device transform: those whose centres lie inside it, the pixels Qt fills
// for it. Widgets that meet share their device pixels this way at any ratio, so what
// is placed by it beside a widget's pixels stays beside them, whatever the rounding.
QRect devicePixels(const QTransform& toDevice, const QRectF& logical);
// Whether `event` tells a widget that its window went to another screen or that its
// screen's pixel ratio changed: a picture kept in device pixels is then made again.
bool mayChangePixelRatio(const QEvent* event);

class PictureSurface : public QWidget {
    Q_OBJECT
public:
    PictureSurface(const QString& name, int index, QWidget* parent);
    int index() const { return index_; }

    void setBackColor(std::uint32_t bgr) { backColor_ = bgr; }
    std::uint32_t backColor() const { return backColor_; }
    void setForeColor(std::uint32_t bgr) { foreColor_ = bgr; }
    void setFont(const QString& family, double points, bool bold = false, bool italic = false);

    // Erases the image to the background colour and forgets what was drawn.
    void cls();

    // Coordinate system; the default is twips from the top left corner.
    void setScale(double left, double top, double width, double height);
    void setScaleTwips();
    double twipsWidth() const { return width() * twipsPerPixel(); }
    double twipsHeight() const { return height() * twipsPerPixel(); }
    // Size of one twip in the current units of each axis (signed as the axis).
    double xUnitsPerTwip() const;
    double yUnitsPerTwip() const;

    // Text size in the current units, and in twips.
    double textWidth(const QString& text) const { return textWidthTwips(text) * std::abs(xUnitsPerTwip()); }
    double textHeight(const QString& text) const { return textHeightTwips(text) * std::abs(yUnitsPerTwip()); }
    double textWidthTwips(const QString& text) const;
    double textHeightTwips(const QString& text) const;

    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    // Prints the text in the fore colour with its top left corner at the current
    // position; the position then moves to the start of the next line.
    void print(const QString& text);

    void line(double x1, double y1, double x2, double y2, std::uint32_t color, bool dotted = false);
    void rectangle(double x1, double y1, double x2, double y2, std::uint32_t color, bool dotted = false);
    // Radius in horizontal units; filled with the colour when `filled`.
    void circle(double cx, double cy, double radius, std::uint32_t color, bool filled);

    const std::vector<host::DrawnItem>& items() const { return items_; }
    // The picture in device pixels: the widget's size times its device-pixel ratio,
    // rounded up, so that it covers the device pixels the widget covers in part too.
    const QImage& image() { ensureImage(); return image_; }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;  // a new pixel ratio draws the picture again
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // One drawing as it went on the image, in the widget's pixels, with the part of
    // the image that showed it then: enough to draw the picture again at another
    // device-pixel ratio.
    struct Stroke {
        enum Kind { Fill, Text, Line, Ellipse } kind = Fill;
        QRect shown{};
        QColor color{};
        QPointF a{}, b{};  // a line's ends; the text's baseline start; an ellipse's centre and radii
        bool dotted = false;
        bool filled = false;
        QString text{};
        QFont font{};
    };
    QPointF toPixels(double x, double y) const;
    bool mappable();
    void ensureImage();
    void draw(Stroke stroke);
    void paint(QPainter& painter, const Stroke& stroke) const;
    QRectF clipOf(const Stroke& stroke) const;
    void record(host::DrawnItem item);
    QFont font_;
    QImage image_;
    QSize shownSize_;  // the widget's size the image was made for
    std::vector<Stroke> strokes_;
    std::vector<host::DrawnItem> items_;
    std::uint32_t backColor_ = 0xFFFFFF;
    std::uint32_t foreColor_ = 0;
    double left_ = 0, top_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
    bool twipScale_ = true;
    double currentX_ = 0, currentY_ = 0;
    int index_;
    bool pressed_ = false;
};

}  // namespace qv::picture
