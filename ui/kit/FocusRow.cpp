#include "ui/kit/FocusRow.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv::ui {
namespace {

// The cells as the style paints them, without its focus mark, which would frame one
// cell alone.
class CellsWithoutFocusMark final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }

    // A logical pixel more above and below the text, where the frame runs, so that it
    // never covers the descenders of a row no taller than its text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
    }
};

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A see-through layer over the whole viewport, above the cells: it is painted after
// them wherever they are, so the frame is drawn in one piece, not a cell at a time
// (whose edges fall between device pixels at a fractional ratio and leave gaps).
class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QAbstractItemView* view) : QWidget(view->viewport()), view_(view) {
        setObjectName("focusFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(view->viewport()->rect());
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        const auto repaint = [this] { update(); };
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, repaint);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, repaint);
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: update(); break;
        case QEvent::Resize:
            if (watched == view_->viewport()) setGeometry(view_->viewport()->rect());
            break;
        default: break;
        }
        return false;
    }

    // The viewport moves its children with its pixels when it scrolls: the layer goes
    // back over the whole of it.
    void moveEvent(QMoveEvent*) override {
        if (pos() != QPoint(0, 0)) move(0, 0);
    }

    void paintEvent(QPaintEvent*) override {
        const QModelIndex current = view_->currentIndex();
        if (!view_->hasFocus() || !current.isValid()) return;
        QRect row;
        for (int column = 0; column < current.model()->columnCount(current.parent()); ++column) {
            const QRect cell = view_->visualRect(current.siblingAtColumn(column));
            if (!cell.isEmpty()) row |= cell;
        }
        if (row.isEmpty()) return;

        // The row's edges in the window's device pixels, where its cells' fill ends
        // (the window's pixels are rounded, not the widget's: a widget may stand
        // between two of them), and a frame one logical pixel thick inside them.
        const qreal ratio = devicePixelRatioF();
        const QPoint at = mapTo(window(), QPoint(0, 0));
        const auto deviceX = [&](int x) { return static_cast<int>(std::lround((x + at.x()) * ratio)); };
        const auto deviceY = [&](int y) { return static_cast<int>(std::lround((y + at.y()) * ratio)); };
        const int left = deviceX(row.left()), top = deviceY(row.top());
        const int right = deviceX(row.right() + 1), bottom = deviceY(row.bottom() + 1);
        const int thick = std::max(1, static_cast<int>(std::lround(ratio)));
        QPainter painter(this);
        // A selected row next to it would take in a frame of the highlight's colour.
        const auto selected = [&](int r) {
            const QModelIndex at = current.siblingAtRow(r);
            return at.isValid() && view_->selectionModel()->isSelected(at);
        };
        const int r = current.row();
        const QColor colour = frameColour(selected(r) || selected(r - 1) || selected(r + 1));
        // Device pixels back to this widget's coordinates: the painter's own scaling
        // rounds them to the same whole pixels.
        const auto fill = [&](int x, int y, int width, int height) {
            painter.fillRect(QRectF(x / ratio - at.x(), y / ratio - at.y(), width / ratio, height / ratio), colour);
        };
        fill(left, top, right - left, thick);
        fill(left, bottom - thick, right - left, thick);
        fill(left, top, thick, bottom - top);
        fill(right - thick, top, thick, bottom - top);
    }

private:
    // On a plain row between plain rows, the highlight's colour. On a selected one, or
    // beside one, the text colour (of the rows or of the selection) farthest from both
    // the highlight and the plain rows: a frame in the selected text's colour, white on
    // a light desktop, would melt into the plain rows, and one in the highlight's into
    // a selected row.
    QColor frameColour(bool nearSelection) const {
        const QPalette::ColorGroup group = view_->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        const QPalette& palette = view_->palette();
        const QColor highlight = palette.color(group, QPalette::Highlight);
        if (!nearSelection) return highlight;
        const QColor base = palette.color(group, QPalette::Base);
        const auto apart = [&](const QColor& c) { return std::min(distance(c, highlight), distance(c, base)); };
        const QColor text = palette.color(group, QPalette::Text);
        const QColor selectedText = palette.color(group, QPalette::HighlightedText);
        return apart(text) >= apart(selectedText) ? text : selectedText;
    }

    QAbstractItemView* view_;
};

}  // namespace

void outlineFocusRow(QAbstractItemView* view) {
    // A tree's own frame round the row is the style's: left out too.
    if (auto* tree = qobject_cast<QTreeView*>(view)) tree->setAllColumnsShowFocus(false);
    view->setItemDelegate(new CellsWithoutFocusMark(view));
    new FocusFrame(view);
}

}  // namespace qv::ui
