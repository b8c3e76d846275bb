#include "core/platform/lockWatch.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace qv::files {
namespace {

struct Watch {
    std::string record;
    dev_t device = 0;
    ino_t inode = 0;
    std::time_t modified = 0;
    std::time_t stamp = 0;
};

struct Watches {
    std::mutex mutex;
    std::map<std::string, Watch> byPath;
};

Watches& watches() {
    static Watches all;
    return all;
}

// Whether the file found is the one watched: the same record, or, for a record that
// says nothing of its holder, the same file (its inode, which a file made since may
// have been given, and its modification time, which its mode or an attribute set leave).
bool sameLock(const Watch& watch, const std::string& record, const struct stat& st) {
    if (record != watch.record) return false;
    return !record.empty() ||
           (st.st_dev == watch.device && st.st_ino == watch.inode && st.st_mtime == watch.modified);
}

}  // namespace

std::time_t watchedStamp(const std::string& path, const std::string& record, const struct stat& st,
                         std::time_t youngest) {
    Watches& all = watches();
    const std::lock_guard guard(all.mutex);
    const auto found = all.byPath.find(path);
    if (found != all.byPath.end() && sameLock(found->second, record, st)) {
        found->second.stamp = std::min(found->second.stamp, youngest);
        return found->second.stamp;
    }
    all.byPath[path] = Watch{record, st.st_dev, st.st_ino, st.st_mtime, youngest};
    return youngest;
}

void forgetWatched(const std::string& path) {
    Watches& all = watches();
    const std::lock_guard guard(all.mutex);
    all.byPath.erase(path);
}

}  // namespace qv::files
