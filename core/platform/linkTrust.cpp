#include "core/platform/linkTrust.h"

#include "core/platform/accessList.h"
#include "core/platform/files.h"
#include "core/platform/pathWalk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qv::files {
namespace {

// A user and the groups the system gives them at their login.
struct Credentials {
    uid_t uid = 0;
    std::vector<gid_t> groups;

    bool inGroup(gid_t gid) const {
        for (const gid_t g : groups)
            if (g == gid) return true;
        return false;
    }
};

Credentials credentialsOf(uid_t uid) {
    Credentials who;
    who.uid = uid;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user the system does not know has no group: only the bits of others are theirs.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return who;
    int count = 32;
    who.groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, who.groups.data(), &count) == -1) {
        who.groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, who.groups.data(), &count) == -1) count = 0;
    }
    who.groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (!who.inGroup(found->pw_gid)) who.groups.push_back(found->pw_gid);
    return who;
}

// The permission bits (4 read, 2 write, 1 search) to check.
constexpr unsigned kWrite = 2;
constexpr unsigned kSearch = 1;

// The access list of a folder held open without access to its content: read from the
// folder opened again from the descriptor itself, else through /proc.
std::optional<AccessList> folderAcl(int folder) {
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::optional<AccessList> acl = accessListOf(readable >= 0 ? readable : folder);
    if (readable >= 0) ::close(readable);
    return acl;
}

// The access list of the entry `name` of the open folder, as `st` describes it: read
// from that very entry, opened without following a link. A file or a folder is opened
// for reading; anything else (opening a device may act on it), or an entry this
// process may not read, is opened without access to its content.
std::optional<AccessList> entryAcl(int folder, const std::string& name, const struct stat& st) {
    const bool openable = S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
    int fd = openable ? ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (fd < 0) fd = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat opened{};
    std::optional<AccessList> acl;
    if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) acl = accessListOf(fd);
    ::close(fd);
    return acl;
}

using AclOf = std::function<std::optional<AccessList>()>;

// Whether the user has the permissions `want` on the entry, by its mode and its access
// ACL, as the system decides: the owner's bits, else a named user's entry, else the
// groups' (one that grants them), else the others'. An ACL that cannot be read grants
// nothing.
bool permits(const Credentials& who, const struct stat& st, unsigned want, const AclOf& aclOf) {
    if (who.uid == 0) return true;
    if (st.st_uid == who.uid) return ((st.st_mode >> 6) & want) == want;
    const std::optional<AccessList> read = aclOf();
    if (!read) return false;
    const AccessList& acl = *read;
    if (acl.empty()) {
        if (who.inGroup(st.st_gid)) return ((st.st_mode >> 3) & want) == want;
        return (st.st_mode & want) == want;
    }
    unsigned mask = 7;
    for (const AclEntry& e : acl)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AclEntry& e : acl)
        if (e.tag == kAclUser && e.id == who.uid) return (e.perm & mask & want) == want;
    bool member = false;
    for (const AclEntry& e : acl) {
        const bool matches = (e.tag == kAclGroupObj && who.inGroup(st.st_gid)) || (e.tag == kAclGroup && who.inGroup(e.id));
        if (!matches) continue;
        member = true;
        if ((e.perm & mask & want) == want) return true;
    }
    if (member) return false;
    for (const AclEntry& e : acl)
        if (e.tag == kAclOther) return (e.perm & want) == want;
    return (st.st_mode & want) == want;
}

// Whether the user may search every folder above the open folder, up to the root: its
// parents as the system finds them from the folder itself (".."), not by a name.
bool maySearchDownTo(const Credentials& who, int folder) {
    struct stat below{};
    if (::fstat(folder, &below) != 0) return false;
    int current = -1;
    bool allowed = true;
    for (int depth = 0; depth < PATH_MAX; ++depth) {
        const int up = ::openat(current >= 0 ? current : folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st{};
        if (up < 0 || ::fstat(up, &st) != 0) {
            if (up >= 0) ::close(up);
            allowed = false;
            break;
        }
        if (current >= 0) ::close(current);
        current = up;
        if (st.st_dev == below.st_dev && st.st_ino == below.st_ino) break;  // the root
        if (!permits(who, st, kSearch, [up] { return folderAcl(up); })) {
            allowed = false;
            break;
        }
        below = st;
    }
    if (current >= 0) ::close(current);
    return allowed;
}

// Whether the user could make the save of the way's file themselves: search each
// folder down to its own, write and search in that one, write the file when it is
// there, and own it or its folder where the folder has the sticky bit (only they may
// rename over it there). All of it judged on the folder the way holds open. A way that
// stopped at a folder missing on it is judged on the last folder there, where the
// missing ones would be made.
bool userMaySave(const Credentials& who, const Way& way) {
    if (who.uid == 0) return true;
    const int folder = way.folder();
    struct stat dir{};
    if (folder < 0 || ::fstat(folder, &dir) != 0 || !maySearchDownTo(who, folder) ||
        !permits(who, dir, kWrite | kSearch, [folder] { return folderAcl(folder); }))
        return false;
    if (way.folderMissing()) return true;
    struct stat st{};
    if (::fstatat(folder, way.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode) || !permits(who, st, kWrite, [&] { return entryAcl(folder, way.name(), st); }))
        return false;
    return !(dir.st_mode & S_ISVTX) || st.st_uid == who.uid || dir.st_uid == who.uid;
}

// The file a link leads to, as a box names it: at the last name, the file as the user
// knows it; among the folders, the file with every link followed.
std::string leadsTo(const MetLink& link, const Way& way) { return link.lastName ? way.shown() : way.resolved(); }

}  // namespace

std::optional<RefusedLink> refusedLinkOn(const Way& way) {
    if (way.error() != 0 && !way.folderMissing()) return std::nullopt;
    const uid_t self = ::geteuid();
    std::vector<std::pair<uid_t, bool>> judged;  // each owner judged once
    for (const MetLink& link : way.links()) {
        if (link.owner == self) continue;
        auto known = std::find_if(judged.begin(), judged.end(), [&](const auto& j) { return j.first == link.owner; });
        if (known == judged.end()) known = judged.insert(judged.end(), {link.owner, userMaySave(credentialsOf(link.owner), way)});
        if (!known->second) return RefusedLink{link.path, link.owner, leadsTo(link, way)};
    }
    return std::nullopt;
}

std::string replacedFile(const std::string& path) {
    const Way way(path);
    if (refusedLinkOn(way)) {
        errno = kLinkRefused;
        return {};
    }
    // A folder missing on the way: the file that a save would make there.
    if (way.error() != 0 && !way.folderMissing()) {
        errno = way.error();
        return {};
    }
    return way.shown();
}

std::string replacedOrNamed(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? path : target;
}

std::optional<RefusedLink> refusedLink(const std::string& path) { return refusedLinkOn(Way(path)); }

std::optional<RefusedLink> otherUsersLink(const std::string& path) {
    const Way way(path);
    const uid_t self = ::geteuid();
    for (const MetLink& link : way.links())
        if (link.owner != self) return RefusedLink{link.path, link.owner, leadsTo(link, way)};
    return std::nullopt;
}

}  // namespace qv::files
