#include "ui/kit/RowTick.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace qv::ui {
namespace {

// Before the view takes Space or Select, makes the current row's tick cell the current
// cell, so that the key ticks it as it does when that cell was clicked.
class TickCellOnSpace final : public QObject {
public:
    TickCellOnSpace(QAbstractItemView* view, int tickColumn) : QObject(view), view_(view), tickColumn_(tickColumn) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const QModelIndex current = view_->currentIndex();
            if ((key == Qt::Key_Space || key == Qt::Key_Select) && current.isValid() && current.column() != tickColumn_)
                view_->selectionModel()->setCurrentIndex(current.siblingAtColumn(tickColumn_),
                                                         QItemSelectionModel::NoUpdate);
        }
        return false;
    }

private:
    QAbstractItemView* view_;
    int tickColumn_;
};

}  // namespace

void tickRowOnSpace(QAbstractItemView* view, int tickColumn) { new TickCellOnSpace(view, tickColumn); }

}  // namespace qv::ui
