#include "core/platform/profile.h"

#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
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

// The bytes' lines, without their line ends.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// What identifies one state of the file: a writer that replaced it changed one of these.
struct FileStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

FileStamp currentStamp(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? stampOf(st) : FileStamp{};
}

struct ReadResult {
    int error = 0;  // 0: read, or not there
    FileStamp stamp;
    std::string bytes;
};

// Reads the whole file, at most maxBytes of it.
ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    errno = 0;
    std::FILE* f = files::openForReading(path);
    if (!f) {
        const int e = errno;
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) result.error = EISDIR;  // not a file
        else if (e != ENOENT && e != ENOTDIR) result.error = e ? e : EIO;
        return result;
    }
    const int fd = ::fileno(f);
    struct stat st{};
    if (::fstat(fd, &st) != 0) result.error = errno;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) result.error = EOVERFLOW;
    else result.stamp = stampOf(st);
    // The file may grow while it is read: one byte past the bound tells.
    char buffer[1 << 16];
    while (result.error == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result.error = errno;
        if (n <= 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) result.error = EOVERFLOW;
        else result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    std::fclose(f);
    if (result.error != 0) result.bytes.clear();
    return result;
}

// The file's lines in code page 1252: a UTF-8 byte-order mark says the rest is UTF-8.
std::vector<std::string> linesOf(std::string_view bytes) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        return splitLines(cp1252::fromUtf8(bytes.substr(kUtf8Mark.size())));
    return splitLines(bytes);
}

// Whether a name or value can be stored as given: a line break or a NUL would cut the
// line (and a NUL would end the value for the readers of profile files).
bool fitsOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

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

struct ProfileFile::Content {
    bool loaded = false;
    int error = 0;
    FileStamp stamp;
    std::vector<std::string> lines;
};

ProfileFile::ProfileFile(std::string path, ReadObserver observer)
    : path_(std::move(path)), observer_(std::move(observer)), content_(std::make_shared<Content>()) {}

ProfileFile::Content& ProfileFile::content() const {
    if (!content_->loaded) {
        ReadResult read = readBounded(path_, kMaxFileBytes);
        content_->loaded = true;
        content_->error = read.error;
        content_->stamp = read.stamp;
        content_->lines = linesOf(read.bytes);
        if (observer_) observer_(path_, read.error);
    }
    return *content_;
}

int ProfileFile::readError() const { return content().error; }

// Writes the lines as the new file and keeps them, with the new file's stamp, as the
// content read.
bool ProfileFile::replaceLines(std::vector<std::string> lines) const {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    if (!files::replaceAtomically(path_, out)) return false;
    content_->stamp = currentStamp(path_);
    content_->lines = std::move(lines);
    return true;
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const auto& lines = content().lines;
    const std::string sectionBytes = cp1252::fromUtf8(section), keyBytes = cp1252::fromUtf8(key);
    const auto loc = locate(lines, sectionBytes, keyBytes);
    if (!loc.keyLine) return cp1252::leftChars(defaultValue, kMaxValueChars);
    std::string_view value = keyLine(lines[*loc.keyLine])->value;
    // A value in matching quotes is given without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cp1252::toUtf8(value.substr(0, std::min(value.size(), kMaxValueChars)));
}

// Whether a write may change the file now: it can be read, and when it could not be
// read or another writer replaced it since, it is read again first. False with the
// cause recorded otherwise.
bool ProfileFile::freshForWriting() const {
    Content& c = content();
    if (c.error != 0 || currentStamp(path_) != c.stamp) {
        c.loaded = false;
        content();
    }
    if (c.error == 0) return true;
    files::recordWriteError(c.error);
    return false;
}

bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) const {
    const std::string sectionBytes = cp1252::fromUtf8(section), keyBytes = cp1252::fromUtf8(key);
    const std::string valueBytes = cp1252::fromUtf8(value);
    if (!fitsOneLine(sectionBytes) || !fitsOneLine(keyBytes) || !fitsOneLine(valueBytes) ||
        valueBytes.size() > kMaxValueChars) {
        files::recordWriteError(EINVAL);
        return false;
    }
    if (!freshForWriting()) return false;
    auto lines = content_->lines;
    const std::string newLine = keyBytes + "=" + storedValue(valueBytes);
    const auto loc = locate(lines, sectionBytes, keyBytes);
    if (loc.keyLine) {
        lines[*loc.keyLine] = newLine;
    } else if (loc.sectionLine) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.sectionEnd), newLine);
    } else {
        lines.push_back("[" + sectionBytes + "]");
        lines.push_back(newLine);
    }
    return replaceLines(std::move(lines));
}

bool ProfileFile::deleteKey(std::string_view section, std::string_view key) const {
    if (!freshForWriting()) return false;
    const auto& lines = content_->lines;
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
    return replaceLines(std::move(kept));
}

double ProfileFile::getNumber(std::string_view section, std::string_view key, double defaultValue) const {
    return numtext::leadingNumber(getString(section, key, numtext::invariantShort(defaultValue)));
}

bool ProfileFile::writeNumber(std::string_view section, std::string_view key, double value,
                              int significantDigits) const {
    return writeString(section, key, numtext::invariantShort(value, significantDigits));
}

}  // namespace qv
