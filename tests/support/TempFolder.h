#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.
#include <string>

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

private:
    std::string path_;
};

}  // namespace qv::test
