#pragma once
// Which symbolic links a save may follow. A run under another account than that of
// the folder's owner (the superuser under sudo, another user) writes through a link
// only what the link's owner could write themselves: a link is no way for its owner to
// have this process write, rename or create a file where they may not (a draws file
// of the superuser's, a file of a third user, a new name in a folder closed to them).
// Every link on the way from a name to the file a save of it replaces, among the
// folders as at the last name, is followed when it is this process's own (its
// effective user's), or when its owner, with their groups, could make that save
// themselves: search every folder down to the file's, write in that folder (a save
// makes its new file and its lock files there and renames over the old file), write
// the file when it is there, and own it or its folder where the folder has the sticky
// bit. The judgement is made on the folder the way was walked to, held open
// (pathWalk.h), never on its name again, with the full access list (ACL) of each
// folder and file; one that cannot be read grants nothing. An ordinary user's own links
// are always followed (a database kept in another folder of theirs).
#include <cerrno>
#include <optional>
#include <string>
#include <sys/types.h>

namespace qv::files {

// The errno of a save refused for a link this process may not follow.
constexpr int kLinkRefused = ENOLINK;
// The errno of a save refused because the folder it writes in, reached through a link
// of another user's, no longer bears the name it was reached by (anchoredFolder.h).
constexpr int kFolderChanged = EREMCHG;

// A link a save may not follow: the link, its owner, and the file it leads to (the
// file the save would have written, its links followed).
struct RefusedLink {
    std::string link;
    uid_t owner = 0;
    std::string leadsTo;
};

// The file a save of `path` replaces: `path` itself or, through its symbolic links,
// the file they lead to (which need not be there), named with the links among its
// folders as they stand. Empty with errno set when the links cannot be followed (ELOOP,
// a folder that cannot be read) or one may not be (kLinkRefused; refusedLink names it).
std::string replacedFile(const std::string& path);
// The file a save of `path` replaces, or `path` itself where its links cannot or may
// not be followed: the file a box about that save speaks of.
std::string replacedOrNamed(const std::string& path);

class Way;

// The first link of a way walked (pathWalk.h) that this process may not follow.
std::optional<RefusedLink> refusedLinkOn(const Way& way);

// The first link on the way from `path` to the file a save of it replaces that this
// process may not follow; nothing when every link may be followed (or there is none).
std::optional<RefusedLink> refusedLink(const std::string& path);

// The first link of another user's on the way from `path` to the file a save of it
// replaces, followed or not; nothing when there is none.
std::optional<RefusedLink> otherUsersLink(const std::string& path);

}  // namespace qv::files
