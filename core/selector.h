#pragma once
// A choice of lottery numbers made in the number selector dialog: the caller sets
// the most and least counts (and may preset an earlier choice), runs selectNbr and
// reads the count and the numbers. A count of 0 afterwards means "cancelled".
#include <cstdint>
#include <vector>

namespace qv {

class selector {
public:
    std::int16_t nSelectedNbr() const { return nSelectedNbr_; }
    std::int16_t nMinSelectedNbr() const { return nMinSelectedNbr_; }
    std::int16_t nPrevSelected() const { return nPrevSelected_; }
    // Number i (1-based, in the order picked); error 4301 and 0 outside 1..nSelectedNbr.
    std::int16_t selectedNbr(std::int16_t i) const;

    void setSelect(std::int16_t nMax, std::int16_t nMin);
    // Keeps nbr[0..n-1] as the earlier choice shown again; n <= 0 keeps the selection.
    void setPrevSelect(std::int16_t n, const std::vector<std::int16_t>& nbr);
    // Runs the dialog until the user accepts a valid choice or cancels.
    void selectNbr();

    // The numbers held (the last choice, or the preset before a choice).
    const std::vector<std::int16_t>& selection() const { return selection_; }

private:
    std::int16_t nSelectedNbr_ = 0;
    std::int16_t nMinSelectedNbr_ = 0;
    std::int16_t nPrevSelected_ = 0;
    std::vector<std::int16_t> selection_;
};

}  // namespace qv
