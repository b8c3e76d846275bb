#include "ui/models/DrawListModel.h"

#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "ui/kit/numberText.h"

namespace qv::ui {
namespace {

const char* const kHeadings[DrawListModel::kColumns] = {"Date", "T", "1", "2", "3", "4", "5", "6", "C"};

// The date is left-aligned, the numbers centred, in the rows and in the headings.
QVariant alignment(int column) {
    return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
}

}  // namespace

DrawListModel::DrawListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DrawListModel::show(const dbCombs& draws) {
    beginResetModel();
    draws_ = &draws;
    shown_ = draws.Count();
    held_.reset();
    endResetModel();
}

DrawListModel::Hold::Hold(DrawListModel& model) : model_(model) {
    std::vector<dbComb> rows;
    if (model.draws_) {
        rows.reserve(static_cast<std::size_t>(model.shown_));
        for (int k = 1; k <= model.shown_ && k <= model.draws_->Count(); ++k) rows.push_back(model.draws_->Item(k));
    }
    model.held_ = std::move(rows);
}

DrawListModel::Hold::~Hold() {
    if (!model_.held_) return;  // shown again since
    model_.held_.reset();
    // The draws are back as they were; repainted from the database all the same.
    if (model_.shown_ > 0) model_.dataChanged(model_.index(0, 0), model_.index(model_.shown_ - 1, kColumns - 1));
}

int DrawListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int DrawListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant DrawListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole) return alignment(index.column());
    if (role != Qt::DisplayRole || !draws_) return {};
    const int position = index.row() + 1;
    const int count = held_ ? static_cast<int>(held_->size()) : draws_->Count();
    if (index.row() < 0 || position > shown_ || position > count) return {};
    const dbComb& draw = held_ ? (*held_)[static_cast<std::size_t>(index.row())] : draws_->Item(position);
    switch (index.column()) {
    case 0: return QString::fromStdString(oledate::shortDate(draw.day));
    case 1: return plainNumber(draw.id);
    case 8: return plainNumber(draw.comb().compl_);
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
