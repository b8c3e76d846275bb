#include "core/platform/profile.h"

#include "core/platform/anchoredFolder.h"
#include "core/platform/cp1252.h"
#include "core/platform/fileStamp.h"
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

// One line of the file: its text, and its end as the file has it ("\r\n", "\n", a lone
// "\r" of some editors, or nothing for a last line without one), so that a line the
// program does not write goes back with its own bytes.
struct Line {
    std::string text;
    std::string end;
    bool operator==(const Line&) const = default;
};

// A line the program writes ends as every text file it writes.
constexpr std::string_view kLineEnd = "\r\n";
Line writtenLine(std::string text) { return {std::move(text), std::string(kLineEnd)}; }

using files::FileStamp;

struct ReadResult {
    int error = 0;  // 0: read, or not there
    bool found = true;  // false: nothing at its name, or a link to nothing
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
        if (FileStamp::of(path).present && !files::exists(path)) result.error = EISDIR;  // not a file
        else if (e != ENOENT && e != ENOTDIR) result.error = e ? e : EIO;
        else result.found = false;
        return result;
    }
    const int fd = ::fileno(f);
    struct stat st{};
    if (::fstat(fd, &st) != 0) result.error = errno;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) result.error = EOVERFLOW;
    else result.stamp = FileStamp::of(st);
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

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The file as lines, and whether it is UTF-8: a UTF-8 byte-order mark says so.
struct ParsedFile {
    bool utf8 = false;
    std::vector<Line> lines;
};

ParsedFile parse(std::string_view bytes) {
    ParsedFile file;
    file.utf8 = bytes.starts_with(kUtf8Mark);
    if (file.utf8) bytes.remove_prefix(kUtf8Mark.size());
    // A line ends at CR LF, LF or a lone CR, whichever comes first.
    while (!bytes.empty()) {
        const auto breakAt = bytes.find_first_of("\r\n");
        Line line;
        line.text = bytes.substr(0, breakAt);
        if (breakAt != std::string_view::npos)
            line.end = bytes.substr(breakAt, bytes.substr(breakAt).starts_with("\r\n") ? 2 : 1);
        bytes.remove_prefix(breakAt == std::string_view::npos ? bytes.size() : breakAt + line.end.size());
        file.lines.push_back(std::move(line));
    }
    return file;
}

// The bytes of the file: its mark when it is UTF-8, then its lines. A last line
// without an end that is no longer last takes one.
std::string fileBytes(bool utf8, const std::vector<Line>& lines) {
    std::string out(utf8 ? kUtf8Mark : std::string_view());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].text;
        out += lines[i].end.empty() && i + 1 < lines.size() ? std::string(kLineEnd) : lines[i].end;
    }
    return out;
}

// A text of the interface (UTF-8) in the file's own encoding, and back.
std::string toFile(bool utf8, std::string_view text) { return utf8 ? std::string(text) : cp1252::fromUtf8(text); }
std::string fromFile(bool utf8, std::string_view bytes) { return utf8 ? std::string(bytes) : cp1252::toUtf8(bytes); }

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

Location locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i].text;
        if (const auto name = sectionName(text)) {
            if (inside) break;
            inside = !loc.sectionLine && sameName(*name, section);
            if (inside) {
                loc.sectionLine = i;
                loc.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!trim(text).empty()) loc.sectionEnd = i + 1;
        const auto kv = keyLine(text);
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

// Gives the key its value: its first line in the section's first part is replaced;
// a missing key goes after the section's last line, a missing section at the end.
// Names and value are in the file's encoding.
void setKey(std::vector<Line>& lines, const std::string& section, const std::string& key, const std::string& value) {
    Line line = writtenLine(key + "=" + storedValue(value));
    const auto loc = locate(lines, section, key);
    if (loc.keyLine) {
        lines[*loc.keyLine] = std::move(line);
    } else if (loc.sectionLine) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.sectionEnd), std::move(line));
    } else {
        lines.push_back(writtenLine("[" + section + "]"));
        lines.push_back(std::move(line));
    }
}

// Removes every line of the key in every part of the file headed by the section, so
// that no second line of a hand-edited file brings the key back.
void removeKey(std::vector<Line>& lines, const std::string& section, const std::string& key) {
    bool inside = false;
    std::erase_if(lines, [&](const Line& line) {
        if (const auto name = sectionName(line.text)) {
            inside = sameName(*name, section);
            return false;
        }
        const auto kv = inside ? keyLine(line.text) : std::nullopt;
        return kv && sameName(kv->key, key);
    });
}

// The value of a key line as the interface gives it. A value in matching quotes is
// given without them. A NUL (the end of a value for the readers of profile files) ends
// it: what is read can always be written back.
std::string valueRead(bool utf8, std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    value = value.substr(0, value.find('\0'));
    return cp1252::leftChars(fromFile(utf8, value), ProfileFile::kMaxValueChars);
}

files::SaveResult failedWrite(int error) {
    files::recordWriteError(error);
    return files::SaveResult(files::SaveResult::Outcome::Failed, error);
}

}  // namespace

struct ProfileFile::Content {
    bool loaded = false;
    bool told = true;  // the observer heard of the last reading
    bool quiet = false;  // readings are told later (the save lock is held)
    int error = 0;
    bool found = false;
    FileStamp stamp;
    bool utf8 = false;
    std::vector<Line> lines;
};

ProfileFile::ProfileFile(std::string path, ReadObserver observer, LockObserver lockObserver)
    : path_(std::move(path)),
      observer_(std::move(observer)),
      lockObserver_(std::move(lockObserver)),
      content_(std::make_shared<Content>()) {}

ProfileFile::Content& ProfileFile::content() const {
    if (!content_->loaded) {
        const ReadResult read = readBounded(path_, kMaxFileBytes);
        ParsedFile parsed = parse(read.bytes);
        content_->loaded = true;
        content_->error = read.error;
        content_->found = read.found;
        content_->stamp = read.stamp;
        content_->utf8 = parsed.utf8;
        content_->lines = std::move(parsed.lines);
        content_->told = false;
        if (!content_->quiet) tellRead();
    }
    return *content_;
}

void ProfileFile::tellRead() const {
    if (content_->told) return;
    content_->told = true;
    if (observer_) observer_(path_, content_->error);
}

int ProfileFile::readError() const { return content().error; }

bool ProfileFile::found() const { return content().found; }

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const Content& c = content();
    const auto loc = locate(c.lines, toFile(c.utf8, section), toFile(c.utf8, key));
    if (!loc.keyLine) return cp1252::leftChars(defaultValue, kMaxValueChars);
    return valueRead(c.utf8, keyLine(c.lines[*loc.keyLine].text)->value);
}

std::vector<ProfileFile::SectionKey> ProfileFile::sectionKeys(std::string_view section) const {
    const Content& c = content();
    const std::string name = toFile(c.utf8, section);
    std::vector<SectionKey> keys;
    std::optional<int> part;  // the header the lines are under, when it is the section's
    int headers = 0;
    for (const Line& line : c.lines) {
        if (const auto header = sectionName(line.text)) {
            part = sameName(*header, name) ? std::optional<int>(headers++) : std::nullopt;
            continue;
        }
        const auto kv = part ? keyLine(line.text) : std::nullopt;
        if (kv && !kv->key.empty()) keys.push_back({fromFile(c.utf8, kv->key), valueRead(c.utf8, kv->value), *part});
    }
    return keys;
}

// Whether a write may change the file now: it can be read, and when it could not be
// read or another writer replaced it since, it is read again first. 0, or the errno
// that keeps the file from being read.
int ProfileFile::freshForWriting() const {
    Content& c = content();
    if (c.error != 0 || FileStamp::of(path_) != c.stamp) {
        c.loaded = false;
        content();
    }
    return c.error;
}

files::SaveResult ProfileFile::writeKeys(std::string_view section, const std::vector<KeyChange>& changes) const {
    // Only what is written must fit its line; a removal may name any key the file has.
    const auto written = [](const KeyChange& c) { return c.value.has_value(); };
    const auto storable = [](const KeyChange& c) {
        return !c.value ||
               (fitsOneLine(c.key) && fitsOneLine(*c.value) && cp1252::charCount(*c.value) <= kMaxValueChars);
    };
    if (!std::all_of(changes.begin(), changes.end(), storable) ||
        (std::any_of(changes.begin(), changes.end(), written) && !fitsOneLine(section)))
        return failedWrite(EINVAL);
    // Read, and a failure told, before the lock is taken. From the check of the stamp
    // to the rename, no other copy's save comes between; a reading there (another copy
    // saved meanwhile) is told once the lock is let go: `quiet`, made before the lock,
    // ends after it.
    if (const int error = freshForWriting()) return failedWrite(error);
    struct Quiet {
        const ProfileFile& file;
        explicit Quiet(const ProfileFile& f) : file(f) { file.content_->quiet = true; }
        ~Quiet() {
            file.content_->quiet = false;
            file.tellRead();
        }
    } quiet(*this);
    files::SaveLock lock(path_, lockObserver_.waiter.get());
    const auto refusedForLock = [&](int error) {
        lock.release();
        if (lockObserver_.after) lockObserver_.after(lock, error);
        return failedWrite(files::kSaveRefusedForLock);
    };
    if (lock.unavailable()) return refusedForLock(lock.error());
    if (const int error = freshForWriting()) return failedWrite(error);
    Content& c = *content_;
    // A code-page file cannot hold every character: one it cannot hold is refused
    // rather than stored as "?" (a file with the UTF-8 mark takes any).
    const auto outsideCodePage = [](std::string_view text) { return cp1252::firstOutside(text).has_value(); };
    if (!c.utf8 && (outsideCodePage(section) || std::any_of(changes.begin(), changes.end(), [&](const KeyChange& k) {
                        return outsideCodePage(k.key) || (k.value && outsideCodePage(*k.value));
                    })))
        return failedWrite(EILSEQ);
    auto lines = c.lines;
    const std::string sectionText = toFile(c.utf8, section);
    for (const auto& change : changes) {
        const std::string key = toFile(c.utf8, change.key);
        if (change.value) setKey(lines, sectionText, key, toFile(c.utf8, *change.value));
        else removeKey(lines, sectionText, key);
    }
    if (lines == c.lines) {
        // Nothing to write, so no replacement clears what a killed save left: done here,
        // in the folder a save would write in (anchoredFolder.h).
        files::removeStaleTemporaries(path_);
        return files::SaveResult(files::SaveResult::Outcome::Saved, 0);
    }
    const std::string bytes = fileBytes(c.utf8, lines);
    // The reader takes no more: a larger file would read as unreadable at the next
    // start, every setting back to its default and none saved again.
    if (bytes.size() > kMaxFileBytes) return failedWrite(EOVERFLOW);
    FileStamp newStamp;
    const files::SaveResult result = files::replaceAtomically(path_, bytes, &newStamp, [&] { return lock.confirm(); });
    if (!result && result.error() == ENOLCK) return refusedForLock(ENOLCK);
    lock.release();
    if (lockObserver_.after) lockObserver_.after(lock, 0);
    if (result) {
        c.stamp = newStamp;
        c.lines = std::move(lines);
    }
    return result;
}

std::optional<std::string_view> numberedKeyDigits(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !sameName(name.substr(0, prefix.size()), prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return digits;
}

bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) const {
    return static_cast<bool>(writeKeys(section, {{std::string(key), std::string(value)}}));
}

bool ProfileFile::deleteKey(std::string_view section, std::string_view key) const {
    return static_cast<bool>(writeKeys(section, {{std::string(key), std::nullopt}}));
}

double ProfileFile::getNumber(std::string_view section, std::string_view key, double defaultValue) const {
    return numtext::leadingNumber(getString(section, key, numtext::invariantShort(defaultValue)));
}

bool ProfileFile::writeNumber(std::string_view section, std::string_view key, double value,
                              int significantDigits) const {
    return writeString(section, key, numtext::invariantShort(value, significantDigits));
}

}  // namespace qv
