#pragma once
// The folder a save writes in, held open from the check to the rename. The path is
// walked one name at a time (pathWalk.h), every link on the way judged (linkTrust.h),
// and the walk ends with the file's folder open: every step of the save (its new file,
// the rename, the lock files, the file kept aside, the tail a save keeps) is a call
// relative to that open folder (openat, renameat, unlinkat, fstatat...), and nothing is
// looked up by name again after the check. Whatever the names lead to meanwhile (a
// folder on the way replaced by a link to a folder of the superuser's), nothing is
// made, read, renamed or removed outside the folder judged. None of it needs /proc.
//
// Where another user's link was judged to lead there, the save is moreover refused
// before its rename once the folder no longer bears the name it was reached by (moved,
// removed or replaced): it never lands in a folder the user no longer finds under the
// name they know. Names shown to the user are given as the user knows them (shown()).
#include "core/platform/linkTrust.h"
#include "core/platform/pathWalk.h"

#include <string>

namespace qv::files {

class AnchoredFolder {
public:
    // Walks `path` as a save does (its last link followed, unless `last` keeps it) and
    // judges its links. error() says why it cannot serve: an errno of the walk (ENOENT
    // for a folder missing on the way), or kLinkRefused.
    explicit AnchoredFolder(const std::string& path, Way::LastLink last = Way::LastLink::Followed);
    AnchoredFolder(const AnchoredFolder&) = delete;
    AnchoredFolder& operator=(const AnchoredFolder&) = delete;

    int error() const { return error_; }
    // The folder, open (for calls relative to it only), and the file's name in it.
    int descriptor() const { return way_.folder(); }
    const std::string& name() const { return way_.name(); }
    // The file a save of the path replaces, as the user knows it.
    const std::string& shownTarget() const { return way_.shown(); }
    // A name of the folder as the user knows it (the folder by its name); nothing for
    // no name.
    std::string shown(const std::string& nameInFolder) const;
    // 0 while the folder still bears the name it was reached by, or when only this
    // process's own links (or none) led there; kFolderChanged when a folder reached
    // through another user's link was moved, removed or replaced since.
    int stillNamed() const;

private:
    Way way_;
    int error_ = 0;
    bool throughOtherUsersLink_ = false;
};

}  // namespace qv::files
