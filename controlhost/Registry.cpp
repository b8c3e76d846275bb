#include "controlhost/Registry.h"

#include "core/platform/anchoredFolder.h"
#include "core/platform/fileOwner.h"
#include "core/platform/files.h"
#include "core/platform/recordLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace qv::host {
namespace {

constexpr const char* kHeader = "# Registered controls: identifier, class id, library, type library, version, class, "
                                "interface, event interface, help";

bool sameId(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));  // the last field, empty ones included
    return fields;
}

std::vector<RegistryEntry> parse(const std::string& text) {
    std::vector<RegistryEntry> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line);
        if (f.size() < 9 || f[0].empty()) continue;
        out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
    }
    return out;
}

std::string format(const std::vector<RegistryEntry>& entries) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& e : entries) {
        for (const std::string* f : {&e.progId, &e.clsid, &e.library, &e.typeLib, &e.typeLibVersion, &e.className,
                                     &e.interfaceName, &e.eventInterface})
            text += clean(*f) + "\t";
        text += clean(e.help) + "\n";
    }
    return text;
}

std::string readText(const std::string& path) {
    auto bytes = files::readAll(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Holds an exclusive lock on the registry's lock file (lockPathOf) for its lifetime: a
// record lock, which the registrations run on the clients of a file server sharing the
// program folder take on the server too. The lock file is made and opened in the folder
// a save of the registry judges, held open (anchoredFolder.h), never by its name again:
// made as every file of the program (createFileAt: the superuser's the folder owner's)
// and opened without following a link: a link at its name, whatever it leads to, fails
// the registration, as does a registry whose links may not be followed.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(open(path)) {
        if (fd_ >= 0) (void)files::lockWholeFile(fd_, files::LockMode::Exclusive, true);
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    static int open(const std::string& registryPath) {
        const files::AnchoredFolder folder(registryPath);
        if (folder.error()) {
            errno = folder.error();
            return -1;
        }
        const std::string name = files::saveLockNameIn(folder.descriptor(), folder.name());
        const int fd = files::createFileAt(folder.descriptor(), name, O_RDWR, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        return ::openat(folder.descriptor(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    int fd_;
};

namespace fs = std::filesystem;

// The library as the file holds it: relative to the registry's folder when it lies
// inside that folder, the full path otherwise.
std::string storedLibrary(const fs::path& folder, const std::string& library) {
    const fs::path relative = fs::path(library).lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return library;
    return relative.generic_string();
}

std::string resolvedLibrary(const fs::path& folder, const std::string& stored) {
    const fs::path library(stored);
    if (stored.empty()) return stored;
    if (library.is_relative()) return (folder / library).lexically_normal().string();
    std::error_code ec;
    if (fs::exists(library, ec)) return stored;
    const fs::path beside = folder / library.filename();
    return fs::exists(beside, ec) ? beside.string() : stored;
}

}  // namespace

std::string Registry::folder() const {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(fs::path(path_), ec), ec);
    return full.parent_path().string();
}

std::vector<RegistryEntry> Registry::storedEntries() const { return parse(readText(path_)); }

std::vector<RegistryEntry> Registry::entries() const {
    auto list = storedEntries();
    const fs::path where = folder();
    for (auto& e : list) e.library = resolvedLibrary(where, e.library);
    return list;
}

std::optional<RegistryEntry> Registry::find(const std::string& progId) const {
    // Only the entry found has its library resolved.
    for (auto& e : storedEntries()) {
        if (!sameId(e.progId, progId)) continue;
        e.library = resolvedLibrary(folder(), e.library);
        return e;
    }
    return std::nullopt;
}

template <typename Change>
bool Registry::update(Change change) const {
    FileLock lock(path_);
    if (!lock.ok()) return false;
    auto list = storedEntries();
    change(list);
    // A save whose folder could not be flushed is in place all the same.
    return static_cast<bool>(files::replaceAtomically(path_, format(list)));
}

bool Registry::add(const RegistryEntry& added) const {
    RegistryEntry entry = added;
    entry.library = storedLibrary(folder(), added.library);
    return update([&](std::vector<RegistryEntry>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return sameId(e.progId, entry.progId); });
        if (it != list.end())
            *it = entry;
        else
            list.push_back(entry);
    });
}

bool Registry::remove(const std::string& progId) const {
    return update([&](std::vector<RegistryEntry>& list) {
        std::erase_if(list, [&](auto& e) { return sameId(e.progId, progId); });
    });
}

}  // namespace qv::host
