#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.
#include <set>
#include <string>
#include <sys/stat.h>

namespace qv::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes raw bytes into a file of the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // How many entries of the folder have a name starting with the prefix.
    int countStartingWith(const std::string& prefix) const;
    // The names of the folder's entries.
    std::set<std::string> entries() const;
    // The entry itself (a link is not followed); a test failure when it is not there.
    struct stat entry(const std::string& name) const;
    // Its kind (S_IFREG, S_IFLNK, S_IFDIR...), 0 when it is not there.
    mode_t kindOf(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace qv::test
