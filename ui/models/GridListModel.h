#pragma once
// A list of grids shown as a view on the grids themselves: row k reads grid k where
// the game (or the game definition) keeps it, so a list of millions of grids costs
// nothing to fill and no memory per row. Row texts are "k)" then the six numbers,
// plain ("7") or on two digits ("07").
#include "core/gameComb.h"

#include <QAbstractTableModel>

#include <vector>

namespace qv::ui {

class GridListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Numbers { Plain, TwoDigits };
    static constexpr int kColumns = 7;  // "N°", then "1" to "6"

    explicit GridListModel(Numbers style, QObject* parent = nullptr);

    // Shows every grid of the list, which the model reads but does not own: the
    // caller keeps it alive and calls show() again (or clear()) after changing it.
    void show(const std::vector<gameComb>& grids);
    // Shows no row.
    void clear();

    // The text of column "N°" for row `row` (1-based): "k)".
    static QString rowLabel(int row);

    // The grid of a row (0-based), or nullptr outside the rows shown.
    const gameComb* grid(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Numbers style_;
    const std::vector<gameComb>* grids_ = nullptr;
    // The count when the list was last shown: a grid list that shrank since then
    // reads as empty rows rather than out of its bounds.
    int shown_ = 0;
};

}  // namespace qv::ui
