#include "core/platform/files.h"

#include "core/platform/heldFolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The readers of files and the names of paths. A path under the program's held folder
// is reached from the open folder (heldFolder.h), any other by its name. The save's
// steps are in fileSave.cpp, the byte codec in fileBytes.cpp.
namespace qv::files {
namespace {

// The bytes read by this thread (bytesRead).
thread_local std::uint64_t readSoFar = 0;

// The entry a path names, its links followed or not; false with errno set.
bool statOf(const std::string& path, struct stat& st, bool followLinks) {
    const Reach reach(path);
    return ::fstatat(reach.at(), reach.rest().c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

FileStamp FileStamp::of(const std::string& path) {
    struct stat st{};
    return statOf(path, st, true) ? of(st) : FileStamp{};
}

bool exists(const std::string& path) {
    struct stat st{};
    return statOf(path, st, true) && S_ISREG(st.st_mode);
}

bool entryExists(const std::string& path) {
    struct stat st{};
    return statOf(path, st, false);
}

bool entryStat(const std::string& path, struct stat& st) { return statOf(path, st, false); }

std::optional<std::uint64_t> size(const std::string& path) {
    struct stat st{};
    if (!statOf(path, st, true) || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::FILE* openForReading(const std::string& path) {
    // Opened without blocking so that a pipe without a writer cannot hold the program;
    // the file's kind is then read from the open descriptor itself.
    const int fd = openReached(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

std::optional<Bytes> readAll(const std::string& path) {
    std::FILE* f = openForReading(path);
    if (!f) return std::nullopt;
    Bytes bytes;
    // One read for the whole file when its length is known, then whatever follows.
    struct stat st{};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    unsigned char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    readSoFar += bytes.size();
    return bytes;
}

namespace {

ReadHook& readHook() {
    static ReadHook hook;
    return hook;
}

ReadFault faultOfOpen(const std::string& path, int error) {
    switch (error) {
    case ENOENT: {
        struct stat st{};
        return statOf(path, st, false) && S_ISLNK(st.st_mode) ? ReadFault::BrokenLink : ReadFault::Missing;
    }
    case ENOTDIR: return ReadFault::Missing;
    case EACCES:
    case EPERM: return ReadFault::Permission;
    case EISDIR:
    case ENXIO:
    case ENODEV: return ReadFault::NotOrdinary;
    default: return ReadFault::Io;
    }
}

}  // namespace

void setReadHook(ReadHook hook) { readHook() = std::move(hook); }

std::uint64_t bytesRead() { return readSoFar; }

ReadFile::ReadFile(const std::string& path) {
    if (const int e = readHook() ? readHook()(path) : 0) {
        fault_ = faultOfOpen(path, e);
        return;
    }
    // Opened without blocking so that a pipe without a writer cannot hold the program.
    const int fd = openReached(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault_ = faultOfOpen(path, errno);
        return;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        fault_ = ReadFault::Io;
    } else if (!S_ISREG(st.st_mode)) {
        fault_ = ReadFault::NotOrdinary;
    } else {
        fd_ = fd;
        size_ = static_cast<std::uint64_t>(st.st_size);
        return;
    }
    ::close(fd);
}

ReadFile::~ReadFile() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Up to n bytes of the open file from the offset, never past `size` (its length when it
// was opened: a file that grew since is read only up to it); nullopt when a read fails.
std::optional<Bytes> readRange(int fd, std::uint64_t size, std::uint64_t offset, std::size_t n) {
    // The buffer never outgrows what the file holds at that offset.
    const std::uint64_t available = offset < size ? size - offset : 0;
    Bytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(n, available)));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return std::nullopt;
        if (r == 0) break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(r);
    }
    readSoFar += got;
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<Bytes> ReadFile::read(std::uint64_t offset, std::size_t n) {
    if (fd_ < 0) return std::nullopt;
    auto bytes = readRange(fd_, size_, offset, n);
    if (!bytes) fault_ = ReadFault::Io;
    return bytes;
}

std::optional<Bytes> readUpTo(int fd, std::size_t limit) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return readRange(fd, static_cast<std::uint64_t>(st.st_size), 0, limit);
}

std::optional<Bytes> readUpTo(const std::string& path, std::size_t limit, ReadFault* fault) {
    ReadFile file(path);
    auto bytes = file.read(0, limit);
    if (fault) *fault = file.fault();
    return bytes;
}

bool copyTail(const std::string& path, std::uint64_t offset, const std::function<bool(const void*, std::size_t)>& write) {
    ReadFile file(path);
    if (!file.isOpen()) return file.fault() == ReadFault::Missing;
    return copyTail(file.descriptor(), offset, write);
}

bool copyTail(int fd, std::uint64_t offset, const std::function<bool(const void*, std::size_t)>& write) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    constexpr std::size_t kPiece = 1 << 16;
    for (std::uint64_t at = offset; at < size;) {
        const auto piece = readRange(fd, size, at, kPiece);
        if (!piece) return false;
        if (piece->empty()) break;  // the file shrank meanwhile
        if (!write(piece->data(), piece->size())) return false;
        at += piece->size();
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::vector<std::string> entryNamesIn(int folder) {
    std::vector<std::string> names;
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace qv::files
