#pragma once
// Folders of other users for the tests of a run of the superuser: whose they are, and
// what they hold as their owner sees it.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {

constexpr uid_t kFolderOwner = 65534;  // nobody, the user whose program folder it is
constexpr uid_t kThirdUser = 4242;      // a user the program has nothing to do with

// Gives the entry (a link itself, not what it leads to) to the user.
inline void giveTo(const std::string& path, uid_t user) { ASSERT_EQ(::lchown(path.c_str(), user, user), 0) << path; }

// What a folder holds as its owner sees it: the folder's owner and mode, and each
// entry's name, kind, owner, group, mode and bytes (a link's target).
inline std::string contentOf(const TempFolder& folder) {
    struct stat self{};
    ::stat(folder.path().c_str(), &self);
    std::string text = std::to_string(self.st_uid) + " " + std::to_string(self.st_mode) + "\n";
    for (const std::string& name : folder.entries()) {
        const struct stat st = folder.entry(name);
        text += name + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                std::to_string(st.st_gid) + " ";
        if (S_ISREG(st.st_mode)) text += folder.read(name);
        if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            text += std::string(target, static_cast<std::size_t>(std::max<ssize_t>(
                                            0, ::readlink(folder.file(name).c_str(), target, sizeof target))));
        }
        text += "\n";
    }
    return text;
}

}  // namespace qv::test
