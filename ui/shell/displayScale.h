#pragma once
// The windows were laid out, and their own faces chosen, at the design face: DejaVu
// Sans 9 points on a 96-dpi screen. A larger desktop font (a larger face, another
// family, a higher font resolution) enlarges them all by one factor, the way dialog
// units follow a dialog's font: the application font's average character width and
// line height against the design face's, the larger of the two. At the design face,
// or a smaller one, the factor is exactly 1 and nothing moves.
class QFont;

namespace qv::ui {

// Measures the application's font; called once at start-up, before any window is made.
void takeDisplayScale();
// The factor measured for a font (1 at the design face, never less).
double displayScaleOf(const QFont& font);

// A copy of `font` at a size designed as `points` at the design face.
QFont designFace(QFont font, double points);

}  // namespace qv::ui
