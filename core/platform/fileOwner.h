#pragma once
// Who the files the program makes belong to, and which files it may change the owner,
// group or mode of.
// - A run of the superuser (sudo, in the program folder of another user) makes its files
//   that user's: every file it creates in a folder of another user takes the folder's
//   owner and group, with the owner's read and write whatever the umask, so that the
//   owner's next start can read and save the database, the settings, the payouts, the
//   debug log and the lock files it made. A file that was there keeps its owner.
// - A file the program finds at a name (a lock file an earlier run left) is changed only
//   when it is nothing else: an ordinary file with one name, still the file the name
//   leads to, this user's own (or, for the superuser, its own or already the owner's it
//   is given to). A file with other names may be another file linked there (a group's
//   shared file, a file of the system): giving it to this folder's owner would give
//   them that file. It is used as it is, and the caller says so.
#include <string>
#include <sys/types.h>

namespace qv::files {

// Creates the file `name` in the open folder `folder`, which must not be there (O_CREAT
// | O_EXCL, never through a link), with the open flags and mode given; made by the
// superuser in a folder of another user (its owner read from the open folder itself),
// it is left to that user as said above. The descriptor, or -1 with errno set.
int createFileAt(int folder, const std::string& name, int flags, mode_t mode);
// The same for a path: its folder opened first (heldFolder.h), the file made in it.
int createFile(const std::string& path, int flags, mode_t mode);

// Why this copy may not change the owner, group or mode of the file open at `fd`, found
// as `name` in the open folder `folder`, when it is to go to `owner`: ENOENT (no
// ordinary file, or no longer the file the name leads to), EMLINK (it has other names),
// EPERM (another user's); 0 when it may.
int changeRefusalAt(int fd, int folder, const std::string& name, uid_t owner);
// The same for a file found at `path`.
int changeRefusal(int fd, const std::string& path, uid_t owner);

}  // namespace qv::files
