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
    horizontalHeader()->setDefaultSectionSize(gridColumn);
    horizontalHeader()->setMinimumSectionSize(std::min(numberColumn, gridColumn) / 2);
    horizontalHeader()->resizeSection(0, numberColumn);
    for (int c = 1; model() && c < model()->columnCount(); ++c) horizontalHeader()->resizeSection(c, gridColumn);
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
