#include "ui/kit/FocusRowDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace qv::ui {

void FocusRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The style's own mark is left out: it would frame the first cell alone.
    QStyleOptionViewItem cell(option);
    cell.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, cell, index);

    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || !view->hasFocus() || !index.isValid() || view->currentIndex().row() != index.row()) return;
    // Each cell draws its part of one frame round the row: the top and bottom edges,
    // the left edge in the first column, the right edge in the last one. On a selected
    // row it takes the selected text's colour, so that it shows on the selection.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QRect r = option.rect;
    painter->save();
    painter->setPen(QPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight), 0));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == 0) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (index.column() == index.model()->columnCount(index.parent()) - 1) painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

}  // namespace qv::ui
