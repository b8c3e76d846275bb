#pragma once
// Lists that a heading click sorts: every click sorts ascending by the texts of the
// clicked column (Qt's own header would flip the order on the next click), and the
// list stays sorted only until it is refilled, which shows the new rows in the order
// they were added.
class QTreeWidget;

namespace qv::ui {

void sortByTextOnHeaderClick(QTreeWidget* list);

}  // namespace qv::ui
