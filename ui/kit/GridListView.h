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

    // Column "N°" and the six number columns, in pixels; kept for every model set later.
    void setColumnWidths(int numberColumn, int gridColumn);
    void setModel(QAbstractItemModel* model) override;
    // 1-based position of the selected row; 0 when no row is selected.
    int selectedRow() const;

private:
    void applyColumnWidths();

    int numberColumn_ = 0;
    int gridColumn_ = 0;
};

}  // namespace qv::ui
