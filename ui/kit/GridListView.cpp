#include "ui/kit/GridListView.h"

#include "ui/kit/FocusRow.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/numberText.h"
#include "ui/models/GridListModel.h"
#include "ui/models/RowPageModel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace qv::ui {

GridListView::GridListView(QWidget* parent)
    : QFrame(parent), page_(new QTableView(this)), pageModel_(new RowPageModel(this)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(page_);

    page_->setObjectName("page");
    page_->setFrameShape(QFrame::NoFrame);
    page_->setModel(pageModel_);
    page_->setSelectionBehavior(QAbstractItemView::SelectRows);
    page_->setSelectionMode(QAbstractItemView::SingleSelection);
    page_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page_->setTabKeyNavigation(false);  // Tab leaves the list
    // The page never scrolls up or down itself, nor to the current cell's column.
    page_->setAutoScroll(false);
    page_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_->setShowGrid(false);
    page_->setWordWrap(false);
    page_->setCornerButtonEnabled(false);
    page_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    page_->verticalHeader()->hide();
    page_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    page_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    page_->horizontalHeader()->setStretchLastSection(false);
    page_->horizontalHeader()->setSectionsMovable(false);
    page_->horizontalHeader()->setHighlightSections(false);
    page_->installEventFilter(this);
    page_->viewport()->installEventFilter(this);
    outlineFocusRow(page_);

    scrollBar_->setObjectName("rows");
    scrollBar_->setSingleStep(1);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, &GridListView::showFrom);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page_, 0, 0);
    layout->addWidget(scrollBar_, 0, 1);

    // The list refilled or cleared: no selection, its top shown. Not told by
    // selectionChanged: the model's watchers have its reset, and it may come while
    // the model's owner is being destroyed.
    connect(pageModel_, &QAbstractItemModel::modelReset, this, [this] {
        current_ = anchor_ = -1;
        selected_.clear();
        kept_.clear();
        applyColumnWidths();
        fitPage();
    });
    // What the page selects by itself (a typed letter finds a row) is the selection:
    // the rows highlighted are always those the commands read. Rows moved by a page
    // change are not a choice; nor is the page's current cell alone (set when it takes
    // the focus). The page selects rows of its own only, each one alone: rows selected
    // elsewhere in the list are no longer.
    connect(page_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (paging_) return;
        const QModelIndexList rows = page_->selectionModel()->selectedRows();
        // The page shows it already: only the view's own record follows.
        changing([&] {
            selected_.clear();
            for (const QModelIndex& row : rows) selected_.add(topRow() + row.row(), topRow() + row.row());
            if (!rows.isEmpty()) {
                setAnchor(selected_.first());
                current_ = selected_.first();
            }
            return true;
        });
    });
}

void GridListView::setColumnWidths(int numberColumn, int gridColumn) {
    numberColumn_ = numberColumn;
    gridColumn_ = std::max(gridColumn, numbersWidth());
    applyColumnWidths();
}

int GridListView::numbersWidth() const {
    // Every number on two digits ("07" is as wide as "7" and more; a face's digits may
    // differ in width). What a caller gives can be less: the room left once "N°" has
    // taken its eight digits shrinks with the face, the cells' margins do not, so a face
    // with narrow digits, made smaller still where the factor was lowered for the
    // screen, would show its numbers elided.
    int width = 0;
    for (int n = 0; n <= 99; ++n) width = std::max(width, columnWidthForText(page_, twoDigits(n)));
    return width;
}

int GridListView::setColumnWidthsWithin(int numberColumn, int gridColumn, int room) {
    // The widest row number of eight digits: a face's digits may differ in width, so
    // each digit repeated, and each leading the zeros.
    int number = numberColumn;
    for (int digit = 1; digit <= 9; ++digit)
        for (int row : {digit * 11'111'111, digit * 10'000'000})
            number = std::max(number, columnWidthForText(page_, GridListModel::rowLabel(row)));
    setColumnWidths(number, std::min(gridColumn, (room - number) / 6));
    return std::max(room, numberColumn_ + 6 * gridColumn_);
}

void GridListView::setModel(QAbstractItemModel* model) {
    if (model == pageModel_->source()) return;
    pageModel_->setSource(model);
}

QAbstractItemModel* GridListView::model() const { return pageModel_->source(); }

void GridListView::setSelectionMode(QAbstractItemView::SelectionMode mode) {
    extended_ = mode == QAbstractItemView::ExtendedSelection;
}

QWidget* GridListView::viewport() const { return page_->viewport(); }

void GridListView::applyColumnWidths() {
    if (gridColumn_ <= 0) return;
    QHeaderView* header = page_->horizontalHeader();
    header->setMinimumSectionSize(std::min(numberColumn_, gridColumn_) / 2);
    header->setDefaultSectionSize(gridColumn_);
    if (pageModel_->columnCount() == 0) return;
    header->resizeSection(0, numberColumn_);
    for (int c = 1; c < pageModel_->columnCount(); ++c) header->resizeSection(c, gridColumn_);
}

int GridListView::rowCount() const { return pageModel_->sourceRows(); }

int GridListView::rowHeight() const { return std::max(1, page_->verticalHeader()->defaultSectionSize()); }

int GridListView::topRow() const { return pageModel_->offset(); }

void GridListView::fitPage() {
    const int height = page_->viewport()->height();
    wholeRows_ = std::max(1, height / rowHeight());
    pageRows_ = std::max(1, (height + rowHeight() - 1) / rowHeight());  // the last one may be cut
    const int last = std::max(0, rowCount() - wholeRows_);
    {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, last);
        scrollBar_->setPageStep(wholeRows_);
    }
    scrollBar_->setVisible(last > 0);
    showFrom(std::min(topRow(), last));
}

void GridListView::showFrom(int offset) {
    offset = std::clamp(offset, 0, scrollBar_->maximum());
    const QScopedValueRollback paging(paging_, true);
    pageModel_->setPage(offset, pageRows_);
    if (scrollBar_->value() != offset) {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setValue(offset);
    }
    showSelection();
}

void GridListView::showSelection() {
    const QScopedValueRollback paging(paging_, true);
    QItemSelectionModel* selection = page_->selectionModel();
    const int top = topRow();
    const int rows = pageModel_->rowCount();
    const int columns = pageModel_->columnCount();
    QItemSelection onPage;
    if (rows > 0 && columns > 0)
        for (const auto& [first, last] : selected_.within(top, top + rows - 1))
            onPage.select(pageModel_->index(first - top, 0), pageModel_->index(last - top, columns - 1));
    selection->select(onPage, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int pageRow = current_ - top;
    if (current_ >= 0 && pageRow >= 0 && pageRow < rows)
        selection->setCurrentIndex(pageModel_->index(pageRow, 0), QItemSelectionModel::NoUpdate);
    else if (selection->currentIndex().isValid())
        selection->clearCurrentIndex();
}

void GridListView::scrollTo(int row) {
    if (row < 0 || row >= rowCount()) return;
    if (row < topRow()) showFrom(row);
    else if (row >= topRow() + wholeRows_) showFrom(row - wholeRows_ + 1);
}

void GridListView::setTopRow(int row) { showFrom(row); }

void GridListView::makeCurrent(int row) {
    current_ = row;
    scrollTo(row);
    showSelection();
}

void GridListView::setAnchor(int row) {
    anchor_ = row;
    kept_ = selected_;
}

void GridListView::select(int row) {
    selected_.assign(row, row);
    setAnchor(row);
    makeCurrent(row);
}

void GridListView::toggle(int row) {
    selected_.toggle(row);
    setAnchor(row);
    makeCurrent(row);
}

void GridListView::extendTo(int row, bool keepOthers) {
    if (anchor_ < 0) setAnchor(current_ >= 0 ? current_ : row);
    selected_ = keepOthers ? kept_ : RowRanges();
    selected_.add(anchor_, row);
    makeCurrent(row);
}

void GridListView::selectRow(int row) {
    changing([&] {
        if (row >= 0 && row < rowCount()) select(row);
        return true;
    });
}

bool GridListView::changing(const std::function<bool()>& change) {
    const RowRanges before = selected_;
    const bool result = change();
    if (selected_ != before) emit selectionChanged();
    return result;
}

int GridListView::selectedRow() const {
    const int first = selected_.first();
    return first >= 0 && first < rowCount() ? first + 1 : 0;
}

QRect GridListView::rowRect(int row) const {
    const int pageRow = row - topRow();
    if (row < 0 || pageRow < 0 || pageRow >= pageModel_->rowCount()) return {};
    return QRect(0, page_->rowViewportPosition(pageRow), page_->viewport()->width(), rowHeight());
}

QRect GridListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model()) return {};
    const int pageRow = index.row() - topRow();
    if (pageRow < 0 || pageRow >= pageModel_->rowCount()) return {};
    return page_->visualRect(pageModel_->index(pageRow, index.column()));
}

bool GridListView::moveByKey(const QKeyEvent* event) {
    // Left and Right move the page's current cell along its row, which the list does
    // not show, and the page would select or, with Ctrl, unselect the row as it went:
    // here they scroll the columns sideways, the rows as they stand.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const bool left = (event->key() == Qt::Key_Left) != (layoutDirection() == Qt::RightToLeft);
        page_->horizontalScrollBar()->triggerAction(left ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    const int count = rowCount();
    if (count == 0) return false;
    const Qt::KeyboardModifiers modifiers =
        extended_ ? event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) : Qt::NoModifier;
    if (extended_ && event->matches(QKeySequence::SelectAll)) {
        selected_.assign(0, count - 1);
        showSelection();
        return true;
    }
    // Space selects the focus row as a click does: alone; with Ctrl, added or taken
    // away; with Shift, the rows from the anchor to it. The page would take a Ctrl+Space
    // of the one-row list for taking the row away.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        const int row = current_ >= 0 ? current_ : topRow();
        if (modifiers.testFlag(Qt::ShiftModifier)) extendTo(row, modifiers.testFlag(Qt::ControlModifier));
        else if (modifiers.testFlag(Qt::ControlModifier)) toggle(row);
        else select(row);
        return true;
    }
    // With no current row, a move starts on the top row shown.
    const int from = current_ >= 0 ? current_ : topRow();
    const bool none = current_ < 0;
    int to = from;
    switch (event->key()) {
    case Qt::Key_Up: to = none ? from : from - 1; break;
    case Qt::Key_Down: to = none ? from : from + 1; break;
    case Qt::Key_PageUp: to = none ? from : from - wholeRows_; break;
    case Qt::Key_PageDown: to = none ? from : from + wholeRows_; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count - 1; break;
    default: return false;
    }
    to = std::clamp(to, 0, count - 1);
    if (modifiers.testFlag(Qt::ShiftModifier)) extendTo(to, modifiers.testFlag(Qt::ControlModifier));
    else if (modifiers.testFlag(Qt::ControlModifier)) makeCurrent(to);  // the selection stays
    else select(to);
    return true;
}

void GridListView::keyPressEvent(QKeyEvent* event) {
    if (!changing([&] { return moveByKey(event); })) QFrame::keyPressEvent(event);
}

bool GridListView::mouseOnRows(QMouseEvent* event) {
    // A plain move is the page's (hovering); other buttons select nothing.
    if (event->type() == QEvent::MouseMove && !(event->buttons() & Qt::LeftButton)) return false;
    if (event->type() != QEvent::MouseMove && event->button() != Qt::LeftButton) return true;
    const int pageRow = page_->rowAt(event->position().toPoint().y());
    if (pageRow < 0) return true;
    if (event->type() == QEvent::MouseButtonPress) page_->setFocus(Qt::MouseFocusReason);
    const int row = topRow() + pageRow;
    const Qt::KeyboardModifiers modifiers = extended_ ? event->modifiers() : Qt::NoModifier;
    if (event->type() == QEvent::MouseMove) {
        // A drag selects from the row pressed, beside what Ctrl kept at the press.
        if (row == current_) return true;
        if (extended_) extendTo(row, true);
        else select(row);
    } else if (modifiers.testFlag(Qt::ShiftModifier)) {
        extendTo(row, modifiers.testFlag(Qt::ControlModifier));
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        toggle(row);
    } else {
        select(row);
    }
    return true;
}

bool GridListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::KeyPress)
            return changing([&] { return moveByKey(static_cast<QKeyEvent*>(event)); });
        return QFrame::eventFilter(watched, event);
    }
    if (watched != page_->viewport()) return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize: fitPage(); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return changing([&] { return mouseOnRows(static_cast<QMouseEvent*>(event)); });
    case QEvent::MouseButtonRelease: return true;
    case QEvent::Wheel: {
        // Up and down over the whole list; sideways stays with the page.
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        if (std::abs(delta.y()) < std::abs(delta.x())) break;
        QApplication::sendEvent(scrollBar_, event);
        return true;
    }
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace qv::ui
