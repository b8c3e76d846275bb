#pragma once
// The record an exclusive lock file holds of its holder, and whether the process that
// wrote it still runs. A record reads "<host> <process id> <time> <boot id> <start>
// <kind> <process namespace>": the first three fields are those the oldest version
// wrote (and reads); the boot id tells a record written before the machine last
// started, the start time of the process (in clock ticks since the boot) a process id
// now used by another process; the kind says whether the holder holds the system's
// lock as well ("systeme", "fichier"), or no longer holds the file at all ("laisse": a
// file its holder let go of but could not remove); the process namespace (the inode of
// /proc/self/ns/pid, "-" unknown) tells the process ids of a sandboxed copy, which
// this copy cannot ask, from its own. Records without the last field (the earlier
// version's) are read as of this copy's namespace.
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
// Whether this very process wrote the record.
bool writtenByThisProcess(const HolderRecord& record);
HolderRecord parseRecord(const std::string& text);

std::string thisHost();

enum class Life {
    Alive,      // the process that wrote the record runs on this host
    Gone,       // it does not: ended, or before the machine's last start
    ThisOne,    // this very process wrote it
    Unknown,    // another host's (also one of the same name), a process of another
                // namespace of this host, or a record that cannot be read: judged by its age
};

// What becomes of the holder, as this host can tell.
Life lifeOf(const HolderRecord& record);

}  // namespace qv::files
