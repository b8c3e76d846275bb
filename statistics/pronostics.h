#pragma once
// The prediction collection: the rules, the points they give each number summed,
// the list of chosen numbers for the game builder, the test of the best-scored
// numbers against past draws, and the prediction files (".pro").
#include "statistics/pronos.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class pronostics {
public:
    static constexpr std::int16_t kRecordWidth = 256;

    void setComputed(bool value) { computed_ = value; }
    std::int16_t nFound(std::int32_t i) const;
    std::int32_t maxSearched() const { return maxSearched_; }
    std::int16_t nSelected() const { return nSelected_; }
    std::int16_t Selected(std::int16_t i) const;
    // Summed points of a number; error 4504 and 0 outside 1..49.
    std::int32_t nbrPoint(double number) const;
    void clearSelection() { nSelected_ = 0; }
    // Appends a number to the list of 49 places; beyond them the number is dropped.
    void selNbr(std::int16_t n);

    // Adds a copy of the rule's settings under the key ("" for none) and returns it.
    pronos& Add(const pronos& rule, const std::string& key);
    // By 1-based position, or by key; SystemError 9 when there is no such rule.
    pronos& Item(std::int32_t index);
    pronos& Item(const std::string& key);
    std::int32_t Count() const { return static_cast<std::int32_t>(rules_.size()); }
    void Remove(std::int32_t index);
    void clear();

private:
    struct Entry {
        std::unique_ptr<pronos> rule;
        std::string key;
    };

public:
    // Enumeration of the rules in collection order.
    class iterator {
    public:
        explicit iterator(std::vector<Entry>::const_iterator it) : it_(it) {}
        pronos& operator*() const { return *it_->rule; }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return it_ != other.it_; }

    private:
        std::vector<Entry>::const_iterator it_;
    };
    iterator begin() const { return iterator(rules_.begin()); }
    iterator end() const { return iterator(rules_.end()); }

    // Replaces the rules by the file's. A file that cannot be read whole (missing,
    // foreign or damaged header, absurd count, a record that does not parse) is
    // refused after its error box and the rules stay as they were. False then.
    bool load(const std::string& fileName);
    // Builds every record first, then writes a new file renamed over the old one.
    // False, with the old file untouched, when a record does not fit or the write fails.
    bool save(const std::string& fileName) const;

    // Scores every rule and sums the points (at once when already computed).
    bool compute(bool check);
    // Ranks the numbers for base draw `base`, then counts per draw from base - before
    // to base + after how many of the `count` best it holds.
    bool test(std::int32_t base, std::int32_t before, std::int32_t after, std::int32_t count);

private:
    bool checkPronos() const;
    bool checkWindows() const;
    static void showError(int code, const std::string& item);
    // A copy of the rule's settings under the key.
    static Entry copyOf(const pronos& rule, const std::string& key);

    std::vector<Entry> rules_;
    std::array<std::int32_t, 50> points_{};
    std::array<std::int16_t, 50> selected_{};
    std::int16_t nSelected_ = 0;
    std::int32_t maxSearched_ = 0;
    std::vector<std::int16_t> nFound_{0};
    bool computed_ = false;
};

// The program's prediction collection, created by its start-up step.
pronostics& curPronostics();

namespace modMain {
// Start-up step: the collection with the four built-in rules.
void initPronos();
}  // namespace modMain

}  // namespace qv
