#pragma once
// The list view of a list of grids (a GridListModel): a report of rows "k)" and six
// numbers, one row selected at a time. Rows have one height and the view keeps no
// item per row, so a list of millions of grids scrolls like a short one.
#include <QTableView>

namespace qv::ui {

class GridListView final : public QTableView {
    Q_OBJECT
public:
    explicit GridListView(QWidget* parent = nullptr);

    // Column "N°" and the six number columns, in pixels.
    void setColumnWidths(int numberColumn, int gridColumn);
    // 1-based position of the selected row; 0 when no row is selected.
    int selectedRow() const;
};

}  // namespace qv::ui
