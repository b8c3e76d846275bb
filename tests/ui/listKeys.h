#pragma once
// The keys a list of grids or draws receives where the user types them: on the table
// inside it, which has the focus. Each either changes the rows selected or leaves them;
// in both cases the rows the list paints selected must be those its commands take.
#include "ui/kit/GridListView.h"

#include <QTableView>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace qv::test {

struct ListKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// Every key a table handles itself or passes on, with the modifiers that change what
// it does (Alt is left out: it opens the main window's menus).
inline const std::vector<ListKey>& listKeys() {
    static const std::vector<ListKey> keys = {
        {Qt::Key_Right, Qt::ControlModifier, "ctrlRight"},
        {Qt::Key_Left, Qt::ControlModifier, "ctrlLeft"},
        {Qt::Key_Right, {}, "right"},
        {Qt::Key_Left, {}, "left"},
        {Qt::Key_Right, Qt::ShiftModifier, "shiftRight"},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "ctrlShiftLeft"},
        {Qt::Key_Space, {}, "space"},
        {Qt::Key_Space, Qt::ControlModifier, "ctrlSpace"},
        {Qt::Key_Space, Qt::ShiftModifier, "shiftSpace"},
        {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, "ctrlShiftSpace"},
        {Qt::Key_Select, {}, "select"},
        {Qt::Key_Down, Qt::ControlModifier, "ctrlDown"},
        {Qt::Key_Up, Qt::ShiftModifier, "shiftUp"},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "ctrlShiftEnd"},
        {Qt::Key_A, Qt::ControlModifier, "ctrlA"},
        {Qt::Key_C, Qt::ControlModifier, "ctrlC"},
        {Qt::Key_1, {}, "typeAhead"},
        {Qt::Key_Return, {}, "return"},
        {Qt::Key_Escape, {}, "escape"},
        {Qt::Key_F2, {}, "f2"},
        {Qt::Key_Delete, {}, "delete"},
        {Qt::Key_Backspace, {}, "backspace"},
        {Qt::Key_Insert, {}, "insert"},
    };
    return keys;
}

// The table inside a list: the widget that has the focus once a row is clicked.
inline QTableView* listTable(const ui::GridListView* list) { return list->findChild<QTableView*>("page"); }

// Presses a key where the user's goes: on the list's table.
inline void pressOnList(ui::GridListView* list, const ListKey& key) {
    QTest::keyClick(listTable(list), key.key, key.modifiers);
}

// The rows the list paints selected, as rows of the whole list (0-based).
inline std::set<int> highlightedRows(const ui::GridListView* list) {
    std::set<int> rows;
    for (const QModelIndex& i : listTable(list)->selectionModel()->selectedRows()) rows.insert(list->topRow() + i.row());
    return rows;
}

inline std::string describe(const std::set<int>& rows) {
    std::string text = "{";
    for (int row : rows) text += " " + std::to_string(row);
    return text + " }";
}

}  // namespace qv::test
