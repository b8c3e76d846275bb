#pragma once
// The folder a save writes in, held open when it was reached through a link of another
// user's. That link's owner was judged able to write in the folder (linkTrust.h), but
// the judgement was made on names: the owner may, before the save's steps, replace a
// folder of theirs on the way by a link to a folder of the superuser's (/etc), so that
// the names would then lead the save there. The folder judged is therefore opened
// without following any link on the way, checked to be the very folder judged (its
// device and inode), and every step of the save (its new file, the rename, the lock
// files, a file kept aside) goes through the open folder: whatever the names lead to
// meanwhile, nothing is made, renamed or removed outside it.
//
// The steps reach the open folder through the system's name for it, /proc/self/fd/N,
// which the kernel resolves to the open folder itself and not by its names again. This
// keeps the save's steps (and the lock's many steps) as they are, written with paths,
// where turning each of them into calls relative to a descriptor would double them; the
// names shown to the user are given back as the folder is named (shown()). Doing the
// steps under the link owner's file-system identity instead would serve the superuser
// only (an ordinary user cannot take another's), and a refusal would then read as a
// mere permission fault, never as the folder that changed. A save that
// follows only this process's own links (or none) follows its names as it always did.
#include "core/platform/linkTrust.h"

#include <string>

namespace qv::files {

class AnchoredFolder {
public:
    // Resolves `path` as a save does (replacedFile) and, when a link of another user's
    // was judged on the way, opens the folder judged. error() says why it cannot serve:
    // an errno of replacedFile, or kFolderChanged when the folder that bears the name
    // is no longer the one judged.
    explicit AnchoredFolder(const std::string& path);
    ~AnchoredFolder();
    AnchoredFolder(const AnchoredFolder&) = delete;
    AnchoredFolder& operator=(const AnchoredFolder&) = delete;

    int error() const { return error_; }
    // The file a save of the path replaces, for the save's steps (through the open
    // folder when there is one).
    std::string target() const;
    // A path of the save's steps as the user knows it (the folder by its name).
    std::string shown(const std::string& stepPath) const;
    // 0 while the folder judged still bears its name; kFolderChanged when it was moved,
    // removed or replaced (a save is then refused before its rename, so that it never
    // lands in a folder that no longer bears the name the user knows).
    int stillNamed() const;

private:
    int error_ = 0;
    int fd_ = -1;
    JudgedFolder judged_;
    std::string file_;    // the file replaced, as named
    std::string folder_;  // its folder, as named
    std::string steps_;   // the folder for the steps: "/proc/self/fd/N", or folder_
};

}  // namespace qv::files
