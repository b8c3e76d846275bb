#include "ui/kit/ListSort.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace qv::ui {
namespace {

// The value of a cell that is a plain number and nothing else; empty otherwise.
std::optional<double> cellNumber(const QString& text) {
    static const QRegularExpression number(R"(^\s*[+-]?[0-9]+(\.[0-9]+)?\s*$)");
    if (!number.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toDouble();
}

struct Row {
    QTreeWidgetItem* item;
    QString text;
    double value;
};

// The sort a heading click runs.
void sortAscending(QTreeWidget* list, int column) {
    const int count = list->topLevelItemCount();
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    bool numeric = count > 0;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QString text = item->text(column);
        const auto value = cellNumber(text);
        numeric = numeric && value.has_value();
        rows.push_back({item, text, value.value_or(0.0)});
    }
    if (numeric)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.value < b.value; });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.text < b.text; });
    // Taken out and put back in the new order: the items, their ticks included, stay
    // the same; the selection and the current row are set back as they were.
    QTreeWidgetItem* current = list->currentItem();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    QList<QTreeWidgetItem*> ordered;
    ordered.reserve(count);
    for (int i = count - 1; i >= 0; --i) list->takeTopLevelItem(i);
    for (const Row& r : rows) ordered.append(r.item);
    list->addTopLevelItems(ordered);
    if (current) list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected) item->setSelected(true);
}

}  // namespace

void sortOnHeaderClick(QTreeWidget* list) {
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int column) { sortAscending(list, column); });
}

}  // namespace qv::ui
