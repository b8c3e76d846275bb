#pragma once
// File access shared by every data file: whole-file reads, safe replacement of a
// file (new file in the same folder, renamed over the old one), little-endian bytes.
// A path under the program's folder is reached from that folder, held open since the
// start (heldFolder.h); a save's steps are all made in the folder it judged, held open
// (anchoredFolder.h).
#include "core/platform/fileStamp.h"
#include "core/platform/linkTrust.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <string_view>
#include <vector>

namespace qv::files {

using Bytes = std::vector<unsigned char>;

bool exists(const std::string& path);  // an ordinary file is there
// Something of that name is there: a file, a folder, a pipe, a link (even to nothing).
bool entryExists(const std::string& path);
// The entry of that name itself (a link not followed), as lstat describes it; false
// with errno set when there is none.
bool entryStat(const std::string& path, struct stat& st);
bool remove(const std::string& path);
// Opens an ordinary file for reading. Anything else (a folder, a device, a pipe) is
// refused at once, without waiting for a writer: nullptr, as for a missing file.
std::FILE* openForReading(const std::string& path);
// The whole content of an ordinary file; nullopt for anything else or a read error.
std::optional<Bytes> readAll(const std::string& path);
std::optional<std::uint64_t> size(const std::string& path);

// Why a file could not be opened or read.
enum class ReadFault {
    None,
    Missing,      // nothing of that name
    BrokenLink,   // a symbolic link whose target is not there (a volume not mounted, ...)
    NotOrdinary,  // a folder, a named pipe, a device
    Permission,   // the system refuses to open it
    Io,           // opened, but a read failed
};

// An ordinary file open for reading, read piece by piece at given offsets. Nothing is
// read, nor any memory taken, before a reader asks for it, so each reader takes only
// what its format needs and refuses a file too large for it without reading it.
class ReadFile {
public:
    explicit ReadFile(const std::string& path);
    ~ReadFile();
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    ReadFault fault() const { return fault_; }  // why the open or the last read failed
    std::uint64_t size() const { return size_; }  // the file's length when it was opened
    // Up to n bytes from the offset, fewer at the end of the file; nullopt (and fault()
    // Io) when a read fails.
    std::optional<Bytes> read(std::uint64_t offset, std::size_t n);
    // The open descriptor, for readers that read pieces of the file on several
    // threads at once (with pread, which keeps no position).
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    ReadFault fault_ = ReadFault::None;
    std::uint64_t size_ = 0;
};

// The first `limit` bytes of an ordinary file (the whole file when it is shorter),
// without reading or allocating more; nullopt when it cannot be read.
std::optional<Bytes> readUpTo(const std::string& path, std::size_t limit, ReadFault* fault = nullptr);
// The same from the file open at `fd` (read with pread: its position is left as it is).
std::optional<Bytes> readUpTo(int fd, std::size_t limit);

// Hands the bytes of the file from `offset` to its end to `write`, a piece at a time;
// false when the file cannot be read or a write fails. Nothing when it is missing or
// shorter than the offset.
bool copyTail(const std::string& path, std::uint64_t offset, const std::function<bool(const void*, std::size_t)>& write);
// The same from the file open at `fd` (read with pread: its position is left as it is).
bool copyTail(int fd, std::uint64_t offset, const std::function<bool(const void*, std::size_t)>& write);

// Fault injection for tests: the hook sees each file opened for reading and returns
// an errno to make the open fail with it (0 lets it open).
using ReadHook = std::function<int(const std::string& path)>;
void setReadHook(ReadHook hook);
// The bytes this thread has read from files so far (ReadFile and readAll): what a
// reader really took of a file, for the tests of the readers' bounds.
std::uint64_t bytesRead();

// What a save did. It converts to true when the new content bears the file's name.
class SaveResult {
public:
    enum class Outcome {
        Failed,          // nothing was replaced: the old file (or its absence) is as it was
        Saved,           // the new content bears the name and is on the disk
        SavedUnflushed,  // the new content bears the name, but the folder's flush failed:
                         // a crash of the system before it reaches the disk may bring back
                         // the old file
    };
    SaveResult(Outcome outcome, int error) : outcome_(outcome), error_(error) {}
    Outcome outcome() const { return outcome_; }
    // The errno of the step that failed (the folder's flush for SavedUnflushed); 0 when
    // the save was complete.
    int error() const { return error_; }
    explicit operator bool() const { return outcome_ != Outcome::Failed; }

private:
    Outcome outcome_;
    int error_;
};

// Writes the bytes to a new file beside `path` and renames it over `path`, so a
// failed write leaves the old file whole. The new file is created exclusively under
// an unpredictable name "<name>.~new.XXXXXX" (the name cut so that the whole fits the
// longest name the file system takes), takes the old file's permission bits (and its
// owner, where the system allows), and is flushed to the disk before the rename; the
// folder is flushed after it. The first file of a name, made by the superuser in a
// folder of another user, is that user's (fileOwner.h).
// - A symbolic link is followed: its target is replaced, beside the target, and the
//   link stays. A link this process may not follow, at the name or among the folders
//   (another user's that leads where its owner may not write, linkTrust.h), refuses
//   the save (kLinkRefused). Every step is made in the folder judged, held open.
// - Only an ordinary file is replaced; a file without write permission is refused
//   (EACCES), also for the superuser when no write bit is set at all.
// - A file with several hard links: the new file takes this name alone; the other names
//   keep the old content (a save never writes into a file in place).
// - Temporary files of `path` left by an earlier save that was killed are removed
//   first; a temporary file of a save still running elsewhere is left alone (each
//   save holds a lock on its own until it is renamed).
// Failed: the old file is untouched and no temporary file is left. SavedUnflushed: the
// rename was done (the new content is what a reader finds) and only the folder's flush
// failed; the save counts as made. lastWriteError() gives the cause of either.
// `written`, when given, receives the stamp of the new file, taken from the file itself
// before its rename: another copy's file renamed over it since is never taken for it.
// `beforeRename`, when given, is asked last, just before the rename: an errno it
// returns fails the save there (the save lock that no longer holds, SaveLock::confirm).
using RenameCheck = std::function<int()>;
SaveResult replaceAtomically(const std::string& path, const void* data, std::size_t size,
                             FileStamp* written = nullptr, const RenameCheck& beforeRename = {});
inline SaveResult replaceAtomically(const std::string& path, const Bytes& bytes, FileStamp* written = nullptr,
                                    const RenameCheck& beforeRename = {}) {
    return replaceAtomically(path, bytes.data(), bytes.size(), written, beforeRename);
}
inline SaveResult replaceAtomically(const std::string& path, std::string_view bytes, FileStamp* written = nullptr,
                                    const RenameCheck& beforeRename = {}) {
    return replaceAtomically(path, bytes.data(), bytes.size(), written, beforeRename);
}

// Why a save would be refused before anything is written over `target`, the file it
// replaces (replacedFile) as `st` describes it, as replaceAtomically refuses it (an
// errno: something else than an ordinary file, a file without write permission), or 0.
int saveRefusal(const std::string& target, const struct stat& st);

// The same for a file written piece by piece: `produce` hands each piece to the writer
// it receives (which returns false once a write failed) and returns false to give up.
using PieceWriter = std::function<bool(const void* data, std::size_t size)>;
SaveResult replaceAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                             FileStamp* written = nullptr, const RenameCheck& beforeRename = {});

// Replaces the file with records written over its old bytes, as records written into
// the file in place: `writeOver` is handed the old file's first `headLimit` bytes (fewer
// when it is shorter, none when it is missing) and writes the records over them, growing
// them where it must; the old file's bytes past them follow as they were, copied a piece
// at a time, never read whole. Every old byte is read from the file the save replaces,
// opened once in the folder judged without following a link, never through its name
// again (which may lead elsewhere by then). A failed read of the old file fails the save:
// nothing is written over bytes that could not be read.
using OverWriter = std::function<void(Bytes& head)>;
SaveResult replaceWritingOver(const std::string& path, std::size_t headLimit, const OverWriter& writeOver);

// The system error number (errno) of the last save of this thread that failed or whose
// folder could not be flushed; 0 after a complete one.
int lastWriteError();

// Opens a file to be written from its start as the program goes (the debug log): it
// is created when missing; no link is followed; only an ordinary file is emptied, one
// without write permission is refused as a save would refuse it, and one with other
// hard links gives this name to a new file (the other names keep their content); a new
// file is made as every file the program makes (fileOwner.h). The descriptor, or -1
// with errno set.
int openForWritingFromStart(const std::string& path);

// A save refused before it reached the file layer (by the caller's own check of what
// it writes): lastWriteError() gives this errno until the next save.
void recordWriteError(int errnoValue);

// Removes the temporary files an earlier save of `path` (beside the file it replaces,
// its links followed as a save follows them) left when it was killed; a save's own
// temporary is left alone while it runs. Each save does it first, and so does a
// settings save that finds nothing to change (it writes nothing).
void removeStaleTemporaries(const std::string& path);

// The prefix of the temporary files of a save of `path`: "<path>.~new.", the name cut
// so that the temporary names fit the file system.
std::string temporaryPrefix(const std::string& path);
// "<path><mark>", the file name cut (at a character boundary) so that the name and a
// suffix of `suffixChars` bytes fit the longest name the folder's file system takes:
// the whole name wherever it fits.
std::string nameBeside(const std::string& path, std::string_view mark, std::size_t suffixChars = 0);
// The same for the name `name` in the open folder `folder`: the name alone.
std::string nameBesideIn(int folder, const std::string& name, std::string_view mark, std::size_t suffixChars = 0);
// The names of the entries of the open folder `folder` (a descriptor of any kind), "."
// and ".." among them; none when it cannot be listed.
std::vector<std::string> entryNamesIn(int folder);

// A process that writes files ignores the file-size-limit signal, so a file growing
// past the limit is a failed write (EFBIG) and not a killed program.
void ignoreFileSizeSignal();

// Fault injection for tests: the hook sees each step of a save and returns an errno
// to make that step fail (0 lets it run). Steps: creating the new file, each write,
// the flush of the file, the rename and the flush of the folder; and, outside saves,
// each move of a file to another name (renameWithoutReplacing, seen with its old path)
// and each removal of a file.
enum class WriteStep { Create, Write, Sync, Rename, SyncFolder, Move, Remove };
using WriteHook = std::function<int(WriteStep step, const std::string& path)>;
void setWriteHook(WriteHook hook);

// Renames a file (same folder); false on failure.
bool rename(const std::string& from, const std::string& to);
// The same, but never over an existing entry: false (EEXIST) when `to` is there. A
// link is renamed as a link.
bool renameWithoutReplacing(const std::string& from, const std::string& to);
// The first free name of "<path>.bak", "<path>.bak1", ...: the one keepAside gives the
// file now (a box that says where a file will be kept names it so).
std::string backupNameOf(const std::string& path);
// Keeps a file (or whatever entry has that name) aside under its backup name
// (backupNameOf); the new name, or nullopt when the rename failed.
std::optional<std::string> keepAside(const std::string& path);
// The same for the file a save of `path` replaces (its links followed as a save follows
// them, in the folder a save writes in: anchoredFolder.h); the backup's path, or nullopt
// with lastWriteError() set.
std::optional<std::string> keepReplacedAside(const std::string& path);

// Joins a folder and a name with "/".
std::string join(const std::string& folder, const std::string& name);
// The folder of a path ("." for a bare name, "/" for one at the root) and its last name.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// A text file's lines as the program writes them: code page 1252, CR LF after each.
std::string textFileBytes(const std::vector<std::string>& utf8Lines);

// Writes little-endian values and code-page-1252 fixed texts into a byte buffer.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}
    void i16(std::int16_t v);
    void i32(std::int32_t v);
    void f32(float v);
    void f64(double v);
    void fixedText(std::string_view utf8, std::size_t chars);  // blank-filled
    void varText(std::string_view utf8);                        // 16-bit count then characters
    void zeros(std::size_t n);
    void padTo(std::size_t size);  // zeros up to the given size of the buffer

private:
    Bytes& out_;
};

// Reads little-endian values; every read past the end fails (ok() turns false) and
// gives 0 or empty, so a truncated file is never read past its end.
class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}
    std::int16_t i16();
    std::int32_t i32();
    float f32();
    double f64();
    std::string fixedText(std::size_t chars);  // UTF-8, blanks kept
    std::string varText();
    void skip(std::size_t n);
    void seek(std::size_t pos);
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    bool ok() const { return ok_; }

private:
    bool take(void* dst, std::size_t n);
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace qv::files
