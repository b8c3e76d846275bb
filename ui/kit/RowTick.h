#pragma once
// Lists of rows with a tick box in one column: Space (or the Select key) ticks the
// focused row's box whichever of its cells was clicked. The view gives the key to its
// current cell, which a click sets to the cell clicked, while the selection and the
// focus frame take the whole row: a cell without a box would take the key for a
// selection only, and the row framed would stay as it was.
class QAbstractItemView;

namespace qv::ui {

// Call it once the view's model is set.
void tickRowOnSpace(QAbstractItemView* view, int tickColumn = 0);

}  // namespace qv::ui
