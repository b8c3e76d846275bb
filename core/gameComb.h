#pragma once
// One grid: six numbers (lottery numbers in a game, positions in a game definition)
// and a stored sum. A plain 14-byte value so that games of millions of grids stay small.
#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

class Canvas;

class gameComb {
public:
    std::int16_t sum = 0;

    // A grid holding these numbers in this order and this stored sum.
    static gameComb make(const std::array<std::int16_t, 6>& numbers, std::int16_t storedSum) {
        gameComb g;
        g.nums_ = numbers;
        g.sum = storedSum;
        return g;
    }

    // Index 1..6; any other index throws std::out_of_range and stores nothing.
    std::int16_t num(int i) const;
    void setNum(int i, std::int16_t value);

    // Parses "01 / 02 / 03 / 04 / 05 / 06" and sets the sum. Throws
    // std::invalid_argument on a part that is not a number or more than six parts.
    void fromString(std::string_view text);
    // Bubble sort from the end; the sum is untouched.
    void sort();

    // Marks the six numbers at grid position 1..8 of a slip: an X across each number's
    // box, black, 4 printer pixels wide. slip 0: an operator's slip in the printer
    // (shifted by the print offsets); 1 or 2: a slip of a plain sheet; other: no shift.
    // direction: 0 left, 1 right, 2 top, 3 bottom.
    void Draw(std::int16_t position, Canvas& surface, std::int32_t slip, std::int32_t direction = 2) const;

    const std::array<std::int16_t, 6>& numbers() const { return nums_; }
    friend bool operator==(const gameComb&, const gameComb&) = default;

private:
    std::array<std::int16_t, 6> nums_{};
};

}  // namespace qv
