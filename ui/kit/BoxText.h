#pragma once
// The text of a box or a wait window as the screen shows it (core/screenText): French
// spacing kept, and a path kept whole where a line holds it. The unseen joiners that
// steer this layout never leave the label: what the user copies from it (Ctrl+C, the
// mouse's selection, the X primary selection), what a drag of its selection carries
// and what assistive technology reads of it is the text as written, a path that a
// terminal finds.
#include "core/pathLayout.h"

#include <QString>

#include <string>

class QFont;
class QFontMetrics;
class QLabel;
class QWidget;

namespace qv::ui::kit {

// The width in pixels of a UTF-8 text in `metrics`, for the core's layout of texts.
TextWidth widthIn(const QFontMetrics& metrics);

// `text` laid out for lines of `lineWidth` pixels in `font`.
QString boxText(const std::string& text, const QFont& font, int lineWidth);

// The widest line a message box on the screen of `box` gives its text: the box grows
// to it for a path that needs it, and wraps at it.
int boxLineWidth(const QWidget* box);

// What leaves `label` (showing a text made by boxText, or `whole` shortened) is the text
// as written; a selection of all of it gives `whole` when given. Called again when the
// label's text changes.
void copiesAsWritten(QLabel* label, const QString& whole = {});

}  // namespace qv::ui::kit
