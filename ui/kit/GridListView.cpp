#include "ui/kit/GridListView.h"

#include <QHeaderView>

namespace qv::ui {

GridListView::GridListView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
}

void GridListView::setColumnWidths(int numberColumn, int gridColumn) {
    numberColumn_ = numberColumn;
    gridColumn_ = gridColumn;
    applyColumnWidths();
}

void GridListView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    applyColumnWidths();
}

void GridListView::applyColumnWidths() {
    if (gridColumn_ <= 0) return;
    horizontalHeader()->setMinimumSectionSize(std::min(numberColumn_, gridColumn_) / 2);
    horizontalHeader()->setDefaultSectionSize(gridColumn_);
    if (!model()) return;
    horizontalHeader()->resizeSection(0, numberColumn_);
    for (int c = 1; c < model()->columnCount(); ++c) horizontalHeader()->resizeSection(c, gridColumn_);
}

int GridListView::selectedRow() const {
    if (!selectionModel()) return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = 0;
    for (const QModelIndex& r : rows)
        if (first == 0 || r.row() + 1 < first) first = r.row() + 1;
    return first;
}

}  // namespace qv::ui
