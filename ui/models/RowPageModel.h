#pragma once
// One page of a long table model: `rows` source rows from `offset`, numbered from 0,
// with every column, the source's data and its column headers. A view over the page
// keeps per-row state (its header sections, its selection) for the rows on screen
// only, however long the source is. Any change of the source's rows or columns resets
// the page to the top; a change of data on the page is passed on.
#include <QAbstractTableModel>
#include <QPointer>

namespace qv::ui {

class RowPageModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowPageModel(QObject* parent = nullptr);

    void setSource(QAbstractItemModel* source);
    QAbstractItemModel* source() const { return source_; }
    // Rows of the source, 0 without one.
    int sourceRows() const;

    // Shows up to `rows` source rows from `offset` (kept within the source).
    void setPage(int offset, int rows);
    int offset() const { return offset_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void restartFromTop();
    int rowsFrom(int offset, int capacity) const;

    QPointer<QAbstractItemModel> source_;
    QList<QMetaObject::Connection> connections_;
    int offset_ = 0;
    int capacity_ = 0;
};

}  // namespace qv::ui
