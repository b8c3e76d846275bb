#pragma once
// What a box says of a failed access to a file beyond the system's description, where
// the cause can be told: a link to a place that is not there; a file system that
// refuses for now (a network share: a file busy, a handle gone stale); a file mounted
// on its own, which no rename replaces; a folder with the sticky bit, where only a
// file's owner may replace or remove it; a folder this user may not write, where no
// file is replaced or removed; a file this user may not write; a read-only file or
// volume; a full volume or a spent quota, the volume named by its mount point (and the
// file on it, for a name that leads there through a link); a symbolic link of another
// user's that this copy does not follow (its owner named, with where it leads and the
// owner of the folder there, whom to ask for that owner's right to write in it), or
// whose folder changed during the save. Where this user cannot act alone, the advice
// says whom to ask, and advises only what can work.
#include <string>
#include <sys/types.h>

namespace qv {

// The cause in French of `errnoValue` met on `fullName` (one or more sentences, with
// "Réessayez" where trying again helps), or empty when there is nothing more to say.
std::string fileFailureCause(int errnoValue, const std::string& fullName);
// A full volume (ENOSPC), or this user's quota on it spent (EDQUOT), met writing `path`:
// the volume named by the folder it is mounted on, with how to free room there; empty
// for any other error.
std::string fullVolumeCause(int errnoValue, const std::string& path);
// The cause in French of `errnoValue` met removing the file `path` (another user's file
// in a folder with the sticky bit: its owner named), or empty.
std::string removalFailureCause(int errnoValue, const std::string& path);
// What this user can do about the file `path` that could not be removed, as a phrase
// without its full stop: remove it, or, where only another may (another user's file
// in a folder with the sticky bit), ask whom ("Demandez à l'utilisateur « alice » ou
// à l'administrateur de cet ordinateur de supprimer ce fichier").
std::string removalAdvice(int errnoValue, const std::string& path);
// The start of advice for what only `owner` (or the administrator) may do: "Demandez à
// l'administrateur de cet ordinateur" for the superuser's, else "Demandez à
// l'utilisateur « alice » ou à l'administrateur de cet ordinateur".
std::string askOwner(uid_t owner);
// A user as the system names it: « alice », or its number when it has no name.
std::string userName(uid_t uid);

}  // namespace qv
