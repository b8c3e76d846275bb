#pragma once
// One draw's result: six numbers, the complementary number and two stored sums.
// The class checks nothing: whoever fills it sets the sums.
#include <array>
#include <cstdint>

namespace qv {

class lotoComb {
public:
    std::int16_t sum = 0;
    std::int16_t sumtot = 0;
    std::int16_t compl_ = 0;  // the complementary number ("compl" is reserved in C++)

    // Index 1..6; any other index reads 0 and writes nothing.
    std::int16_t num(int i) const { return i >= 1 && i <= 6 ? nums_[i - 1] : 0; }
    void setNum(int i, std::int16_t value) {
        if (i >= 1 && i <= 6) nums_[i - 1] = value;
    }

    lotoComb copy() const { return *this; }
    // Six passes of a bubble sort over the six numbers.
    void sort();
    bool isInside(std::int16_t n, std::int16_t withCompl) const;

    // Sets sum and sumtot from the numbers, as every producer of a draw does.
    void updateSums();

    friend bool operator==(const lotoComb&, const lotoComb&) = default;

private:
    std::array<std::int16_t, 6> nums_{};
};

}  // namespace qv
