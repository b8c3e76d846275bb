#pragma once
// The row that has the keyboard focus in a list of rows, framed whole while the list
// has the focus. The styles mark the focus on one cell at most, and some (Fusion) only
// after a Tab: a key moving the focus without selecting (Ctrl with an arrow) would
// leave it unseen, and the user could not tell the row Ctrl+Space takes or the next
// Shift move starts from. Every list of rows shows its focus so.
class QAbstractItemView;

namespace qv::ui {

// Frames the current row of `view` while the view has the focus, in place of the
// style's mark: one frame round the row's cells, drawn over them once, on whole device
// pixels at any pixel ratio, so that it has no break at the columns' edges. On a
// selected row it takes a colour apart from the highlight and from the rows around, so
// that it is seen on the selection too. Call it once the view's model is set: it
// follows that model's selection.
void outlineFocusRow(QAbstractItemView* view);

}  // namespace qv::ui
