#include "core/platform/pathWalk.h"

#include "core/platform/files.h"
#include "core/platform/heldFolder.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace qv::files {

// A name still to walk, and the path it makes as the user wrote it (empty for a name
// read from a link: its path then follows from the folder it is met in).
struct Way::Step {
    std::string name;
    std::string text;
};

namespace {

constexpr int kMaxLinks = 40;  // as the system follows them

// The names of a path ("a//b/" gives "a", "b"), each with the path up to its end.
std::vector<std::pair<std::string, std::size_t>> namesOf(const std::string& path) {
    std::vector<std::pair<std::string, std::size_t>> names;
    for (std::size_t begin = 0; begin < path.size();) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) names.emplace_back(path.substr(begin, end - begin), end);
        begin = end + 1;
    }
    return names;
}

// The names of a folder's path from the root without links, ".." taking one away.
void walkInto(std::vector<std::string>& physical, const std::string& name) {
    if (name == "..") {
        if (!physical.empty()) physical.pop_back();
    } else if (name != ".") {
        physical.push_back(name);
    }
}

std::string pathOf(const std::vector<std::string>& physical) {
    std::string path;
    for (const std::string& name : physical) path += "/" + name;
    return path.empty() ? "/" : path;
}

// The target of the link open at `fd` (O_PATH | O_NOFOLLOW); false with errno set.
bool readLink(int fd, const struct stat& st, std::string& target) {
    std::size_t size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1;
    for (;;) {
        target.assign(size, '\0');
        const ssize_t n = ::readlinkat(fd, "", target.data(), target.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (size > PATH_MAX * 4) {
            errno = ENAMETOOLONG;
            return false;
        }
        size *= 2;  // the link grew since its size was read
    }
}

}  // namespace

int openFolderWithoutLinks(int start, const std::string& folder) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, start, folder.c_str(), &how, sizeof how);
    // A kernel without openat2, or a sandbox that refuses calls it does not know.
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM)) return static_cast<int>(fd);
    const bool absolute = !folder.empty() && folder.front() == '/';
    int at = ::openat(absolute ? AT_FDCWD : start, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const auto& [name, end] : namesOf(folder)) {
        if (at < 0) break;
        const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(at);
        errno = e;
        at = next;
    }
    return at;
}

// Where the walk stands: the folder open, its path as text (for the names read from
// links), and its path from the root without links when known.
struct Way::Position {
    int fd = -1;
    std::string text;
    std::vector<std::string> physical;
    bool physicalKnown = true;
};

Way::Way(const std::string& path, LastLink last) : shown_(path) {
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    const Reach reach(path);
    const std::string& rest = reach.rest();
    Position start;
    start.text = path.substr(0, path.size() - rest.size());
    while (start.text.size() > 1 && start.text.back() == '/') start.text.pop_back();
    if (!reach.underHeldFolder() && path.front() == '/') start.text = "/";
    if (reach.underHeldFolder()) {
        for (auto& [name, end] : namesOf(reach.heldPhysicalPath())) start.physical.push_back(std::move(name));
        start.physicalKnown = !reach.heldPhysicalPath().empty();
    } else if (path.front() != '/') {
        char cwd[PATH_MAX];
        start.physicalKnown = ::getcwd(cwd, sizeof cwd) != nullptr;
        if (start.physicalKnown)
            for (auto& [name, end] : namesOf(cwd)) start.physical.push_back(std::move(name));
    }
    if (walkedWithoutLinks(reach.at(), rest, start.physical)) {
        physical_ = start.physicalKnown ? pathOf(start.physical) : std::string();
        if (last == LastLink::Kept) return;
        struct stat st{};
        if (::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return;
        // A link at the last name: followed from its folder, one name at a time.
        start.fd = std::exchange(folder_, -1);
        start.text = path.find('/') == std::string::npos ? std::string() : folderOf(path);
        walkFrom(std::move(start), {{name_, path}}, last);
        return;
    }
    // A link among the folders, or a folder that could not be opened so (missing, closed
    // to this user): one name at a time from the folder the path starts at.
    start.fd = reach.underHeldFolder() ? ::fcntl(reach.at(), F_DUPFD_CLOEXEC, 0)
                                       : ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start.fd < 0) {
        error_ = errno;
        return;
    }
    std::vector<Step> steps;
    const std::size_t offset = path.size() - rest.size();
    for (auto& [name, end] : namesOf(rest)) steps.push_back({std::move(name), path.substr(0, offset + end)});
    walkFrom(std::move(start), std::move(steps), last);
}

Way::~Way() {
    if (folder_ >= 0) ::close(folder_);
}

// The path as it is most often: no link among its folders, which are then opened
// without following any (openFolderWithoutLinks), and a last name that is a plain name.
// False, with nothing open, when the folders cannot be opened so.
bool Way::walkedWithoutLinks(int start, const std::string& rest, std::vector<std::string>& physical) {
    const std::size_t slash = rest.rfind('/');
    const std::string last = slash == std::string::npos ? rest : rest.substr(slash + 1);
    if (last.empty() || last == "." || last == "..") return false;
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : rest.substr(0, slash);
    const int fd = openFolderWithoutLinks(start, folder);
    if (fd < 0) return false;
    folder_ = fd;
    name_ = last;
    resolved_ = shown_;
    for (const auto& [name, end] : namesOf(folder)) walkInto(physical, name);
    return true;
}

void Way::walkFrom(Position at, std::vector<Step> initial, LastLink last) {
    std::deque<Step> steps(std::make_move_iterator(initial.begin()), std::make_move_iterator(initial.end()));
    int current = at.fd;
    std::string& here = at.text;
    std::vector<std::string>& physical = at.physical;
    bool& physicalKnown = at.physicalKnown;
    int links = 0;
    const auto fail = [&](int error) {
        error_ = error;
        if (current >= 0) ::close(current);
    };
    while (!steps.empty()) {
        Step step = std::move(steps.front());
        steps.pop_front();
        const bool isLast = steps.empty();
        const std::string text = step.text.empty() ? join(here, step.name) : step.text;
        if (step.name == "." || step.name == "..") {
            if (isLast) return fail(EISDIR);
            if (step.name == "..") {
                const int up = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (up < 0) return fail(errno);
                ::close(current);
                current = up;
                walkInto(physical, "..");
            }
            here = text;
            continue;
        }
        const auto finish = [&] {
            folder_ = current;
            name_ = step.name;
            resolved_ = text;
            physical_ = physicalKnown ? pathOf(physical) : std::string();
        };
        if (isLast && last == LastLink::Kept) return finish();
        const int fd = ::openat(current, step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && isLast) return finish();  // a file not there yet
        if (fd < 0) {
            // A folder missing on the way: the last one there is kept, where the
            // missing ones would be made.
            if (errno == ENOENT) {
                error_ = ENOENT;
                missing_ = true;
                folder_ = current;
                resolved_ = text;
                for (const Step& after : steps) resolved_ = join(resolved_, after.name);
                return;
            }
            return fail(errno);
        }
        struct stat st{};
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        if (S_ISDIR(st.st_mode) && !isLast) {
            // The folder opened is the one walked on: nothing is looked up again.
            ::close(current);
            current = fd;
            walkInto(physical, step.name);
            here = text;
            continue;
        }
        std::string target;
        const bool isLink = S_ISLNK(st.st_mode);
        const int error = isLink && !readLink(fd, st, target) ? errno : 0;
        ::close(fd);
        if (error != 0) return fail(error);
        if (!isLink) return isLast ? finish() : fail(ENOTDIR);
        if (++links > kMaxLinks || target.empty()) return fail(target.empty() ? ENOENT : ELOOP);
        links_.push_back({isLast ? shown_ : text, st.st_uid, isLast});
        if (isLast) shown_ = target.front() == '/' ? target : join(folderOf(shown_), target);
        if (target.front() == '/') {
            ::close(current);
            current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (current < 0) return fail(errno);
            physical.clear();
            physicalKnown = true;
            here = "/";
        }
        const auto names = namesOf(target);
        for (auto name = names.rbegin(); name != names.rend(); ++name) steps.push_front({name->first, {}});
    }
    fail(EISDIR);  // the path names a folder ("/", "x/.." ...)
}

}  // namespace qv::files
