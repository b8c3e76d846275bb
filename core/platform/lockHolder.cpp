#include "core/platform/lockHolder.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {
namespace {

std::string firstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Changes with every start of the machine; "-" where the system gives none.
const std::string& bootMark() {
    static const std::string id = [] {
        const std::string line = firstLineOf("/proc/sys/kernel/random/boot_id");
        return line.empty() || line.find(' ') != std::string::npos ? std::string("-") : line;
    }();
    return id;
}

// When the machine last started, on its clock (seconds since the epoch); 0 unknown.
long long bootTime() {
    static const long long time = [] {
        std::ifstream in("/proc/stat");
        std::string word;
        long long value = 0;
        while (in >> word)
            if (word == "btime" && in >> value) return value;
        return 0LL;
    }();
    return time;
}

// A process as /proc shows it: whether it has an entry there, whether it has ended
// (killed or exited, not yet reaped by its parent: state Z or X), and when it started,
// in clock ticks since the boot (field 22 of its stat line).
struct ProcessEntry {
    bool found = false;
    bool ended = false;
    unsigned long long start = 0;
};

ProcessEntry entryOf(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string line;
    if (!std::getline(in, line)) return {};
    // The name, field 2, is in parentheses and may hold spaces: fields are counted
    // after its closing one (field 3 on).
    const auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(line.substr(close + 1));
    std::string state, field;
    fields >> state;
    for (int n = 4; n < 22; ++n) fields >> field;
    ProcessEntry entry;
    if (!(fields >> entry.start)) return {};
    entry.found = true;
    entry.ended = state == "Z" || state == "X";
    return entry;
}

ProcessEntry entryOf(long long pid) { return entryOf("/proc/" + std::to_string(pid) + "/stat"); }

// Whether a process of that id exists, for a system that hides /proc.
bool processExists(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
    return name;
}

namespace {

// What this process knows of itself, as the /proc it sees shows it: its process
// namespace (the inode of /proc/self/ns/pid) and its start. Both unknown ("-", 0)
// where that /proc is not its namespace's (a sandbox with no /proc, an empty one, or
// the /proc of the namespace around it): its process ids are then not those this
// process may ask, and it can check no holder on this host by its process.
struct Self {
    std::string space = "-";
    unsigned long long start = 0;
    bool canCheck() const { return start != 0; }
};

const Self& self() {
    // Kept for the process that measured it (a forked child measures its own, and a
    // child may enter a new namespace).
    thread_local pid_t measuredFor = 0;
    thread_local Self measured;
    if (measuredFor != ::getpid()) {
        measuredFor = ::getpid();
        measured = Self{};
        char link[32] = {};
        struct stat st{};
        const ProcessEntry entry = entryOf("/proc/self/stat");
        if (::readlink("/proc/self", link, sizeof link - 1) > 0 && link == std::to_string(::getpid()) &&
            entry.found && entry.start != 0 && ::stat("/proc/self/ns/pid", &st) == 0) {
            measured.space = std::to_string(st.st_ino);
            measured.start = entry.start;
        }
    }
    return measured;
}

std::string recordOfKind(const char* kind) {
    const Self& me = self();
    return thisHost() + " " + std::to_string(::getpid()) + " " + std::to_string(std::time(nullptr)) + " " +
           bootMark() + " " + std::to_string(me.start) + " " + kind + " " + me.space + "\n";
}

// Whether the record says who wrote it well enough to be asked on this host: a record
// of this version written by a copy that knew its namespace and start (one that did
// not wrote "-" and 0: a sandboxed copy whose process ids are its own).
bool identifiesItsHolder(const HolderRecord& record) {
    return record.hasIdentity && record.start != 0 && record.pidNamespace != "-";
}

// Whether the record was written in another process namespace of this host (a record
// of the earlier version, which does not say, is taken for one of this namespace).
bool ofAnotherNamespace(const HolderRecord& record) {
    return !record.pidNamespace.empty() && record.pidNamespace != self().space;
}

}  // namespace

std::string recordOfThisProcess(bool systemLock) { return recordOfKind(systemLock ? "systeme" : "fichier"); }

std::string leftRecordOfThisProcess() { return recordOfKind("laisse"); }

bool writtenByThisProcess(const HolderRecord& record) {
    return record.parsed && identifiesItsHolder(record) && self().canCheck() && record.host == thisHost() &&
           record.pid == ::getpid() && record.start == self().start && !ofAnotherNamespace(record);
}

HolderRecord parseRecord(const std::string& text) {
    HolderRecord record;
    std::istringstream in(text);
    // A process id past what the system gives is no holder's.
    record.parsed = static_cast<bool>(in >> record.host >> record.pid >> record.time) && record.pid > 0 &&
                    record.pid <= std::numeric_limits<pid_t>::max();
    std::string kind;
    record.hasIdentity = record.parsed && static_cast<bool>(in >> record.boot >> record.start >> kind);
    record.systemLock = kind == "systeme";
    record.left = kind == "laisse";
    if (record.hasIdentity && !(in >> record.pidNamespace)) record.pidNamespace.clear();
    return record;
}

namespace {

// Whether the record was written on this host before its last start, or on another
// machine of the same name (its boot id another).
bool ofAnotherBoot(const HolderRecord& record) {
    return record.hasIdentity && record.boot != "-" && bootMark() != "-" && record.boot != bootMark();
}

}  // namespace

bool isolatedCopy(const HolderRecord& record) {
    return record.parsed && !record.left && record.host == thisHost() && !ofAnotherBoot(record) &&
           ((self().canCheck() && ofAnotherNamespace(record)) || (record.hasIdentity && !identifiesItsHolder(record)));
}

Life lifeOf(const HolderRecord& record) {
    if (record.parsed && record.left) return Life::Gone;  // its holder let it go, wherever it runs
    if (!record.parsed || record.host != thisHost()) return Life::Unknown;
    // Another boot ("-": a system that gives no boot id): written before the machine
    // last started, or, written since, on another machine of the same name.
    if (ofAnotherBoot(record))
        return bootTime() > 0 && record.time >= bootTime() ? Life::Unknown : Life::Gone;
    const long long boot = bootTime();
    if (!record.hasIdentity && boot > 0 && record.time < boot) return Life::Gone;
    // A holder that did not say who it is (a sandboxed copy), one of another process
    // namespace, or any process while this copy cannot ask its own /proc: its process
    // ids are not the ones this copy sees, and it is judged by its age, as another
    // computer's.
    if (!self().canCheck() || ofAnotherNamespace(record) || (record.hasIdentity && !identifiesItsHolder(record)))
        return Life::Unknown;
    const ProcessEntry entry = entryOf(record.pid);
    if (entry.ended) return Life::Gone;  // killed or ended, not yet reaped
    if (!entry.found) {
        // No entry: no such process, or one this system hides from /proc (hidepid),
        // which is asked whether it exists.
        return processExists(record.pid) ? Life::Alive : Life::Gone;
    }
    if (record.hasIdentity) {
        if (entry.start != record.start) return Life::Gone;  // the id is another process's now
    } else {
        // A record of the earlier version: the host's clock tells what the record lacks.
        const long long ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
        // Started after the record was written (a second's rounding aside): not its writer.
        if (boot > 0 && boot + static_cast<long long>(entry.start) / ticks > record.time + 1) return Life::Gone;
    }
    return record.pid == ::getpid() ? Life::ThisOne : Life::Alive;
}

}  // namespace qv::files
