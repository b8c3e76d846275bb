#pragma once
// Paints the cells of a row-selecting table as the style does, and outlines the whole
// row that has the keyboard focus while the table has it. The styles mark the focus
// on one cell at most, and some (Fusion) only after a Tab: a key moving the focus
// without selecting (Ctrl with an arrow) would leave it unseen, and the user could
// not tell the row Ctrl+Space takes or the next Shift move starts from.
#include <QStyledItemDelegate>

namespace qv::ui {

class FocusRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace qv::ui
