#pragma once
// The settings file, read and written value by value like an operating-system
// profile file: "[section]" lines open sections, "key=value" lines give values,
// names are compared without regard to case, every other line is kept as it is.
// The file is in code page 1252; a file that starts with a UTF-8 byte-order mark is
// read as UTF-8 and written back as UTF-8 with its mark. The interface speaks UTF-8.
// A line ends at CR LF, LF or a lone CR. A write changes only the lines of the keys it
// writes (each ended with CR LF); every other line keeps its bytes, its line end
// included.
//
// One object reads the file once, at its first use, and keeps its lines for every
// later read: a command makes one object for all the keys it reads, and writes all its
// keys in one save (writeKeys). A write starts again from the file when another writer
// changed it since: the check, the write and the rename are made under the save lock
// every copy of the program takes (files::SaveLock), and the stamp kept is that of the
// file written, so no other copy's keys are written over. A write that cannot have the
// lock is not made.
//
// A file that is there but cannot be read (no permission, not an ordinary file, a
// device error, larger than kMaxFileBytes) reads as missing, every key giving its
// default, and is never written over: each write fails with the cause until the file
// can be read again. A write that would take the file past kMaxFileBytes is refused
// (EOVERFLOW), so that the file always stays readable. The read observer hears of each
// reading and its outcome, never while the save lock is held: a write reads the file
// again before it takes the lock, and a reading under the lock (another copy saved in
// between) is told once the lock is let go, so that no box keeps another copy's save
// waiting on this user.
#include "core/platform/files.h"
#include "core/platform/saveLock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class ProfileFile {
public:
    static constexpr std::size_t kMaxValueChars = 1023;
    // Far above what the program stores (a few lines a setting, one a created system);
    // a larger file is refused without being read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // After each reading of the file: 0 (read, or not there) or the errno that kept it
    // from being read (EOVERFLOW: larger than kMaxFileBytes).
    using ReadObserver = std::function<void(const std::string& path, int error)>;

    // One key a command writes: its new value, or no value to remove the key.
    struct KeyChange {
        std::string key;
        std::optional<std::string> value;
    };

    // What a save shows around the save lock every copy takes: the wait for another
    // copy's save (none: it waits until the lock comes), and, once the lock is let go,
    // what became of the save: error 0 when it went on under the lock; otherwise it was
    // not made for want of the lock, and failed with files::kSaveRefusedForLock (the
    // observer says why: ECANCELED, the wait cancelled; ENOLCK, the lock file removed
    // before the rename; or why no lock could be had).
    struct LockObserver {
        std::shared_ptr<files::LockWaiter> waiter;
        std::function<void(const files::SaveLock& lock, int error)> after;
    };

    explicit ProfileFile(std::string path, ReadObserver observer = {}, LockObserver lockObserver = {});
    const std::string& path() const { return path_; }

    // The value of the key, cut at 1023 characters (and at a NUL, which no value
    // written holds); the default when the file, the section or the
    // key is missing, or the file cannot be read.
    std::string getString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // A key line of a section: its name, its value as getString reads it, and the
    // header it stands under, 0 for the section's first "[section]" line. A hand-edited
    // file may repeat a header; getString and the writes use the first part only.
    struct SectionKey {
        std::string name;
        std::string value;
        int part = 0;
    };
    // Every key line of every part of the section, in file order, a key repeated in
    // it as often as it stands there; none when the file or the section is missing or
    // the file cannot be read.
    std::vector<SectionKey> sectionKeys(std::string_view section) const;

    // Makes the changes, in order, to the section in one save of the file. A value
    // creates the file, the section or the key when missing and replaces an existing
    // value; a change without value removes every line of the key in the section.
    // Changes that leave the file as it is write nothing. Failed, with the file
    // untouched and the cause in the result and in files::lastWriteError(), when the
    // file could not be read or replaced, when the file would pass kMaxFileBytes
    // (EOVERFLOW), and when a value could not read back as given: over 1023 characters,
    // or a name or value holding a line break or a NUL (EINVAL); and, in a file without
    // the UTF-8 mark, a name or value holding a character the code page cannot hold
    // (EILSEQ; cp1252::firstOutside names it).
    files::SaveResult writeKeys(std::string_view section, const std::vector<KeyChange>& changes) const;

    // One key alone, as writeKeys: true when the new value is in the file.
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    // Removes the key; true when the file holds no such key afterwards.
    bool deleteKey(std::string_view section, std::string_view key) const;

    // Numbers: written in the invariant short form, read as their leading number.
    double getNumber(std::string_view section, std::string_view key, double defaultValue) const;
    bool writeNumber(std::string_view section, std::string_view key, double value, int significantDigits = 15) const;

    // The errno that kept the file from being read; 0 when it was read or is missing.
    int readError() const;
    // Whether there was a file to read (read, or there but unreadable); false when
    // nothing has its name or its name is a symbolic link to nothing (a share not
    // mounted yet), both of which read as a file without keys.
    bool found() const;

private:
    struct Content;
    Content& content() const;
    int freshForWriting() const;
    void tellRead() const;

    std::string path_;
    ReadObserver observer_;
    LockObserver lockObserver_;
    std::shared_ptr<Content> content_;
};

// The digits of a key named `prefix` and a number in decimal digits ("jeu12"), its
// name compared as the file compares every name, without regard to case ("JEU12",
// "Deplace0"): a key written by hand in other letters is the same key. Nothing for any
// other name.
std::optional<std::string_view> numberedKeyDigits(std::string_view name, std::string_view prefix);

}  // namespace qv
