#pragma once
// The draw database: every past draw in memory, position 1 the oldest after a
// sort, and its file "tirages.dbl". Every command that changes the draws writes the
// whole file again; a command whose file could not be written takes its change back.
#include "core/draws/dbComb.h"
#include "core/platform/fileStamp.h"
#include "core/xFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class dbCombs {
public:
    static constexpr std::size_t kRecordBytes = 128;
    static constexpr std::size_t kDrawBytes = 28;

    xFile& dbFile() { return dbFile_; }
    void setDbFile(const xFile& file) { dbFile_ = file; }

    // Appends a draw holding the given combination. With save, the file is
    // written; when that fails the draw is taken back and nullptr returned.
    dbComb* Add(double day, std::int16_t id, const lotoComb& comb, bool save);
    // The draw at a position 1..Count; any other position raises SystemError 9.
    dbComb& Item(std::int32_t index);
    const dbComb& Item(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(draws_.size()); }
    // Removes the draw at a position and writes the file; false when the file could
    // not be written, the draw then back in its place.
    bool Remove(std::int32_t index);
    // Lets the user correct the draw at a position, then sorts and writes the file.
    // False when the user gave the correction up or confirmed the draw as it stood
    // (nothing written, nothing sorted) or the file could not be written; the draws are
    // then as they were.
    bool modify(std::int32_t index);
    // Removes every draw; the file is not touched.
    void clear() { draws_.clear(); }
    // While a change of the draws is made and saved (an addition, a correction, a
    // removal, an import; its save may wait for another copy's save of the file), the
    // draws as they stood before it, which the file still holds: a view shows these
    // rather than a change that may yet be taken back. Null when no change is under way.
    const std::vector<dbComb>* unchangedDraws() const { return unchanged_; }
    // Ascending (day, draw of the day); equal keys may change their order.
    void sort();
    // Asks for seven numbers and a date and appends the draw. False when the user gave
    // it up in either dialog or the file could not be written; the draws are then as
    // they were.
    bool AddNewDBComb();
    // Replaces the draws by the file's, or creates the file when it is missing. A file
    // too large for memory is refused ("Mémoire insuffisante") and the draws left empty.
    void load();
    // Whether the last load refused the file (it is kept aside before the next write).
    bool loadRefused() const { return fileRefused_; }
    // Imports an operator's results file; true when draws were imported and written.
    bool ImportFdjFile();
    // Imports a results file already chosen (the body of ImportFdjFile).
    bool importFdjPath(const std::string& path);
    // Writes the draws as a ";"-separated text file; true when written.
    bool ExportDB();
    // The export's lines, the heading first.
    std::vector<std::string> exportLines() const;
    // Prints the draws on the current printer, three to a line.
    void PrintDB() const;
    // The printout's lines of draws (without the heading).
    std::vector<std::string> printLines() const;

    // Enumeration in database order.
    class const_iterator {
    public:
        using inner = std::vector<std::unique_ptr<dbComb>>::const_iterator;
        explicit const_iterator(inner it) : it_(it) {}
        const dbComb& operator*() const { return **it_; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return it_ != other.it_; }

    private:
        inner it_;
    };
    const_iterator begin() const { return const_iterator(draws_.begin()); }
    const_iterator end() const { return const_iterator(draws_.end()); }

    // The file's bytes for the draws held: header record, then one record each.
    files::Bytes fileBytes();
    // Reads the columns of a results file's header line into entries 1..n.
    static void readFdjHeader(std::string_view line, FdjColumns& col, int n);

private:
    using Snapshot = std::vector<dbComb>;
    // A change of the draws under way: the draws as they were, kept to take the change
    // back and shown meanwhile (unchangedDraws()).
    class Change {
    public:
        explicit Change(dbCombs& db);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        const Snapshot& before() const { return before_; }

    private:
        dbCombs& db_;
        const Snapshot before_;
        const Snapshot* outer_;  // a change this one is part of
    };
    // The draw a file of `length` bytes ends inside of (its position, 1 for the first
    // draw), or 0 when the length holds whole draws only: the 86 bytes of the header,
    // and each draw's 28 bytes with or without the padding of its 128-byte record.
    static std::size_t cutDraw(std::uint64_t length);
    // The body of load(); an allocation that fails leaves it as an exception.
    void loadFile();
    Snapshot snapshot() const;
    void restore(const Snapshot& before);
    // Writes the file; reports a failure and returns false. While the file found at
    // load could not be read, only an import (`replaceUnreadable`) writes the database,
    // or any save once the file can be read again; the old file is kept aside first,
    // when the user agrees. A file changed by another program since it was read is
    // never written over: the save is refused and the user told to reload. The check,
    // the write and the rename are made under the save lock every copy takes.
    bool save(bool replaceUnreadable = false);
    // Whether the file is no longer the one read (or written) last.
    bool changedSinceRead() const;
    // The box of a save refused because another copy changed the file.
    void showChangedByAnother() const;
    // Saves, or takes the change back to `before` when the file could not be written
    // (false) or memory ran out (the exception goes on).
    bool commit(const Snapshot& before);
    void quickSort(std::int32_t lo, std::int32_t hi);
    // The import's body; the caller puts `before` back when an allocation fails.
    bool importFdj(const std::string& path, const Snapshot& before);
    void append(const dbComb& draw);
    // A file refused at load is kept under a backup name before it is replaced (the file
    // a link leads to, the link staying); one that could not be read only when the user
    // agrees, and never one the save may not replace.
    bool backUpRefusedFile();

    std::vector<std::unique_ptr<dbComb>> draws_;
    const Snapshot* unchanged_ = nullptr;  // while a Change is under way
    xFile dbFile_;
    bool fileRefused_ = false;
    // The file was there but could not be read (permission, a folder, a pipe, a link
    // to a missing target): no save but an import's may replace it.
    bool unreadable_ = false;
    // The file's state when it was read or written last, and its name then: two program
    // folders may share one database through links, and each saves only over what it
    // read. Pointed at another name, the database expects no file there.
    files::FileStamp readStamp_;
    std::string readPath_;
    // The names the file read had then (hard links): a save splits it from the others.
    nlink_t readLinks_ = 0;
};

// The program's draw database, created on first use.
dbCombs& drawDB();

}  // namespace qv
