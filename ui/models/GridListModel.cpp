/*
 * Presents a borrowed vector of grids as a seven-column table: a "k)" label, then the six numbers
 * in the style chosen at construction. Every cell is read from the vector when asked, through
 * grid(), which checks the row.
 */
#include "ui/models/GridListModel.h"

#include "ui/kit/numberText.h"

#include <limits>

namespace qv::ui {

GridListModel::GridListModel(Numbers style, QObject* parent) : QAbstractTableModel(parent), style_(style) {}

void GridListModel::show(const std::vector<gameComb>& grids) {
    beginResetModel();
    grids_ = &grids;
    // A view addresses rows with an int: a longer list shows its first 2^31 - 1 grids.
    shown_ = static_cast<int>(std::min<std::size_t>(grids.size(), std::numeric_limits<int>::max()));
    endResetModel();
}

void GridListModel::clear() {
    beginResetModel();
    grids_ = nullptr;
    shown_ = 0;
    endResetModel();
}

const gameComb* GridListModel::grid(int row) const {
    // Both shown_ and the vector's current size are checked. A vector that shrank after show()
    // then yields nullptr, and data() an empty cell.
    if (!grids_ || row < 0 || row >= shown_ || static_cast<std::size_t>(row) >= grids_->size()) return nullptr;
    return &(*grids_)[static_cast<std::size_t>(row)];
}

QString GridListModel::rowLabel(int row) { return QString::number(row) + ")"; }

int GridListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int GridListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant GridListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const gameComb* g = grid(index.row());
    if (!g) return {};
    // The label is 1-based: row 0 shows "1)".
    if (index.column() == 0) return rowLabel(index.row() + 1);
    // Columns 1 to 6 read numbers()[0] to numbers()[5].
    const std::int16_t n = g->numbers()[static_cast<std::size_t>(index.column() - 1)];
    return style_ == Numbers::TwoDigits ? twoDigits(n) : plainNumber(n);
}

QVariant GridListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // The "N°" heading keeps the view's default alignment; only the number headings are centred.
    if (role == Qt::TextAlignmentRole && section > 0) return QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    return section == 0 ? QString("N°") : QString::number(section);
}

}  // namespace qv::ui
