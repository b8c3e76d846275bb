#include "core/platform/profile.h"

#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace qv {
namespace {

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The file's lines, in code page 1252, without their line ends.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    const auto bytes = files::readAll(path);
    if (!bytes) return lines;
    std::string current;
    for (unsigned char c : *bytes) {
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return files::replaceAtomically(path, out);
}

std::optional<std::string_view> sectionName(std::string_view line) {
    const auto t = trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// Where a section and a key stand in the file's lines.
struct Location {
    std::optional<std::size_t> sectionLine;  // the "[section]" line
    std::size_t sectionEnd = 0;              // one past the section's last key or value line
    std::optional<std::size_t> keyLine;
};

Location locate(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inside) break;
            inside = !loc.sectionLine && sameName(*name, section);
            if (inside) {
                loc.sectionLine = i;
                loc.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!trim(lines[i]).empty()) loc.sectionEnd = i + 1;
        const auto kv = keyLine(lines[i]);
        if (kv && !loc.keyLine && sameName(kv->key, key)) loc.keyLine = i;
    }
    return loc;
}

// The value as written after "=": a value that reading would change (blanks at its
// ends are trimmed, one pair of matching quotes around it is dropped) goes in quotes,
// so that it reads back as it was given.
std::string storedValue(const std::string& value) {
    if (value.empty()) return value;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted || trim(value).size() != value.size()) return '"' + value + '"';
    return value;
}

}  // namespace

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const auto lines = readLines(path_);
    const std::string sectionBytes = cp1252::fromUtf8(section), keyBytes = cp1252::fromUtf8(key);
    const auto loc = locate(lines, sectionBytes, keyBytes);
    if (!loc.keyLine) return cp1252::leftChars(defaultValue, kMaxValueChars);
    std::string_view value = keyLine(lines[*loc.keyLine])->value;
    // A value in matching quotes is given without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cp1252::toUtf8(value.substr(0, std::min(value.size(), kMaxValueChars)));
}

bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) const {
    auto lines = readLines(path_);
    const std::string sectionBytes = cp1252::fromUtf8(section), keyBytes = cp1252::fromUtf8(key);
    const std::string newLine = keyBytes + "=" + storedValue(cp1252::fromUtf8(value));
    const auto loc = locate(lines, sectionBytes, keyBytes);
    if (loc.keyLine) {
        lines[*loc.keyLine] = newLine;
    } else if (loc.sectionLine) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.sectionEnd), newLine);
    } else {
        lines.push_back("[" + sectionBytes + "]");
        lines.push_back(newLine);
    }
    return writeLines(path_, lines);
}

bool ProfileFile::deleteKey(std::string_view section, std::string_view key) const {
    auto lines = readLines(path_);
    const std::string sectionBytes = cp1252::fromUtf8(section), keyBytes = cp1252::fromUtf8(key);
    // Every line of the key goes, in every part of the file headed by the section, so
    // that no second line of a hand-edited file brings the key back.
    std::vector<std::string> kept;
    bool inside = false;
    for (const auto& line : lines) {
        if (const auto name = sectionName(line)) inside = sameName(*name, sectionBytes);
        else if (const auto kv = inside ? keyLine(line) : std::nullopt; kv && sameName(kv->key, keyBytes)) continue;
        kept.push_back(line);
    }
    if (kept.size() == lines.size()) return true;
    return writeLines(path_, kept);
}

double ProfileFile::getNumber(std::string_view section, std::string_view key, double defaultValue) const {
    return numtext::leadingNumber(getString(section, key, numtext::invariantShort(defaultValue)));
}

bool ProfileFile::writeNumber(std::string_view section, std::string_view key, double value,
                              int significantDigits) const {
    return writeString(section, key, numtext::invariantShort(value, significantDigits));
}

}  // namespace qv
