/*
 * Serves the draw database to a table view without copying it. Each cell reads its draw on demand:
 * from the database, or from the unchanged draws while a change is pending.
 */
#include "ui/models/DrawListModel.h"

#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "ui/kit/numberText.h"

namespace qv::ui {
namespace {

// Indexed by column, so the order must match the switch in data(): 0 is the day, 1 the draw of the
// day, 2 to 7 the numbers, 8 the complementary number.
const char* const kHeadings[DrawListModel::kColumns] = {"Date", "T", "1", "2", "3", "4", "5", "6", "C"};

// The date is left-aligned, the numbers centred, in the rows and in the headings.
QVariant alignment(int column) {
    return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
}

}  // namespace

DrawListModel::DrawListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset around the swap makes views drop every cached row. shown_ freezes the row count at
// this moment.
void DrawListModel::show(const dbCombs& draws) {
    beginResetModel();
    draws_ = &draws;
    shown_ = draws.Count();
    endResetModel();
}

int DrawListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int DrawListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant DrawListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole) return alignment(index.column());
    if (role != Qt::DisplayRole || !draws_) return {};
    const int position = index.row() + 1;
    // While a change is made and saved, the draws the file still holds.
    const std::vector<dbComb>* unchanged = draws_->unchangedDraws();
    const int count = unchanged ? static_cast<int>(unchanged->size()) : draws_->Count();
    // A row is served only when it lies within both the count last shown and the count of the list
    // read now, so a shrunk database or a shorter unchanged list gives an empty cell.
    if (index.row() < 0 || position > shown_ || position > count) return {};
    // The unchanged vector is 0-based and Item is 1-based: row 4 reads (*unchanged)[4] or Item(5).
    const dbComb& draw = unchanged ? (*unchanged)[static_cast<std::size_t>(index.row())] : draws_->Item(position);
    switch (index.column()) {
    case 0: return QString::fromStdString(oledate::shortDate(draw.day));
    case 1: return plainNumber(draw.id);
    case 8: return plainNumber(draw.comb().compl_);
    // Column 2, headed "1", reads num(1), and column 7 reads num(6).
    default: return plainNumber(draw.comb().num(index.column() - 1));
    }
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::TextAlignmentRole) return alignment(section);
    if (role != Qt::DisplayRole) return {};
    return QString(kHeadings[section]);
}

}  // namespace qv::ui
