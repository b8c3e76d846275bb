#include "ui/kit/ListSort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace qv::ui {

void sortByTextOnHeaderClick(QTreeWidget* list) {
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
}

}  // namespace qv::ui
