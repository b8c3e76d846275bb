#pragma once
// Finds the texts of a window that its widgets cannot show whole: a caption, label,
// button, tab, column heading, list item, box content or combo entry wider (or taller)
// than the room its widget gives it, a text the widget shows elided, a column or tab
// pushed out of sight, a tab strip whose tabs do not all fit, a text covered by a
// sibling, a named widget cut by an edge of a parent or lying partly over a named sibling.
// Only widgets shown within `window` are looked at, so a caller shows each tab and
// sub-tab in turn.
#include <QStringList>

class QLabel;
class QWidget;

namespace qv::test {

// One line a text that does not fit: "<object path>: "<text>" needs N px, has M px".
QStringList clippedTexts(QWidget* window);

// The line breaks French setting forbids in the wrapped text of `label`, laid out as the
// label lays it out at every width from a dozen characters to a hundred (so at any
// font size and any window width): a line that starts with ":", ";", "?", "!" or "»",
// or ends with "«", the leading "/" of a path, or a hyphen of a path or of a name
// within « », or a path broken though the line could hold it whole. One line per break
// found: "<width> px: ...<end of line>|<next line>...".
QStringList forbiddenLineBreaks(const QLabel* label);

}  // namespace qv::test
