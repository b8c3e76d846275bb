#pragma once
// The stamps by which this process judges the age of a file of the save lock whose
// maker it cannot ask (another computer's, an isolated copy's). Another program may
// touch such a file at any time without changing what it holds: a backup or sync tool
// that sets its mode or an attribute, or copies it aside and back (a new file with the
// same record), gives it a new change time at each touch, and a wait judged by that
// time would never end, the time it states moving forward at each touch. So while this
// process watches the file bearing one name with one record, the stamp it judges the
// file by never moves forward: its age never runs back. A file with another record
// (another holder, or the next save of the same one) starts a new watch; a file whose
// record says nothing (still empty, or unreadable) is the same file only as the same
// inode with the same modification time. The watch lasts as long as the process, so
// that a save tried again after a wait given up judges the file as the wait did.
#include <ctime>
#include <string>
#include <sys/stat.h>

namespace qv::files {

// The stamp to judge the file `st` bearing `path`, holding `record`, by: `youngest`,
// its youngest stamp now, or an older one given to it while it was watched with the
// same record.
std::time_t watchedStamp(const std::string& path, const std::string& record, const struct stat& st,
                         std::time_t youngest);
// The file bearing `path` is no longer watched: this process took it away, or put its
// own in its place.
void forgetWatched(const std::string& path);

}  // namespace qv::files
