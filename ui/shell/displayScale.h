#pragma once
// The windows were laid out, and their own faces chosen, at the design face: DejaVu
// Sans 9 points on a 96-dpi screen. A larger desktop font (a larger face, another
// family, a higher font resolution) enlarges them all by one factor, the way dialog
// units follow a dialog's font: the application font's average character width and
// line height against the design face's, the larger of the two. At the design face,
// or a smaller one, the factor is 1 and nothing moves.
//
// No window may open larger than the screen's available area: where the factor the
// font asks for would make the main window (the largest) too large, the factor is
// lowered until it fits, below 1 on a screen smaller than the design, and the
// application font is made as much smaller, so that every text stays whole.
#include <QSize>

class QFont;

namespace qv::ui {

// Measures the application's font and fits the factor to the primary screen's
// available area; called once at start-up, before any window is made.
void takeDisplayScale();
// The factor measured for a font (1 at the design face, never less).
double displayScaleOf(const QFont& font);
// The largest factor at which the main window, with its frame, fits `room`.
double screenFitOf(QSize room);
// `font` made smaller, as little as needed, until it asks for no more than `scale`.
QFont fontWithinScale(QFont font, double scale);

// A copy of `font` at a size designed as `points` at the design face.
QFont designFace(QFont font, double points);

}  // namespace qv::ui
