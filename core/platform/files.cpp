#include "core/platform/files.h"

#include "core/platform/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {
namespace {

// The bytes read by this thread (bytesRead).
thread_local std::uint64_t readSoFar = 0;

}  // namespace

bool exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool entryExists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<std::uint64_t> size(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::FILE* openForReading(const std::string& path) {
    // Opened without blocking so that a pipe without a writer cannot hold the program;
    // the file's kind is then read from the open descriptor itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? ReadFault::BrokenLink : ReadFault::Missing;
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

std::optional<Bytes> ReadFile::read(std::uint64_t offset, std::size_t n) {
    if (fd_ < 0) return std::nullopt;
    // The buffer never outgrows what the file holds at that offset (a file that grew
    // since it was opened is read only up to its length then).
    const std::uint64_t available = offset < size_ ? size_ - offset : 0;
    Bytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(n, available)));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            fault_ = ReadFault::Io;
            return std::nullopt;
        }
        if (r == 0) break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(r);
    }
    readSoFar += got;
    bytes.resize(got);
    return bytes;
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
    constexpr std::size_t kPiece = 1 << 16;
    for (std::uint64_t at = offset; at < file.size(); at += kPiece) {
        const auto piece = file.read(at, kPiece);
        if (!piece) return false;
        if (piece->empty()) break;
        if (!write(piece->data(), piece->size())) return false;
    }
    return true;
}

bool replaceAtomically(const std::string& path, const void* data, std::size_t size) {
    return replaceAtomically(path, [data, size](const PieceWriter& write) { return write(data, size); });
}

namespace {

thread_local int lastError = 0;
WriteHook& writeHook() {
    static WriteHook hook;
    return hook;
}

// The injected failure of a step, or 0.
int injected(WriteStep step, const std::string& path) { return writeHook() ? writeHook()(step, path) : 0; }

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::size_t kSuffixChars = 6;

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::string suffix(kSuffixChars, 'X');
    for (char& c : suffix) c = kChars[device() % (sizeof kChars - 1)];
    return suffix;
}

// Removes the temporary files an earlier save of `path` left when it was killed:
// regular files named "<name>.~new.XXXXXX" (and "<name>.~new" of older versions).
void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + ".~new";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const bool ours = name == prefix || (name.size() == prefix.size() + 1 + kSuffixChars &&
                                             name.substr(0, prefix.size() + 1) == prefix + ".");
        if (!ours) continue;
        struct stat st{};
        const std::string full = join(folder, std::string(name));
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(dir);
}

// Creates the new file exclusively (never through a link, never over a file that is
// there), with the old file's permission bits when there is one.
int createTemporary(const std::string& path, std::string& temp) {
    struct stat old{};
    const bool hasOld = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (const int e = injected(WriteStep::Create, path)) {
        errno = e;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryPrefix(path) + randomSuffix();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && hasOld && ::fchmod(fd, old.st_mode & 07777) != 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = e;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Flushes a folder's entries (the rename) to the disk.
int syncFolder(const std::string& path) {
    if (const int e = injected(WriteStep::SyncFolder, path)) return e;
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    const int e = ::fsync(dir) == 0 || errno == EINVAL ? 0 : errno;  // some file systems cannot sync a folder
    ::close(dir);
    return e;
}

}  // namespace

int lastWriteError() { return lastError; }

std::string temporaryPrefix(const std::string& path) { return path + ".~new."; }

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void setWriteHook(WriteHook hook) { writeHook() = std::move(hook); }

bool replaceAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce) {
    lastError = 0;
    removeStaleTemporaries(path);
    std::string temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0) {
        lastError = errno ? errno : EIO;
        return false;
    }
    int error = 0;
    const PieceWriter write = [fd, &error, &path](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (error == 0 && size > 0) {
            if (const int e = injected(WriteStep::Write, path)) {
                error = e;
                break;
            }
            const ssize_t w = ::write(fd, p, size);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error = w < 0 ? errno : ENOSPC;
                break;
            }
            p += w;
            size -= static_cast<std::size_t>(w);
        }
        return error == 0;
    };
    if (!produce(write) && error == 0) error = EIO;
    if (error == 0) error = injected(WriteStep::Sync, path);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = injected(WriteStep::Rename, path);
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        lastError = error;
        return false;
    }
    lastError = syncFolder(path);
    return lastError == 0;
}

bool rename(const std::string& from, const std::string& to) {
    lastError = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    return lastError == 0;
}

std::optional<std::string> keepAside(const std::string& path) {
    std::string backup = path + ".bak";
    for (int k = 1; entryExists(backup); ++k) backup = path + ".bak" + std::to_string(k);
    if (!rename(path, backup)) return std::nullopt;
    return backup;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string textFileBytes(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const auto& line : utf8Lines) {
        out += cp1252::fromUtf8(line);
        out += "\r\n";
    }
    return out;
}

void ByteWriter::i16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<unsigned char>(u & 0xFF));
    out_.push_back(static_cast<unsigned char>(u >> 8));
}

void ByteWriter::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

void ByteWriter::f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    i32(static_cast<std::int32_t>(u));
}

void ByteWriter::f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

void ByteWriter::fixedText(std::string_view utf8, std::size_t chars) {
    const std::string bytes = cp1252::fromUtf8(cp1252::fixedField(utf8, chars));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::varText(std::string_view utf8) {
    const std::string bytes = cp1252::fromUtf8(utf8);
    i16(static_cast<std::int16_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }

void ByteWriter::padTo(std::size_t size) {
    if (out_.size() < size) zeros(size - out_.size());
}

bool ByteReader::take(void* dst, std::size_t n) {
    if (!ok_ || n > remaining()) {
        ok_ = false;
        std::memset(dst, 0, n);
        return false;
    }
    std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}

std::int16_t ByteReader::i16() {
    unsigned char b[2];
    take(b, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

std::int32_t ByteReader::i32() {
    unsigned char b[4];
    take(b, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

float ByteReader::f32() {
    const auto u = static_cast<std::uint32_t>(i32());
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double ByteReader::f64() {
    unsigned char b[8];
    take(b, 8);
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

std::string ByteReader::fixedText(std::size_t chars) {
    std::string bytes(chars, '\0');
    if (!take(bytes.data(), chars)) return {};
    return cp1252::toUtf8(bytes);
}

std::string ByteReader::varText() {
    const auto n = i16();
    if (n < 0) {
        ok_ = false;
        return {};
    }
    std::string bytes(static_cast<std::size_t>(n), '\0');
    if (!take(bytes.data(), bytes.size())) return {};
    return cp1252::toUtf8(bytes);
}

void ByteReader::skip(std::size_t n) {
    if (n > remaining()) ok_ = false;
    else pos_ += n;
}

void ByteReader::seek(std::size_t pos) {
    if (pos > size_) ok_ = false;
    else pos_ = pos;
}

}  // namespace qv::files
