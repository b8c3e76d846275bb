#pragma once
// A prediction rule: picks the numbers that meet its condition over a window of
// past draws ending at a base draw and gives each the same points. It reads and
// writes itself as one fixed-width text record of a prediction file.
#include <array>
#include <cstdint>
#include <string>

namespace qv {

// Error 4553: a prediction file cannot be read; item names what is missing in it.
void showUnreadablePrediction(const std::string& item);

class pronos {
public:
    // The windows the rule reads: N window baseTir - n .. baseTir, P window baseTir - p .. baseTir.
    std::int16_t baseTir = 0;
    bool enableP = false;
    bool enableN = false;
    std::int32_t pronoType = 0;  // 1 to 4; any other value scores nothing
    std::int32_t nPoint = 0;
    std::int16_t p = 0;
    std::int16_t n = 0;
    std::string label;

    // Points the last compute gave number i; error 4551 and 0 outside 1..49.
    std::int32_t nbrPoint(std::int16_t i) const;

    // Reads a record; false after error 4553 when a key or a value's closing "#" is missing.
    bool fromString(const std::string& record);
    // The record blank-padded to width; "" after error 4552 when it is longer.
    std::string toString(std::int16_t width) const;
    // Whether toString(width) gives the record (no error shown).
    bool fitsRecord(std::int16_t width) const;

    // Whether the windows the rule's type reads lie inside the draw database.
    bool windowsInside() const;
    // Scores the 49 numbers. A type outside 1..4 leaves the points as they were; windows
    // reaching outside the database give no number any points (nothing is read there)
    // and return false.
    bool compute();

    // Copies the fields a collection keeps (not baseTir, not the points).
    void copySettings(const pronos& other);

private:
    std::string unpaddedRecord() const;
    void computeOutNotRecent();
    void computeNotOut();
    void computePairNotOut();
    void computeRarelyOut();
    static void showError(int code, const std::string& item);

    std::array<std::int32_t, 50> points_{};  // 1..49
};

}  // namespace qv
