#include "core/draws/fdjLineReader.h"

namespace qv {
namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

std::string_view FdjLineReader::next() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (!isLineEnd(c)) continue;
        const std::size_t end = pos_ - 1;
        // A second line-end character completes the line end; any other character
        // is the first of the next line and stays where it is.
        if (pos_ < text_.size() && isLineEnd(text_[pos_])) ++pos_;
        return text_.substr(start, end - start);
    }
    return text_.substr(start);
}

}  // namespace qv
