#pragma once
// The settings file, read and written value by value like an operating-system
// profile file: "[section]" lines open sections, "key=value" lines give values,
// names are compared without regard to case, every other line is kept as it is.
// The file is in code page 1252; the interface speaks UTF-8.
#include <string>
#include <string_view>

namespace qv {

class ProfileFile {
public:
    static constexpr std::size_t kMaxValueChars = 1023;

    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The value of the key, cut at 1023 characters; the default when the file, the
    // section or the key is missing.
    std::string getString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Creates the file, the section or the key when missing and replaces an existing
    // value. False when the file could not be written (the old file is then untouched).
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    // Removes the key; true when the file holds no such key afterwards.
    bool deleteKey(std::string_view section, std::string_view key) const;

    // Numbers: written in the invariant short form, read as their leading number.
    double getNumber(std::string_view section, std::string_view key, double defaultValue) const;
    bool writeNumber(std::string_view section, std::string_view key, double value, int significantDigits = 15) const;

private:
    std::string path_;
};

}  // namespace qv
