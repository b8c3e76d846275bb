#pragma once
// The way from a name to the file a save of it replaces, walked one name at a time
// from an open folder (the program's held folder, "/" or the current folder). Each
// folder on the way is opened without following a link; a link met, among the folders
// or at the last name, is read and followed by the walk itself, which records it with
// its owner, so that none is followed unseen (linkTrust.h judges them). The walk ends
// with the file's folder open and the file's name in it: what a save does afterwards is
// done relative to that open folder, whatever the names lead to by then.
#include <string>
#include <sys/types.h>
#include <vector>

namespace qv::files {

// A symbolic link met on the way.
struct MetLink {
    std::string path;  // the link, as the user knows it
    uid_t owner = 0;
    bool lastName = false;  // at the file's own name, not a folder on the way
};

// Opens the folder `folder` (absolute, or relative to the open folder `start`) without
// following any link on the way, for calls relative to it (O_PATH): by openat2 where the
// kernel has it, else one name at a time. -1 with errno set, a link met among them.
int openFolderWithoutLinks(int start, const std::string& folder);

class Way {
public:
    // Whether a link at the file's own name is followed, or kept as the name itself.
    enum class LastLink { Followed, Kept };

    explicit Way(const std::string& path, LastLink last = LastLink::Followed);
    ~Way();
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    // 0, or the errno why the way could not be walked: ENOENT for a folder missing on
    // it (folderMissing()), ELOOP for too many links, EISDIR for a path that names a
    // folder ("x/.."), or what the system said of a folder it could not open.
    int error() const { return error_; }
    // The folder of the file, open (a descriptor without access to the content, only
    // for calls relative to it); -1 after an error, except for a folder missing on the
    // way: then the last folder that was there.
    int folder() const { return folder_; }
    bool folderMissing() const { return missing_; }
    // The file's name in its folder (which need not hold it).
    const std::string& name() const { return name_; }
    // The file as the user knows it: the path, with the links at its last name
    // followed (a relative one from the link's folder) and those among the folders
    // kept by their names.
    const std::string& shown() const { return shown_; }
    // The file with every link on the way followed, as text.
    const std::string& resolved() const { return resolved_; }
    // The folder's path from the root without any link, as the walk found it; empty
    // when unknown.
    const std::string& physicalFolder() const { return physical_; }
    const std::vector<MetLink>& links() const { return links_; }

private:
    struct Step;
    struct Position;
    void walkFrom(Position at, std::vector<Step> steps, LastLink last);
    bool walkedWithoutLinks(int start, const std::string& rest, std::vector<std::string>& physical);

    int error_ = 0;
    int folder_ = -1;
    bool missing_ = false;
    std::string name_;
    std::string shown_;
    std::string resolved_;
    std::string physical_;
    std::vector<MetLink> links_;
};

}  // namespace qv::files
