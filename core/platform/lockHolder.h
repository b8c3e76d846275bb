#pragma once
// The record an exclusive lock file holds of its holder, and whether the process that
// wrote it still runs. A record reads "<host> <process id> <time> <boot id> <start>
// <kind> <process namespace>": the first three fields are those the oldest version
// wrote (and reads); the boot id tells a record written before the machine last
// started, the start time of the process (in clock ticks since the boot) a process id
// now used by another process; the kind says whether the holder holds the system's
// lock as well ("systeme", "fichier"), or no longer holds the file at all ("laisse": a
// file its holder let go of but could not remove); the process namespace (the inode of
// /proc/self/ns/pid) tells the process ids of a sandboxed copy, which this copy cannot
// ask, from its own. A copy whose /proc is not its namespace's (a sandbox without one,
// with an empty one, or with the one of the namespace around it) knows neither its
// namespace nor its start, and writes "-" and 0 for them: its record, as one of another
// namespace, is judged by its age, and such a copy itself judges every holder of this
// host by its age (it takes for alive, until the bound, what it cannot see). Records
// without the last field (the earlier version's) are read as of this copy's namespace.
#include <ctime>
#include <string>

namespace qv::files {

struct HolderRecord {
    bool parsed = false;  // host, process id and time read
    std::string host;
    long long pid = 0;
    long long time = 0;         // when it was written, on its host's clock
    bool hasIdentity = false;   // boot id and start time read (this version's record)
    std::string boot;
    unsigned long long start = 0;
    bool systemLock = false;
    bool left = false;            // let go of by its holder, which could not remove it
    std::string pidNamespace;     // empty when the record does not say
};

// The record this process writes, holding the system's lock or not.
std::string recordOfThisProcess(bool systemLock);
// The record of a file this process let go of but could not remove.
std::string leftRecordOfThisProcess();
// Whether this very process wrote the record: its host, process id, start and
// namespace (never said of a record that does not identify its holder).
bool writtenByThisProcess(const HolderRecord& record);
HolderRecord parseRecord(const std::string& text);
// Whether the record is of a copy on this host (this boot) whose process this copy
// cannot ask: one of another process namespace, or one that did not say its own (a
// sandboxed copy, whose process id is its sandbox's).
bool isolatedCopy(const HolderRecord& record);

std::string thisHost();

enum class Life {
    Alive,      // the process that wrote the record runs on this host
    Gone,       // it does not: ended (also killed and not yet reaped), or before the
                // machine's last start
    ThisOne,    // this very process wrote it
    Unknown,    // another host's (also one of the same name), a process of another
                // namespace of this host, a record that does not identify its holder,
                // any while this process cannot ask its own /proc, or a record that
                // cannot be read: judged by its age
};

// What becomes of the holder, as this host can tell.
Life lifeOf(const HolderRecord& record);

}  // namespace qv::files
