#pragma once
// The selected rows of a long list, kept as ranges of rows rather than one entry a
// row: selecting every row of a list of millions costs one range.
#include <utility>
#include <vector>

namespace qv::ui {

class RowRanges {
public:
    // A run of rows, first to last, both included.
    using Range = std::pair<int, int>;

    void clear() { ranges_.clear(); }
    // Adds the rows from `from` to `to`, in either order.
    void add(int from, int to);
    // Holds the rows from `from` to `to` alone.
    void assign(int from, int to) {
        clear();
        add(from, to);
    }
    // Selects `row` when it was not, and the other way round.
    void toggle(int row);
    bool contains(int row) const;
    // The lowest row held; -1 when none is.
    int first() const { return ranges_.empty() ? -1 : ranges_.front().first; }
    // The runs held within rows `from` to `to`, cut to them, lowest first.
    std::vector<Range> within(int from, int to) const;

    bool operator==(const RowRanges&) const = default;

private:
    void remove(int row);

    std::vector<Range> ranges_;  // apart from each other and not touching, lowest first
};

}  // namespace qv::ui
