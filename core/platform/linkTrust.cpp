#include "core/platform/linkTrust.h"

#include "core/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace qv::files {
namespace {

// A symbolic link met on the way to the file, with its owner.
struct Link {
    std::string path;
    uid_t owner = 0;
};

// The way from a name to the file a save of it replaces: the links of its last name
// followed one by one, as the save follows them.
struct Way {
    std::string file;  // empty when the links cannot be followed
    int error = 0;
    std::vector<Link> links;
};

Way wayTo(const std::string& path) {
    Way way;
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) way.file = current;
            else way.error = errno;
            return way;
        }
        if (!S_ISLNK(st.st_mode)) {
            way.file = current;
            return way;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            way.error = errno;
            return way;
        }
        target.resize(static_cast<std::size_t>(n));
        way.links.push_back({current, st.st_uid});
        current = !target.empty() && target.front() == '/' ? target : join(folderOf(current), target);
    }
    way.error = ELOOP;
    return way;
}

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

// The access ACL of an entry as the system stores it (version 2, then entries of a
// 16-bit tag, 16-bit permissions and 32-bit id, little-endian), when it has one.
struct AclEntry {
    unsigned tag;
    unsigned perm;
    std::uint32_t id;
};
constexpr unsigned kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10, kAclOther = 0x20;

std::vector<AclEntry> accessAcl(const std::string& path) {
    unsigned char bytes[4 + 8 * 128];
    const ssize_t n = ::lgetxattr(path.c_str(), "system.posix_acl_access", bytes, sizeof bytes);
    std::vector<AclEntry> entries;
    if (n < 4 || (n - 4) % 8 != 0 || bytes[0] != 2) return entries;
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    for (std::size_t at = 4; at + 8 <= static_cast<std::size_t>(n); at += 8)
        entries.push_back({u16(at), u16(at + 2),
                           static_cast<std::uint32_t>(u16(at + 4) | static_cast<std::uint32_t>(u16(at + 6)) << 16)});
    return entries;
}

// Whether the user has the permissions `want` on the entry, by its mode and its access
// ACL, as the system decides: the owner's bits, else a named user's entry, else the
// groups' (one that grants them), else the others'.
bool permits(const Credentials& who, const std::string& path, const struct stat& st, unsigned want) {
    if (who.uid == 0) return true;
    if (st.st_uid == who.uid) return ((st.st_mode >> 6) & want) == want;
    const std::vector<AclEntry> acl = accessAcl(path);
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

// The folder as the system finds it, no link in it; for a folder not there, its
// nearest folder that is (where the missing ones would be made), and `missing` set.
std::string existingFolder(std::string folder, bool& missing) {
    missing = false;
    for (int up = 0; up < PATH_MAX; ++up) {
        if (char* real = ::realpath(folder.c_str(), nullptr)) {
            std::string found = real;
            std::free(real);
            return found;
        }
        if (errno != ENOENT || folder == "/" || folder == ".") return {};
        missing = true;
        folder = folderOf(folder);
    }
    return {};
}

// Whether the user could make a save of `target` (reached through no link of its last
// name) themselves: search each folder down to its own, write and search in that one,
// write the file when it is there, and own it or its folder where the folder has the
// sticky bit (only they may rename over it there).
// `judged`, when the folder is there, receives it as the stat that was judged saw it:
// the very folder whose rights allowed the save.
bool userMaySave(const Credentials& who, const std::string& target, std::optional<JudgedFolder>& judged) {
    if (who.uid == 0) return true;
    bool missing = false;
    const std::string folder = existingFolder(folderOf(target), missing);
    if (folder.empty()) return false;
    for (std::size_t at = 0; at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string step = at == 0 ? std::string("/") : folder.substr(0, at);
        struct stat st{};
        if (::stat(step.c_str(), &st) != 0 || !permits(who, step, st, kSearch)) return false;
    }
    struct stat dir{};
    if (::stat(folder.c_str(), &dir) != 0 || !permits(who, folder, dir, kWrite | kSearch)) return false;
    if (missing) return true;
    judged = JudgedFolder{folder, dir.st_dev, dir.st_ino};
    const std::string file = join(folder, nameOf(target));
    struct stat st{};
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode) || !permits(who, file, st, kWrite)) return false;
    return !(dir.st_mode & S_ISVTX) || st.st_uid == who.uid || dir.st_uid == who.uid;
}

// The first link of the way that this process may not follow. `judged` receives the
// folder the followed links of other users were judged to lead to; `changed` is set
// when two judgements saw two different folders.
std::optional<RefusedLink> firstRefused(const Way& way, std::optional<JudgedFolder>& judged, bool& changed) {
    const uid_t self = ::geteuid();
    std::optional<Credentials> owner;
    judged.reset();
    changed = false;
    for (const Link& link : way.links) {
        if (link.owner == self) continue;
        if (!owner || owner->uid != link.owner) owner = credentialsOf(link.owner);
        std::optional<JudgedFolder> folder;
        if (!userMaySave(*owner, way.file, folder)) return RefusedLink{link.path, link.owner, way.file};
        if (!folder) continue;
        if (judged && (judged->device != folder->device || judged->inode != folder->inode)) changed = true;
        judged = folder;
    }
    return std::nullopt;
}

}  // namespace

std::string replacedFile(const std::string& path, std::optional<JudgedFolder>& judged) {
    judged.reset();
    const Way way = wayTo(path);
    if (way.file.empty()) {
        errno = way.error ? way.error : EIO;
        return {};
    }
    bool changed = false;
    if (firstRefused(way, judged, changed)) {
        errno = kLinkRefused;
        return {};
    }
    if (changed) {
        errno = kFolderChanged;
        return {};
    }
    return way.file;
}

std::string replacedFile(const std::string& path) {
    std::optional<JudgedFolder> judged;
    return replacedFile(path, judged);
}

std::string replacedOrNamed(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? path : target;
}

std::optional<RefusedLink> refusedLink(const std::string& path) {
    const Way way = wayTo(path);
    std::optional<JudgedFolder> judged;
    bool changed = false;
    return way.file.empty() ? std::nullopt : firstRefused(way, judged, changed);
}

std::optional<RefusedLink> otherUsersLink(const std::string& path) {
    const Way way = wayTo(path);
    const uid_t self = ::geteuid();
    for (const Link& link : way.links)
        if (link.owner != self) return RefusedLink{link.path, link.owner, way.file};
    return std::nullopt;
}

}  // namespace qv::files
