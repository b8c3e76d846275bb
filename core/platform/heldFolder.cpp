/*
 * Keeps one opened folder as a shared, read-only record that is swapped whole under a mutex. Reach
 * copies that pointer under the lock and, when a path starts with the held name at a name
 * boundary, resolves it from the held descriptor. A Reach still holding a replaced record keeps
 * its descriptor open until it is gone. Until holdFolder succeeds, every path goes by its name
 * from the current folder.
 */
#include "core/platform/heldFolder.h"

#include "core/platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace qv::files {

struct Reach::Held {
    int fd = -1;
    std::string name;      // as the program names it, without a trailing "/"
    std::string physical;  // from the root, without a link, when it was opened

    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// The folder held, replaced as a whole (a reader keeps the one it took open).
std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const Reach::Held>& heldNow() {
    static std::shared_ptr<const Reach::Held> held;
    return held;
}

// Keeps a lone "/": "a//" becomes "a", "//" becomes "/".
std::string withoutTrailingSlashes(std::string name) {
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return name;
}

}  // namespace

int holdFolder(const std::string& folder) {
    auto held = std::make_shared<Reach::Held>();
    held->name = withoutTrailingSlashes(folder);
    held->fd = held->name.empty() ? -1 : ::open(held->name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // An empty name never reaches open, so errno would be stale; ENOENT is given instead.
    const int error = held->fd < 0 ? (held->name.empty() ? ENOENT : errno) : 0;
    if (error == 0) {
        if (char* real = ::realpath(held->name.c_str(), nullptr)) {
            held->physical = real;
            std::free(real);
        }
    }
    const std::lock_guard guard(heldMutex());
    // A failed hold also drops the folder held before, so its paths go by name again.
    if (error == 0) heldNow() = std::move(held);
    else heldNow().reset();
    return error;
}

void releaseHeldFolder() {
    const std::lock_guard guard(heldMutex());
    heldNow().reset();
}

Reach::Reach(const std::string& path) : rest_(path) {
    std::shared_ptr<const Held> held;
    {
        const std::lock_guard guard(heldMutex());
        held = heldNow();
    }
    if (!held || path.compare(0, held->name.size(), held->name) != 0) return;
    std::size_t at = held->name.size();
    // With "/data/app" held, "/data/apps/x" stays by name, "/data/app/x" gives "x", and
    // "/data/app" gives ".". With "/" held, "/etc" gives "etc".
    if (at < path.size() && path[at] != '/' && held->name != "/") return;  // another name that starts alike
    while (at < path.size() && path[at] == '/') ++at;
    held_ = std::move(held);
    rest_ = at < path.size() ? path.substr(at) : ".";
}

int Reach::at() const { return held_ ? held_->fd : AT_FDCWD; }

const std::string& Reach::heldPhysicalPath() const {
    static const std::string none;
    return held_ ? held_->physical : none;
}

int openReached(const std::string& path, int flags) {
    const Reach reach(path);
    return ::openat(reach.at(), reach.rest().c_str(), flags);
}

int openFolderOf(const std::string& path) { return openReached(folderOf(path), O_PATH | O_DIRECTORY | O_CLOEXEC); }

}  // namespace qv::files
