/*
 * Builds the about box and animates its credits. The constructor measures every credit line in the
 * dialog's font, widens the frame, the OK button and the window by however much the widest line
 * overflows the design, and draws the same credits into both pictures. It then starts the timer.
 * Timer_Timer moves the leading picture and keeps the other one directly under it, so the text
 * scrolls without a gap. Each picture's top is kept in twips in topTwips_, and moveTo turns it
 * into a pixel position, so small steps are never lost to pixel rounding. done stops the timer
 * whatever way the box is closed.
 */
#include "ui/windows/frmAbout.h"

#include "core/appInfo.h"
#include "ui/kit/numberText.h"
#include "picture/PictureSurface.h"
#include "ui/windows/twips.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

using picture::PictureSurface;
using picture::twipsToPixels;

constexpr std::uint32_t kHeadingColour = 0x0000FF;     // RGB(255, 0, 0)
constexpr std::uint32_t kDisclaimerColour = 0xFF0000;  // RGB(0, 0, 255)
constexpr double kCreditPoints = 14;
constexpr int kWrapColumn = 40;
constexpr int kTickInterval = 40;  // milliseconds
constexpr int kTickStep = 30;      // twips

constexpr int kClientWidth = 5925, kClientHeight = 3420;
constexpr int kFrameLeft = 1680, kFrameTop = 60, kFrameWidth = 4155, kFrameHeight = 2835;
constexpr int kOkLeft = 4980, kOkTop = 3000, kOkWidth = 915, kOkHeight = 375;
// Room kept right of the widest credit line.
constexpr int kCreditMargin = 60;

// Strips only space characters from both ends; tabs and other whitespace stay.
QString trimBlanks(const QString& s) {
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == u' ') ++first;
    while (last > first && s.at(last - 1) == u' ') --last;
    return s.mid(first, last - first);
}

}  // namespace

// Trace: with 45 letters, a blank and "b", the scan finds the blank at index 45, so cut is 46. The
// first line keeps the 45 letters (the trailing blank is trimmed) and the second line is "b". A
// text with no blank at index 40 or later becomes a single line.
QStringList frmAbout::wrapDisclaimer(const QString& disclaimer) {
    QStringList lines;
    QString s = disclaimer;
    // A do-while always emits at least one line. An empty text takes the no-cut branch, adds one
    // empty line and clears s, which ends the loop.
    do {
        // The first blank at a 1-based position past the wrap column ends the line.
        qsizetype cut = -1;
        // The scan starts at index kWrapColumn, so a blank at index 39 or earlier never ends a
        // line.
        for (qsizetype i = kWrapColumn; i < s.size(); ++i)
            if (s.at(i) == u' ') {
                // The cut includes the blank itself; trimBlanks then removes it from the end of
                // this line and from the start of the rest.
                cut = i + 1;
                break;
            }
        if (cut < 0) {
            lines << trimBlanks(s);
            s.clear();
        } else {
            lines << trimBlanks(s.left(cut));
            s = trimBlanks(s.mid(cut));
        }
    } while (!s.isEmpty());
    return lines;
}

// The result is three heading lines, then the wrapped disclaimer as plain lines, then one empty
// plain line. That empty line is measured and printed like the others, so it adds a line of space
// between the end of one copy and the start of the next.
std::vector<frmAbout::CreditLine> frmAbout::creditLines() {
    const appInfo& info = curAppInfo();
    std::vector<CreditLine> lines = {
        {qtext(info.fullName), true},
        {"Auteur : " + qtext(info.author), true},
        {"Copyright © " + QString::number(info.copyright) + " " + qtext(info.company), true},
    };
    for (const QString& line : wrapDisclaimer(qtext(info.disclaimer))) lines.push_back({line, false});
    lines.push_back({QString(), false});
    return lines;
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setModal(true);
    setWindowTitle("A propos de " + qtext(curAppInfo().name));

    picLogo_ = new PictureSurface("picLogo", 0, this);
    picLogo_->setGeometry(picture::twipsRect(60, 540, 1500, 1920));
    drawLogo();

    frameInfo_ = place(new QFrame(this), "frameInfo", kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    QPalette white = frameInfo_->palette();
    white.setColor(QPalette::Window, Qt::white);  // the pictures' own background
    frameInfo_->setPalette(white);
    frameInfo_->setAutoFillBackground(true);
    for (int i = 0; i < 2; ++i) picInfo_[static_cast<std::size_t>(i)] = new PictureSurface("picInfo", i, frameInfo_);

    // The frame is as wide as the widest credit line and the pictures as tall as the
    // credits, so every line shows whole whatever the desktop's font; the box grows
    // to the right with the frame.
    const std::vector<CreditLine> lines = creditLines();
    // Only picInfo_[0] is used for measuring. Its font is set per line because headings are bold
    // italic and change both width and height.
    PictureSurface* measure = picInfo_[0];
    double widest = 0, tall = 0;
    for (const CreditLine& line : lines) {
        measure->setFont(font().family(), kCreditPoints, line.heading, line.heading);
        widest = std::max(widest, measure->textWidthTwips(line.text));
        tall += measure->textHeightTwips(line.text);
    }
    const QRect design = picture::twipsRect(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    // Example: if the widest line is 4300 twips, 4300 plus 60 is divided by twips per pixel and
    // rounded up. extraWidth is then the number of pixels beyond the design frame width, or 0 when
    // the text already fits.
    const int needed = static_cast<int>(std::ceil((widest + kCreditMargin) / picture::twipsPerPixel()));
    const int extraWidth = std::max(0, needed - design.width());  // pixels
    frameInfo_->setGeometry(design.adjusted(0, 0, extraWidth, 0));
    // The pictures are never shorter than the frame, so one picture always covers the whole frame
    // while it passes through.
    const int pictureHeight =
        std::max(frameInfo_->height(), static_cast<int>(std::ceil(tall / picture::twipsPerPixel())));
    for (PictureSurface* picture : picInfo_) {
        picture->setGeometry(0, 0, frameInfo_->width(), pictureHeight);
        drawCredits(picture, lines);
    }
    // The height is stored back in twips because every position the timer computes is in twips.
    heightTwips_ = static_cast<int>(std::lround(picInfo_[0]->height() * picture::twipsPerPixel()));

    CMD_OK_ = place(new QPushButton("OK", this), "CMD_OK", kOkLeft, kOkTop, kOkWidth, kOkHeight);
    // The button keeps its place relative to the right edge, which moves right by extraWidth.
    CMD_OK_->move(CMD_OK_->pos() + QPoint(extraWidth, 0));
    CMD_OK_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CMD_OK_->setDefault(true);
    connect(CMD_OK_, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(picture::twipsRect(0, 0, kClientWidth, kClientHeight).size() + QSize(extraWidth, 0));

    // The box opens empty: the first picture stands just below the frame.
    current_ = 0;
    // The leader starts with its top at the frame's bottom edge, so it is just out of view, and
    // the follower goes directly below it.
    moveTo(current_, static_cast<int>(std::lround(frameInfo_->height() * picture::twipsPerPixel())));
    moveTo(follower(), topTwips_[static_cast<std::size_t>(current_)] + heightTwips_);

    Timer_ = new QTimer(this);
    Timer_->setObjectName("Timer");
    Timer_->setInterval(kTickInterval);
    connect(Timer_, &QTimer::timeout, this, &frmAbout::Timer_Timer);
    Timer_->start();
}

// cls clears the picture first, so drawing again never prints over older text.
void frmAbout::drawCredits(PictureSurface* picture, const std::vector<CreditLine>& lines) {
    picture->cls();
    for (const CreditLine& line : lines) {
        picture->setForeColor(line.heading ? kHeadingColour : kDisclaimerColour);
        picture->setFont(font().family(), kCreditPoints, line.heading, line.heading);
        picture->print(line.text);
    }
}

// A few balls of the draw in the colours of the per-draw analysis.
void frmAbout::drawLogo() {
    picLogo_->setBackColor(0xC0FFFF);  // RGB(255, 255, 192)
    picLogo_->cls();
    const std::uint32_t colours[] = {0x00C0C0, 0x008000, 0x0000FF, 0xC08000, 0x00C0C0, 0x800080};
    const int numbers[] = {7, 13, 21, 34, 42, 49};
    picLogo_->setFont(font().family(), 10, true);
    for (int i = 0; i < 6; ++i) {
        // Centres 600 twips apart in two columns and three rows. Each ball has a 270-twip radius,
        // so neighbouring balls leave a 60-twip gap.
        const double cx = 450 + (i % 2) * 600, cy = 360 + (i / 2) * 600;
        picLogo_->circle(cx, cy, 270, colours[i], true);
        const QString text = twoDigits(numbers[i]);
        picLogo_->setForeColor(0xFFFFFF);
        // Subtracting half the text's width and height centres the number on its ball.
        picLogo_->setCurrentX(cx - picLogo_->textWidthTwips(text) / 2);
        picLogo_->setCurrentY(cy - picLogo_->textHeightTwips(text) / 2);
        picLogo_->print(text);
    }
}

void frmAbout::moveTo(int index, int topTwips) {
    topTwips_[static_cast<std::size_t>(index)] = topTwips;
    picInfo_[static_cast<std::size_t>(index)]->move(0, twipsToPixels(topTwips));
}

// Trace with a height of 2835: when the leader's top reaches -2835, its bottom is at 0, so the
// follower, whose top is at 0, takes the lead. The old leader is then moved to 2835, just under
// the new leader, ready to enter again.
void frmAbout::Timer_Timer() {
    moveTo(current_, topTwips_[static_cast<std::size_t>(current_)] - kTickStep);
    if (topTwips_[static_cast<std::size_t>(current_)] + heightTwips_ <= 0) current_ = follower();
    moveTo(follower(), topTwips_[static_cast<std::size_t>(current_)] + heightTwips_);
}

// OK, Escape and the close box all end here: the credits stop with the box.
void frmAbout::done(int result) {
    // The timer is stopped before the dialog ends, so no tick moves a picture after the box has
    // closed.
    Timer_->stop();
    QDialog::done(result);
}

}  // namespace qv::ui
