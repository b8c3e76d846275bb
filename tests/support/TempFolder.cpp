/*
 * Makes a uniquely named folder in the system temporary directory and removes it with everything
 * inside on destruction, ignoring errors. Every helper resolves names through file(), so they are
 * relative to that folder.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qv::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder, so pattern then holds its real
    // path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

int TempFolder::countStartingWith(const std::string& prefix) const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

std::set<std::string> TempFolder::entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
}

struct stat TempFolder::entry(const std::string& name) const {
    struct stat st{};
    // On failure the test goes on with a zeroed stat.
    if (::lstat(file(name).c_str(), &st) != 0)
        ADD_FAILURE() << "no entry " << file(name) << ": " << std::strerror(errno);
    return st;
}

mode_t TempFolder::kindOf(const std::string& name) const {
    struct stat st{};
    // S_IFMT keeps only the file-type bits of the mode.
    return ::lstat(file(name).c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string p = file(name);
    // The unnamed stream is flushed and closed at the end of the statement; a failed open is not
    // reported.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qv::test
