#pragma once
// Room for whole texts. The windows keep the sizes they were designed with; where a
// text (or the longest text a box or column will show) is wider in the desktop's font
// than that size allows, the box or column is widened to it.
#include <initializer_list>

class QAbstractItemView;
class QFrame;
class QHeaderView;
class QString;
class QTreeView;
class QTreeWidget;
class QWidget;

namespace qv::ui {

// The width a label, text box, check box or option button needs to show `text` whole
// in its own font, with what its frame, margins, indent or indicator take.
int widthForText(const QWidget* widget, const QString& text);
// Widens `widget` to widthForText(text) when it is narrower; its left edge stays.
// Returns the pixels it grew by.
int widenForText(QWidget* widget, const QString& text);
// Widens the titles of one column, each to the width the longest of their own texts
// needs, so that what stands to their right stays aligned.
void widenColumnOfTitles(std::initializer_list<QWidget*> titles);

// The width a section of a header needs to show the heading `text` whole.
int sectionWidthForText(const QHeaderView* header, const QString& text);
// The width a column of an item view needs to show the cell text `text` whole.
int columnWidthForText(const QAbstractItemView* view, const QString& text);
// The width column `column` of a list needs for its heading and every one of its cells.
int columnWidthForTexts(const QTreeWidget* list, int column);

// What a list takes besides its columns: its frame on both sides and a vertical
// scroll bar.
int listChrome(const QFrame* list);
// The sum of the widths of a list's columns.
int columnsWidth(const QTreeView* list);

}  // namespace qv::ui
