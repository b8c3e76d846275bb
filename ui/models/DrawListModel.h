#pragma once
// The draw list as a view on the draw database itself: row k reads draw k + 1 where
// the database keeps it, so a history of hundreds of thousands of draws costs nothing
// to fill and no memory per row. Columns: the day in the short date form, the draw of
// the day, the six numbers in their stored order and the complementary number, each
// in plain digits. While a change of the draws is made and saved, the rows are the
// draws the file still holds (dbCombs::unchangedDraws), not a change that may yet be
// taken back.
#include <QAbstractTableModel>

namespace qv {
class dbCombs;
}

namespace qv::ui {

class DrawListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 9;  // "Date", "T", "1" to "6", "C"

    explicit DrawListModel(QObject* parent = nullptr);

    // Shows every draw of `draws`, which the model reads but does not own: the caller
    // keeps it alive and calls show() again after changing it.
    void show(const dbCombs& draws);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const dbCombs* draws_ = nullptr;
    // The count when the list was last shown: a database that shrank since then reads
    // as empty rows rather than out of its bounds.
    int shown_ = 0;
};

}  // namespace qv::ui
