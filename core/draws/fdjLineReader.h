#pragma once
// Reads the lines of an operator's results file held in memory. A line ends with a
// carriage return, a line feed, or one of them followed by a second carriage
// return or line feed (so CR LF, LF and CR files read alike). Lines come without
// their line ends and point into the buffer.
#include <cstddef>
#include <string_view>

namespace qv {

class FdjLineReader {
public:
    explicit FdjLineReader(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // The next line; only called while !atEnd().
    std::string_view next();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace qv
