#pragma once
// Lists that a heading click sorts: every click sorts ascending by the clicked column
// (Qt's own header would flip the order on the next click), and the list stays sorted
// only until it is refilled, which shows the new rows in the order they were added.
// A column whose every cell is a number ("03", "100", "-2", "12.5") sorts by value,
// so 03, 06, 11, 100, 113 come in that order; any other column sorts by its texts.
// Rows that compare equal keep their order.
class QTreeWidget;

namespace qv::ui {

void sortOnHeaderClick(QTreeWidget* list);

}  // namespace qv::ui
