/*
 * Exposes a window of a source table model: source rows offset to offset + capacity - 1 appear as
 * rows 0 upward. setSource wires the source's signals. Resets are forwarded, data changes are
 * translated into page rows, and any change of structure or layout puts the page back at offset 0.
 * setPage moves or resizes the window, announcing only the rows added or removed at its end. Data,
 * flags and headers are fetched from the source on each call, so the page stores nothing but its
 * offset and capacity.
 */
#include "ui/models/RowPageModel.h"

#include <algorithm>

namespace qv::ui {

RowPageModel::RowPageModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowPageModel::setSource(QAbstractItemModel* source) {
    beginResetModel();
    // The old source's connections are cut first, so it can no longer reset or repaint this page.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    source_ = source;
    offset_ = 0;
    if (source) {
        auto* s = source;
        // The source's own reset is bracketed by this model's, so views never read the page while
        // the source is half reset.
        connections_ << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); })
                     << connect(s, &QAbstractItemModel::modelReset, this, [this] {
                            // The offset goes back to 0 because the old one may lie past the end
                            // of the reset source.
                            offset_ = 0;
                            endResetModel();
                        })
                     << connect(s, &QAbstractItemModel::dataChanged, this, &RowPageModel::sourceDataChanged)
                     << connect(s, &QAbstractItemModel::headerDataChanged, this, &RowPageModel::headerDataChanged);
        // Rows or columns moved in or out: the page starts again from the top.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                            &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connections_ << connect(s, signal, this, &RowPageModel::restartFromTop);
        // Moves carry a different signal signature from inserts and removals, so they need a list
        // of their own.
        for (auto signal : {&QAbstractItemModel::rowsMoved, &QAbstractItemModel::columnsMoved})
            connections_ << connect(s, signal, this, &RowPageModel::restartFromTop);
        connections_ << connect(s, &QAbstractItemModel::layoutChanged, this, &RowPageModel::restartFromTop)
                     << connect(s, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    endResetModel();
}

int RowPageModel::sourceRows() const { return source_ ? source_->rowCount() : 0; }

int RowPageModel::rowsFrom(int offset, int capacity) const {
    // These are the rows left after offset, held to [0, capacity]. With 100 source rows and
    // capacity 10, offset 95 gives 5 rows and offset 120 gives 0.
    return std::clamp(sourceRows() - offset, 0, std::max(0, capacity));
}

void RowPageModel::setPage(int offset, int rows) {
    // The offset is kept on an existing source row; with no source rows it becomes 0.
    offset = std::clamp(offset, 0, std::max(0, sourceRows() - 1));
    const int before = rowCount();
    const int after = rowsFrom(offset, rows);
    const bool moved = offset != offset_;
    // Rows are only removed from or appended to the end of the page. Each begin call comes before
    // the state changes and each end call after: going from capacity 10 to 6 removes rows 6 to 9.
    if (after < before) beginRemoveRows({}, after, before - 1);
    if (after > before) beginInsertRows({}, before, after - 1);
    offset_ = offset;
    capacity_ = rows;
    if (after < before) endRemoveRows();
    if (after > before) endInsertRows();
    // The rows kept show other grids now: one repaint of the page.
    if (moved && after > 0) emit dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

void RowPageModel::restartFromTop() {
    beginResetModel();
    offset_ = 0;
    endResetModel();
}

void RowPageModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles) {
    // Source rows are shifted by the offset and clipped to the page. On a 10-row page at offset
    // 20, a change of source rows 25 to 40 becomes rows 5 to 9.
    const int first = std::max(topLeft.row() - offset_, 0);
    const int last = std::min(bottomRight.row() - offset_, rowCount() - 1);
    // A change lying wholly above or below the page emits nothing.
    if (first > last) return;
    emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

int RowPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsFrom(offset_, capacity_);
}

int RowPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : source_->columnCount();
}

QVariant RowPageModel::data(const QModelIndex& index, int role) const {
    if (!source_ || !index.isValid()) return {};
    // Page row r reads source row offset + r.
    return source_->index(offset_ + index.row(), index.column()).data(role);
}

QVariant RowPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!source_ || orientation != Qt::Horizontal) return {};
    return source_->headerData(section, orientation, role);
}

Qt::ItemFlags RowPageModel::flags(const QModelIndex& index) const {
    if (!source_ || !index.isValid()) return Qt::NoItemFlags;
    return source_->flags(source_->index(offset_ + index.row(), index.column()));
}

}  // namespace qv::ui
