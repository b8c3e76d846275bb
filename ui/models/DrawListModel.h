#pragma once
// The draw list as a view on the draw database itself: row k reads draw k + 1 where
// the database keeps it, so a history of hundreds of thousands of draws costs nothing
// to fill and no memory per row. Columns: the day in the short date form, the draw of
// the day, the six numbers in their stored order and the complementary number, each
// in plain digits.
#include "core/draws/dbComb.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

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

    // While one lives, the list shows the draws as they were when it was made, and
    // not the database that changes under it: a command that changes the draws and
    // must then wait for its save (another copy of the program saving the same file)
    // shows the file as it is until the save is made, not a change that may yet be
    // taken back. The rows are copied for that time only. show() ends it with the
    // draws saved; otherwise its end reads the database again, as it was.
    class Hold {
    public:
        explicit Hold(DrawListModel& model);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DrawListModel& model_;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const dbCombs* draws_ = nullptr;
    // The count when the list was last shown: a database that shrank since then reads
    // as empty rows rather than out of its bounds.
    int shown_ = 0;
    // The rows shown while a Hold lives.
    std::optional<std::vector<dbComb>> held_;
};

}  // namespace qv::ui
