#pragma once
// The list view of a long table model: a list of grids (a GridListModel, rows "k)" and
// six numbers) or the draw list. The view shows one page of the list at a time: its
// table holds only the rows that fit on screen (a RowPageModel over the list) and its
// own scroll bar runs over the whole list, so a list of millions of rows costs no
// memory per row and scrolls like a short one. Wheel, keys and clicks move over the
// whole list; the selected rows are kept as rows of the whole list, and the rows
// highlighted are those, whatever the key or click: a key either changes the
// selection or leaves the rows as they are. One row is selected at a time, or, in the
// extended mode, several with Ctrl and Shift. The row that has the keyboard focus is
// framed (outlineFocusRow), so that it is seen apart from the selected rows when a
// Ctrl move leaves it unselected, and on a selected row too.
#include "ui/kit/RowRanges.h"

#include <QAbstractItemView>
#include <QFrame>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QScrollBar;
class QTableView;

namespace qv::ui {

class RowPageModel;

class GridListView final : public QFrame {
    Q_OBJECT
public:
    explicit GridListView(QWidget* parent = nullptr);

    // The first column (a grid list's "N°", the draw list's date) and each of the
    // others, in pixels; kept for every model set later. The others hold numbers of
    // one or two digits: each is widened, where it is narrower, to show any of them
    // whole in the list's font.
    void setColumnWidths(int numberColumn, int gridColumn);
    // As setColumnWidths, with whole row numbers up to eight digits (a system of all
    // 13,983,816 grids) in "N°": where that needs a wider "N°", the six number columns
    // give up the difference, so that the seven columns stay within `room` pixels, but
    // never the room their own numbers need. Returns the width the seven columns take:
    // `room`, or more where the numbers and the row numbers need it.
    int setColumnWidthsWithin(int numberColumn, int gridColumn, int room);
    // The whole list; a reset of it clears the selection and shows its top again.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    // SingleSelection (the default) or ExtendedSelection: a click or Space selects its
    // row alone, Ctrl+click or Ctrl+Space adds or takes it away, Shift+click and Shift
    // with a moving key select the rows from the last one clicked, Ctrl+A every row;
    // Ctrl with a moving key moves the focus row alone. Left and Right, with any
    // modifier, scroll the columns and select nothing.
    void setSelectionMode(QAbstractItemView::SelectionMode mode);

    // 1-based position of the selected row (the first one in the extended mode); 0
    // when no row is selected.
    int selectedRow() const;
    // Selects row `row` (0-based) alone and scrolls it into view; a row outside the
    // list changes nothing.
    void selectRow(int row);
    // Scrolls the least that shows row `row` (0-based) whole.
    void scrollTo(int row);
    // Scrolls so that row `row` (0-based) is the top one shown, or as near as the
    // list's end allows.
    void setTopRow(int row);

    // 0-based row shown at the top, and the count of rows shown whole.
    int topRow() const;
    int wholeRowsShown() const { return wholeRows_; }
    // Where row `row` (0-based) stands in viewport(); empty when it is not shown.
    QRect rowRect(int row) const;
    // Where a cell of the whole list (an index of model()) stands in viewport(); empty
    // when it is not shown.
    QRect visualRect(const QModelIndex& index) const;
    // The area the rows are painted on, and the scroll bar over the whole list.
    QWidget* viewport() const;
    QScrollBar* rowScrollBar() const { return scrollBar_; }

signals:
    // The rows selected changed: by a click, a key, a drag or selectRow. A move of the
    // focus row alone (Ctrl with a moving key) selects nothing and is not told, nor is
    // the reset of the list that clears the selection.
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColumnWidths();
    // The width a column needs to show any number of one or two digits whole.
    int numbersWidth() const;
    // Fits the page and the scroll bar to the viewport's height and the list's length.
    void fitPage();
    void showFrom(int offset);
    void showSelection();
    // The moves of the current row, each shown and scrolled into view: alone, with the
    // selection as it stands; selecting its row alone; adding or taking away its row;
    // selecting from the anchor to it, beside the rows kept when `keepOthers`.
    void makeCurrent(int row);
    void select(int row);
    void toggle(int row);
    void extendTo(int row, bool keepOthers);
    void setAnchor(int row);
    bool moveByKey(const QKeyEvent* event);
    bool mouseOnRows(QMouseEvent* event);
    // Runs `change` (a click, a key...) and tells when it changed the rows selected;
    // returns what `change` returns.
    bool changing(const std::function<bool()>& change);
    int rowCount() const;
    int rowHeight() const;

    QTableView* page_;
    RowPageModel* pageModel_;
    QScrollBar* scrollBar_;
    int numberColumn_ = 0;
    int gridColumn_ = 0;
    int wholeRows_ = 1;
    int pageRows_ = 1;
    bool extended_ = false;
    // Rows of the whole list, 0-based: the current one (-1 when none), the one a
    // Shift selection starts from, the selected ones, and those selected before a
    // Ctrl+Shift click or a drag, which it adds to.
    int current_ = -1;
    int anchor_ = -1;
    RowRanges selected_;
    RowRanges kept_;
    bool paging_ = false;  // the page is being moved or its selection set
};

}  // namespace qv::ui
