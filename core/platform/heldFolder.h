#pragma once
// The program's folder, opened once at start-up and held for the whole run. The program
// names its files (the draws file, the settings, the payouts, the debug log, the lock
// file of each) by the folder's name, but that name may lead elsewhere later: its owner
// may rename the folder and put at its name a link to a folder of another user's, and a
// run under another account (the superuser under sudo) would then read and write there.
// So every operation of the file layer on a path under the held folder's name starts
// from the open folder itself: the files stay those of the folder the program started
// in, wherever its name leads since. Paths elsewhere go by their names as always.
#include <memory>
#include <string>

namespace qv::files {

// Opens `folder` and holds it in place of the folder held before: 0, or the errno why it
// could not be opened (nothing is held then, and its paths go by their names).
int holdFolder(const std::string& folder);
// Lets go of the folder held, if any.
void releaseHeldFolder();

// Where a path is reached from: the held folder (kept open for as long as this object
// lives) and the rest of the path from it, or the current folder (AT_FDCWD) and the
// path itself.
class Reach {
public:
    explicit Reach(const std::string& path);

    int at() const;
    // The path from at(); "." for the held folder itself.
    const std::string& rest() const { return rest_; }
    // Under the held folder: the folder's path from the root without a link, as it was
    // when it was held (empty when unknown); else nothing.
    const std::string& heldPhysicalPath() const;
    bool underHeldFolder() const { return held_ != nullptr; }

    struct Held;

private:
    std::shared_ptr<const Held> held_;
    std::string rest_;
};

// Opens the path as openat(2) does with `flags`, from where it is reached (Reach); -1
// with errno set.
int openReached(const std::string& path, int flags);
// Opens the folder of a path, without access to its content (O_PATH), for calls
// relative to it; -1 with errno set.
int openFolderOf(const std::string& path);

}  // namespace qv::files
