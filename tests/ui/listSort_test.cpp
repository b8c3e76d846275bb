// Heading clicks on the kit's sortable lists: number columns by value, text columns
// by text, ascending at every click, rows equal in the column keeping their order.
#include "ui/kit/ListSort.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qv::ui {
namespace {

struct SortCase {
    const char* name;
    QStringList cells;     // column 0 of the rows, in the order filled
    QStringList expected;  // column 0 after a click on its heading
};

const SortCase kSorts[] = {
    {"CountsOfTwoAndThreeDigits", {"03", "06", "100", "11", "113"}, {"03", "06", "11", "100", "113"}},
    {"SignsAndDecimals", {"2", "-1", "10.5", "0", "10"}, {"-1", "0", "2", "10", "10.5"}},
    {"BlanksAround", {" 9", "10 ", "8"}, {"8", " 9", "10 "}},
    {"OneTextCellMakesItText", {"100", "11", "x", "03"}, {"03", "100", "11", "x"}},
    {"Labels", {"Tirage N° 0010", "Tirage N° 0002", "Pério"}, {"Pério", "Tirage N° 0002", "Tirage N° 0010"}},
    {"DecimalCommaIsText", {"1,5", "10", "2"}, {"1,5", "10", "2"}},
};

QStringList column(const QTreeWidget& list, int c) {
    QStringList texts;
    for (int r = 0; r < list.topLevelItemCount(); ++r) texts << list.topLevelItem(r)->text(c);
    return texts;
}

void clickHeading(QTreeWidget& list, int column) {
    QHeaderView* header = list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

TEST(ListSort, NumberColumnsSortByValueTextColumnsByText) {
    for (const SortCase& c : kSorts) {
        SCOPED_TRACE(c.name);
        QTreeWidget list;
        list.setColumnCount(2);
        sortOnHeaderClick(&list);
        for (int r = 0; r < c.cells.size(); ++r) {
            auto* item = new QTreeWidgetItem(QStringList{c.cells[r], QString::number(r)});
            item->setCheckState(0, r == 1 ? Qt::Checked : Qt::Unchecked);
            list.addTopLevelItem(item);
        }
        list.show();
        for (int click = 0; click < 2; ++click) {  // a second click sorts ascending again
            clickHeading(list, 0);
            EXPECT_EQ(column(list, 0), c.expected);
        }
        // The ticked row is still ticked wherever it went.
        for (int r = 0; r < list.topLevelItemCount(); ++r)
            EXPECT_EQ(list.topLevelItem(r)->checkState(0) == Qt::Checked, list.topLevelItem(r)->text(1) == "1");
    }
}

TEST(ListSort, EqualRowsKeepTheirOrderAndTheSelectionStays) {
    QTreeWidget list;
    list.setColumnCount(2);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    sortOnHeaderClick(&list);
    const QStringList values{"5", "1", "5", "1"};
    for (int r = 0; r < values.size(); ++r) list.addTopLevelItem(new QTreeWidgetItem({values[r], QString("r%1").arg(r)}));
    list.topLevelItem(2)->setSelected(true);
    list.show();
    clickHeading(list, 0);
    EXPECT_EQ(column(list, 1), (QStringList{"r1", "r3", "r0", "r2"}));
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().front()->text(1), "r2");
}

}  // namespace
}  // namespace qv::ui
