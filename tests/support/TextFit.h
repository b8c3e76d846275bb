#pragma once
// Finds the texts of a window that its widgets cannot show whole: a caption, label,
// button, tab, column heading, list item, box content or combo entry wider (or taller)
// than the room its widget gives it, a text the widget shows elided, a column or tab
// pushed out of sight, a tab strip whose tabs do not all fit, a text covered by a
// sibling, a named widget cut by an edge of a parent or lying partly over a named sibling.
// Only widgets shown within `window` are looked at, so a caller shows each tab and
// sub-tab in turn.
#include <QStringList>

class QWidget;

namespace qv::test {

// One line a text that does not fit: "<object path>: "<text>" needs N px, has M px".
QStringList clippedTexts(QWidget* window);

}  // namespace qv::test
