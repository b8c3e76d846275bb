#pragma once
// What tells one state of a file from another: its device, inode, length and time of
// last change. A writer that replaced the file (a new inode) or wrote into it (a new
// length or time) changed its stamp, so a program that kept the stamp of what it read
// can tell, before it saves, that its copy is no longer the file's content.
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace qv::files {

struct FileStamp {
    bool present = false;  // false: nothing could be found under the name
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& st) {
        return {true, st.st_dev, st.st_ino, st.st_size,
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    // The stamp of what the name leads to now (links followed; a path under the
    // program's held folder from that folder, heldFolder.h); absent when nothing does.
    static FileStamp of(const std::string& path);
    // The stamp of an open file: what was really read, whatever the name leads to since.
    static FileStamp ofDescriptor(int fd) {
        struct stat st{};
        return fd >= 0 && ::fstat(fd, &st) == 0 ? of(st) : FileStamp{};
    }
};

}  // namespace qv::files
