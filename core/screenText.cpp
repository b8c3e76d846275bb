#include "core/screenText.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qv {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kWordJoiner = "\u2060";
constexpr std::string_view kOpenQuote = "\u00AB";   // «
constexpr std::string_view kCloseQuote = "\u00BB";  // »

bool startsAt(std::string_view text, std::size_t at, std::string_view part) {
    return at <= text.size() && text.substr(at).starts_with(part);
}

bool doublePunctuation(char c) { return c == ':' || c == ';' || c == '?' || c == '!'; }

// Whether a sign at `at` ends a word: the text's end, a space, a line's end, another
// double punctuation sign or a closing one.
bool endsWord(std::string_view text, std::size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '.' || c == ',' || c == ')' || c == '"' ||
           doublePunctuation(c) || startsAt(text, at, kCloseQuote) || startsAt(text, at, kNoBreakSpace);
}

// The French spacing: the spaces before double punctuation and inside « » no-break.
std::string frenchSpacing(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool space = text[i] == ' ';
        if (space && ((i + 1 < text.size() && doublePunctuation(text[i + 1]) && endsWord(text, i + 2)) ||
                      startsAt(text, i + 1, kCloseQuote) ||
                      (i >= kOpenQuote.size() && text.substr(i - kOpenQuote.size(), kOpenQuote.size()) == kOpenQuote)))
            out += kNoBreakSpace;
        else
            out += text[i];
    }
    return out;
}

bool breaksWords(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Where the path a word holds starts (its leading "/"), or npos: the word starts with
// "/", after opening signs at most, and goes on past it.
std::size_t pathStart(std::string_view word) {
    std::size_t at = 0;
    for (;;) {
        if (at < word.size() && (word[at] == '(' || word[at] == '"' || word[at] == '\'')) ++at;
        else if (startsAt(word, at, kOpenQuote)) at += kOpenQuote.size();
        else if (startsAt(word, at, kNoBreakSpace)) at += kNoBreakSpace.size();
        else break;
    }
    return at + 1 < word.size() && word[at] == '/' && word[at + 1] != '/' ? at : std::string_view::npos;
}

// The longest folder or file name of a path kept whole at its hyphens: a longer one may
// not fit a line, and is better broken at a hyphen than cut at the box's edge.
constexpr std::size_t kWholeName = 64;

// One word laid out: a path joined after its leading "/" and at the hyphens of its
// names (those that fit a line), everywhere when it fits a line whole; a name within
// « » joined at its hyphens.
void addWord(std::string& out, std::string_view word, const FitsALine& fitsALine) {
    const std::size_t path = pathStart(word);
    const bool name = word.starts_with(kOpenQuote) && word.find(kCloseQuote) != std::string_view::npos;
    if (path == std::string_view::npos && !name) {
        out += word;
        return;
    }
    const bool whole = path != std::string_view::npos && fitsALine && fitsALine(word);
    std::size_t part = 0;  // where the name between two "/" starts
    for (std::size_t i = 0; i < word.size(); ++i) {
        out += word[i];
        if (word[i] == '/') part = i + 1;
        const bool punctuation = std::ispunct(static_cast<unsigned char>(word[i])) != 0;
        if (i == path || (whole && punctuation && i > path && i + 1 < word.size())) {
            out += kWordJoiner;
        } else if (word[i] == '-') {
            const std::size_t end = std::min(word.find('/', i), word.size());
            if (path == std::string_view::npos || end - part <= kWholeName) out += kWordJoiner;
        }
    }
}

}  // namespace

std::string screenText(const std::string& text, const FitsALine& fitsALine) {
    const std::string spaced = frenchSpacing(text);
    std::string out;
    out.reserve(spaced.size() + 16);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= spaced.size(); ++i) {
        if (i < spaced.size() && !breaksWords(spaced[i])) continue;
        addWord(out, std::string_view(spaced).substr(start, i - start), fitsALine);
        if (i < spaced.size()) out += spaced[i];
        start = i + 1;
    }
    return out;
}

std::string writtenText(std::string_view shown) {
    std::string out;
    out.reserve(shown.size());
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t joiner = std::min(shown.find(kWordJoiner, at), shown.size());
        out += shown.substr(at, joiner - at);
        at = joiner + kWordJoiner.size();
    }
    return out;
}

}  // namespace qv
