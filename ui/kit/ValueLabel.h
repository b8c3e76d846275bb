#pragma once
// The display label most tabs and dialogs share: single border, centred text, bold
// 8.25-point "MS Sans Serif" (or the window's face) on light yellow (another
// background for the complementary number or a total).
#include <QColor>

class QLabel;
class QString;
class QWidget;

namespace qv::ui {

inline const QColor kValueYellow(255, 255, 192);
inline const QColor kValueLightGreen(192, 255, 192);
inline const QColor kValueGreen(128, 255, 128);

QLabel* makeValueLabel(QWidget* parent, const char* name, const QColor& background = kValueYellow,
                       bool bold = true);
// Widens a value label, when it is narrower, to show `widest` (the longest value it
// will show) with a blank's room on each side, so that no value touches its lines.
void widenForValue(QLabel* label, const QString& widest);

}  // namespace qv::ui
