#include "core/platform/anchoredFolder.h"

#include "core/platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qv::files {
namespace {

// Opens the folder (a path from "/" without links) without following any link on the
// way: by openat2 where the kernel has it, else one name at a time from "/". An O_PATH
// descriptor: it needs no right to read the folder, only to search the way to it.
int openWithoutLinks(const std::string& folder) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    // A kernel without openat2, or a sandbox that refuses calls it does not know.
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM)) return static_cast<int>(fd);
    if (folder.empty() || folder.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t begin = 1; at >= 0 && begin < folder.size();) {
        std::size_t end = folder.find('/', begin);
        if (end == std::string::npos) end = folder.size();
        const std::string name = folder.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty()) continue;
        const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(at);
        errno = e;
        at = next;
    }
    return at;
}

bool sameFolder(const struct stat& st, const JudgedFolder& judged) {
    return st.st_dev == judged.device && st.st_ino == judged.inode;
}

// The folder that bears the judged folder's name now is the one judged: 0, else
// kFolderChanged (a link met on the way, another folder, nothing).
int bearsName(const JudgedFolder& judged, int* opened) {
    const int fd = openWithoutLinks(judged.path);
    struct stat st{};
    const bool same = fd >= 0 && ::fstat(fd, &st) == 0 && sameFolder(st, judged);
    if (same && opened) *opened = fd;
    else if (fd >= 0) ::close(fd);
    return same ? 0 : kFolderChanged;
}

}  // namespace

AnchoredFolder::AnchoredFolder(const std::string& path) {
    std::optional<JudgedFolder> judged;
    file_ = replacedFile(path, judged);
    if (file_.empty()) {
        error_ = errno ? errno : EIO;
        return;
    }
    folder_ = folderOf(file_);
    steps_ = folder_;
    if (!judged) return;
    if ((error_ = bearsName(*judged, &fd_)) != 0) return;
    steps_ = "/proc/self/fd/" + std::to_string(fd_);
    // Without /proc the open folder cannot be reached by a path: nothing is written
    // rather than written by names that may lead elsewhere.
    struct stat st{};
    if (::stat(steps_.c_str(), &st) != 0 || !sameFolder(st, *judged)) error_ = kFolderChanged;
    judged_ = *judged;
}

AnchoredFolder::~AnchoredFolder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string AnchoredFolder::target() const { return steps_ == folder_ ? file_ : join(steps_, nameOf(file_)); }

std::string AnchoredFolder::shown(const std::string& stepPath) const {
    if (steps_ == folder_ || stepPath.compare(0, steps_.size(), steps_) != 0 ||
        (stepPath.size() > steps_.size() && stepPath[steps_.size()] != '/'))
        return stepPath;
    return folder_ + stepPath.substr(steps_.size());
}

int AnchoredFolder::stillNamed() const { return fd_ < 0 ? 0 : bearsName(judged_, nullptr); }

}  // namespace qv::files
