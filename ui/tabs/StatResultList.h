#pragma once
// The statistics result list: its columns, its rows and the one-line summary,
// rebuilt from the result tables for the computation that filled them.
#include "statistics/modStats.h"

#include <optional>
#include <vector>

#include <QStringList>

class QLabel;
class QTreeWidget;

namespace qv::ui {

// Rebuilds `list` (columns and rows, unsorted) and writes the summary into `status`.
// Without a computation (none yet, or its number choice was cancelled) the list is
// left empty, without columns, and the summary keeps its text.
void frmShowStatResult(QTreeWidget* list, QLabel* status, const std::optional<modStats::StatRun>& run);

// The width `list` needs to show the columns of every type whole beside its scroll bar
// (the headings of the even counts, type 17, are the widest), at least `designWidth`.
int statResultListWidth(const QTreeWidget* list, int designWidth);

// The lottery numbers a selected row of a type's list names: the number (types 1,
// 7 to 10), the chosen numbers and the partner (2 to 5), the triplet (11, 12); none
// for the other types, whose cells hold sums, counts or periods. Only 1..49 come out.
std::vector<int> rowNumbers(int typeCode, const QStringList& cells);

}  // namespace qv::ui
