#include "core/platform/files.h"

#include "core/platform/anchoredFolder.h"
#include "core/platform/descriptor.h"
#include "core/platform/fileOwner.h"
#include "core/platform/heldFolder.h"
#include "core/platform/recordLock.h"
#include "core/platform/saveLock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

// The steps of a save: the temporary file beside the data file, its writing and flush,
// the rename over the old file and the folder's flush, and the removal of the
// temporaries that dead saves left, each a call relative to the folder the save holds
// open (anchoredFolder.h); with them the other changes of the folder's entries
// (removals, renames, files kept aside) and the fault injection of the tests.
namespace qv::files {
namespace {

thread_local int lastError = 0;
WriteHook& writeHook() {
    static WriteHook hook;
    return hook;
}

// The injected failure of a step, or 0.
int injected(WriteStep step, const std::string& path) { return writeHook() ? writeHook()(step, path) : 0; }

constexpr std::size_t kSuffixChars = 6;
constexpr std::string_view kTemporaryMark = ".~new.";

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::string suffix(kSuffixChars, 'X');
    for (char& c : suffix) c = kChars[device() % (sizeof kChars - 1)];
    return suffix;
}

// The longest file name the open folder's file system takes.
std::size_t longestName(int folder) {
    const long n = ::fpathconf(folder, _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

// A short digest of a whole name, "~" and 8 hexadecimal digits (FNV-1a), that tells
// apart two names cut at the same place.
std::string nameDigest(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char text[10];
    std::snprintf(text, sizeof text, "~%08x", hash);
    return text;
}

// The start of a temporary name of `name`.
std::string temporaryStem(int folder, const std::string& name) {
    return nameBesideIn(folder, name, kTemporaryMark, kSuffixChars);
}

// Why a save may not replace the existing file `name` of the open folder (an errno), or
// 0. Only an ordinary file is replaced. A file without write permission is kept as it
// is, also for the superuser, whom the system would let write anything: the user's
// read-only mark (no write bit at all) holds for every account.
int replacementRefused(int folder, const std::string& name, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return EISDIR;  // a folder, a pipe or a device bears the name
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::geteuid() != 0 && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// Creates the new file exclusively beside the file replaced, in the open folder (never
// through a link, never over a file that is there) and locks it for the time of the
// save. It takes the old file's permission bits and, where the system allows, its
// owner; the first file of a name made by the superuser in a folder of another user is
// that user's (createFileAt). `temp` receives its name.
int createTemporary(const std::string& path, const AnchoredFolder& folder, const struct stat* old, std::string& temp) {
    if (const int e = injected(WriteStep::Create, path)) {
        errno = e;
        return -1;
    }
    const int at = folder.descriptor();
    const std::string stem = temporaryStem(at, folder.name());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + randomSuffix();
        const int fd = createFileAt(at, temp, O_WRONLY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        const auto failed = [&] {
            const int e = errno;
            ::close(fd);
            ::unlinkat(at, temp.c_str(), 0);
            errno = e;
            return -1;
        };
        // Another save's clean-up may have taken the new file for a dead one between
        // its creation and the lock: then it is gone, and a new name is tried. (A file
        // system without locks keeps the file unlocked: no clean-up can lock it either.)
        (void)lockWholeFile(fd, LockMode::Exclusive, true);
        struct stat st{};
        if (::fstat(fd, &st) != 0) return failed();
        if (st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (old) {
            if (old->st_uid != st.st_uid || old->st_gid != st.st_gid) (void)!::fchown(fd, old->st_uid, old->st_gid);
            if (::fchmod(fd, old->st_mode & 07777) != 0) return failed();
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Flushes the open folder's entries (the rename) to the disk.
int syncFolder(const std::string& path, int folder) {
    if (const int e = injected(WriteStep::SyncFolder, path)) return e;
    const int dir = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    const int e = ::fsync(dir) == 0 || errno == EINVAL ? 0 : errno;  // some file systems cannot sync a folder
    ::close(dir);
    return e;
}

// The temporaries are regular files named "<stem>XXXXXX" (and "<name>.~new" of older
// versions). A save holds a write lock on its temporary file until it is renamed (a
// record lock, which the copies on a file server's clients hold on the server too), so
// a temporary on which a read lock can be had has no live writer; another process's
// save in progress is left alone. Where the file system gives no record lock, a
// temporary untouched for the save lock's bound (SaveLock::kStaleAfter) is a dead
// save's: a save writes its temporary at once, and one stalled longer is taken for
// dead by the save lock too.
void removeStaleTemporariesIn(int folder, const std::string& name) {
    const std::string stem = temporaryStem(folder, name);
    const std::string olderName = name + ".~new";
    for (const std::string& entryName : entryNamesIn(folder)) {
        const bool ours = entryName == olderName || (entryName.size() == stem.size() + kSuffixChars &&
                                                      entryName.compare(0, stem.size(), stem) == 0);
        if (!ours) continue;
        const int fd = ::openat(folder, entryName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            const int e = lockWholeFile(fd, LockMode::Shared);
            const auto age = std::chrono::seconds(std::time(nullptr) - st.st_mtime);
            if (e == 0 || (noLockThere(e) && age >= SaveLock::kStaleAfter)) ::unlinkat(folder, entryName.c_str(), 0);
        }
        ::close(fd);
    }
}

// The first free backup name of `name` in the open folder: "<name>.bak", "<name>.bak1", ...
std::string backupNameIn(int folder, const std::string& name) {
    std::string backup = name + ".bak";
    struct stat st{};
    for (int k = 1; ::fstatat(folder, backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++k)
        backup = name + ".bak" + std::to_string(k);
    return backup;
}

// The file renamed to its first free backup name in the open folder (never over an
// entry that is there); nullopt with lastError set when the rename failed.
std::optional<std::string> keepAsideIn(int folder, const std::string& name) {
    const std::string backup = backupNameIn(folder, name);
    int e = ::renameat2(folder, name.c_str(), folder, backup.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (e == EINVAL || e == ENOSYS) e = ::renameat(folder, name.c_str(), folder, backup.c_str()) == 0 ? 0 : errno;
    lastError = e;
    if (e != 0) return std::nullopt;
    return backup;
}

// Writes the pieces `produce` hands over to the open file; the first failure (an
// errno) stops the writing.
int writePieces(int fd, const std::string& path, const std::function<bool(const PieceWriter&)>& produce) {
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
    return error;
}

// The stat of the file a save replaces, as the open folder holds it under the name
// (never through a link): false when nothing bears the name.
bool oldFile(const AnchoredFolder& folder, int opened, struct stat& old, int& error) {
    error = 0;
    if ((opened >= 0 ? ::fstat(opened, &old) : ::fstatat(folder.descriptor(), folder.name().c_str(), &old,
                                                           AT_SYMLINK_NOFOLLOW)) == 0)
        return true;
    if (errno != ENOENT) error = errno;
    return false;
}

// The save itself, in the folder judged and held open: `produce` writes the new file's
// pieces, and receives the old file open for reading when `readOld` asks for it (the
// file judged, opened once without following a link; -1 when there is none).
SaveResult replaceInFolder(const std::string& path, bool readOld,
                           const std::function<bool(const PieceWriter&, int old)>& produce, FileStamp* written,
                           const RenameCheck& beforeRename) {
    const auto failed = [](int error) {
        lastError = error;
        return SaveResult(SaveResult::Outcome::Failed, error);
    };
    lastError = 0;
    // Every link on the way is judged (linkTrust.h): a link this process may not follow
    // refuses the save before anything is written, renamed or made. The folder reached
    // is held open and every step is made in it (anchoredFolder.h).
    const AnchoredFolder folder(path);
    if (folder.error()) return failed(folder.error());
    const int at = folder.descriptor();
    const Descriptor oldOpen(readOld ? ::openat(at, folder.name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                                     : -1);
    const int opened = oldOpen.get();
    if (readOld && opened < 0 && errno != ENOENT) return failed(errno);
    struct stat old{};
    int error = 0;
    const bool hasOld = oldFile(folder, opened, old, error);
    if (error != 0) return failed(error);
    if (hasOld) {
        if (const int refused = replacementRefused(at, folder.name(), old)) return failed(refused);
    }
    removeStaleTemporariesIn(at, folder.name());
    std::string temp;
    const int fd = createTemporary(path, folder, hasOld ? &old : nullptr, temp);
    if (fd < 0) return failed(errno ? errno : EIO);
    error = writePieces(fd, path, [&](const PieceWriter& write) { return produce(write, opened); });
    if (error == 0) error = injected(WriteStep::Sync, path);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    const FileStamp stamp = error == 0 ? FileStamp::ofDescriptor(fd) : FileStamp{};
    // The lock on the new file holds until it carries the old file's name.
    if (error == 0) error = injected(WriteStep::Rename, path);
    if (error == 0) error = folder.stillNamed();
    if (error == 0 && beforeRename) error = beforeRename();
    if (error == 0 && ::renameat(at, temp.c_str(), at, folder.name().c_str()) != 0) {
        error = errno;
        // The temporary gone from under a save stalled past the lock's bound: the copy
        // that took the lock for abandoned removed it, and the lock says so.
        if (error == ENOENT && beforeRename)
            if (const int lost = beforeRename()) error = lost;
    }
    if (error != 0) ::unlinkat(at, temp.c_str(), 0);
    ::close(fd);
    if (error != 0) return failed(error);
    if (written) *written = stamp;
    // From here on the new content bears the name: whatever the folder's flush does,
    // the save is made (and the old file gone), so it is never reported as failed.
    lastError = syncFolder(path, at);
    return lastError == 0 ? SaveResult(SaveResult::Outcome::Saved, 0)
                          : SaveResult(SaveResult::Outcome::SavedUnflushed, lastError);
}

}  // namespace

int lastWriteError() { return lastError; }

void removeStaleTemporaries(const std::string& path) {
    const AnchoredFolder folder(path);
    if (!folder.error()) removeStaleTemporariesIn(folder.descriptor(), folder.name());
}

int openForWritingFromStart(const std::string& path) {
    // No link is followed at the name; the folders on the way are judged as a save's.
    const AnchoredFolder folder(path, Way::LastLink::Kept);
    if (folder.error()) {
        errno = folder.error();
        return -1;
    }
    const int at = folder.descriptor();
    const char* name = folder.name().c_str();
    // Without blocking, so that a pipe bearing the name cannot hold the program. A file
    // made here is made as every new file of the program (createFileAt); one that is
    // there keeps its owner.
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = createFileAt(at, name, kFlags, 0666);
    if (fd < 0 && errno == EEXIST) fd = ::openat(at, name, kFlags);
    if (fd < 0) return -1;
    struct stat st{};
    int error = ::fstat(fd, &st) != 0 ? errno : replacementRefused(at, name, st);
    // A file with other names is not emptied (they keep their content, as a save
    // leaves them): this name goes to a new file.
    if (error == 0 && st.st_nlink > 1) {
        ::close(fd);
        fd = ::unlinkat(at, name, 0) == 0 ? createFileAt(at, name, kFlags, 0666) : -1;
        if (fd < 0) return -1;
    }
    if (error == 0 && ::ftruncate(fd, 0) != 0) error = errno;
    const int flags = error == 0 ? ::fcntl(fd, F_GETFL) : 0;
    if (error == 0 && (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)) error = errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void recordWriteError(int errnoValue) { lastError = errnoValue; }

std::string temporaryPrefix(const std::string& path) { return nameBeside(path, kTemporaryMark, kSuffixChars); }

std::string nameBesideIn(int folder, const std::string& name, std::string_view mark, std::size_t suffixChars) {
    const std::size_t room = longestName(folder) - mark.size() - suffixChars;
    if (name.size() <= room) return name + std::string(mark);
    // Where the whole would not fit, the name is cut (at a character boundary) and the
    // digest of the whole name follows the cut: two names that differ only past the cut
    // keep names of their own.
    const std::string digest = nameDigest(name);
    std::size_t cut = room > digest.size() ? room - digest.size() : 0;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + digest + std::string(mark);
}

std::string nameBeside(const std::string& path, std::string_view mark, std::size_t suffixChars) {
    const Descriptor folder(openFolderOf(path));
    return join(folderOf(path), nameBesideIn(folder.get(), nameOf(path), mark, suffixChars));
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void setWriteHook(WriteHook hook) { writeHook() = std::move(hook); }

SaveResult replaceAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                             FileStamp* written, const RenameCheck& beforeRename) {
    return replaceInFolder(path, false, [&](const PieceWriter& write, int) { return produce(write); }, written,
                           beforeRename);
}

int saveRefusal(const std::string& target, const struct stat& st) {
    const Descriptor folder(openFolderOf(target));
    return folder.get() < 0 ? errno : replacementRefused(folder.get(), nameOf(target), st);
}

SaveResult replaceWritingOver(const std::string& path, std::size_t headLimit, const OverWriter& writeOver) {
    return replaceInFolder(
        path, true,
        [&](const PieceWriter& write, int old) {
            std::optional<Bytes> head = old < 0 ? Bytes{} : readUpTo(old, headLimit);
            if (!head) return false;
            writeOver(*head);
            return write(head->data(), head->size()) && (old < 0 || copyTail(old, head->size(), write));
        },
        nullptr, {});
}

bool rename(const std::string& from, const std::string& to) {
    const Reach source(from), destination(to);
    lastError = ::renameat(source.at(), source.rest().c_str(), destination.at(), destination.rest().c_str()) == 0 ? 0
                                                                                                                  : errno;
    return lastError == 0;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (const int error = injected(WriteStep::Move, from)) {
        lastError = error;
        return false;
    }
    const Reach source(from), destination(to);
    if (::renameat2(source.at(), source.rest().c_str(), destination.at(), destination.rest().c_str(),
                    RENAME_NOREPLACE) == 0) {
        lastError = 0;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        lastError = errno;
        return false;
    }
    // A file system that cannot refuse the replacement itself: checked just before.
    if (entryExists(to)) {
        lastError = EEXIST;
        return false;
    }
    return rename(from, to);
}

std::string backupNameOf(const std::string& path) {
    const Descriptor folder(openFolderOf(path));
    if (folder.get() < 0) return path + ".bak";  // nothing there to take the first name
    return join(folderOf(path), backupNameIn(folder.get(), nameOf(path)));
}

std::optional<std::string> keepAside(const std::string& path) {
    const Descriptor folder(openFolderOf(path));
    if (folder.get() < 0) {
        lastError = errno;
        return std::nullopt;
    }
    const std::optional<std::string> backup = keepAsideIn(folder.get(), nameOf(path));
    return backup ? std::optional(join(folderOf(path), *backup)) : std::nullopt;
}

std::optional<std::string> keepReplacedAside(const std::string& path) {
    const AnchoredFolder folder(path);
    lastError = folder.error() ? folder.error() : folder.stillNamed();
    if (lastError != 0) return std::nullopt;
    const std::optional<std::string> backup = keepAsideIn(folder.descriptor(), folder.name());
    return backup ? std::optional(folder.shown(*backup)) : std::nullopt;
}

bool remove(const std::string& path) {
    if (const int error = injected(WriteStep::Remove, path)) {
        errno = error;
        return false;
    }
    const Reach reach(path);
    return ::unlinkat(reach.at(), reach.rest().c_str(), 0) == 0;
}

SaveResult replaceAtomically(const std::string& path, const void* data, std::size_t size, FileStamp* written,
                             const RenameCheck& beforeRename) {
    return replaceAtomically(
        path, [data, size](const PieceWriter& write) { return write(data, size); }, written, beforeRename);
}

}  // namespace qv::files
