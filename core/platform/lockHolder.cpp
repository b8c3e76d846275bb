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

// When a process started, in clock ticks since the boot (field 22 of its stat line);
// nothing when there is no such process or it cannot be read.
std::optional<unsigned long long> startOf(long long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The name, field 2, is in parentheses and may hold spaces: fields are counted
    // after its closing one (field 3 on).
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int n = 3; n < 22; ++n) fields >> field;
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

// Whether a process of that id exists, for a system that hides /proc.
bool processExists(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
    return name;
}

namespace {

// The namespace this process is in now (a forked child may have entered another).
std::string currentNamespace() {
    struct stat st{};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? std::to_string(st.st_ino) : std::string("-");
}

std::string recordOfKind(const char* kind) {
    // Kept for the process that measured them (a forked child measures its own, and a
    // child may enter a new namespace).
    thread_local pid_t measuredFor = 0;
    thread_local std::string start, space;
    if (measuredFor != ::getpid()) {
        measuredFor = ::getpid();
        start = std::to_string(startOf(measuredFor).value_or(0));
        space = currentNamespace();
    }
    return thisHost() + " " + std::to_string(::getpid()) + " " + std::to_string(std::time(nullptr)) + " " +
           bootMark() + " " + start + " " + kind + " " + space + "\n";
}

// Whether the record was written in another process namespace of this host.
bool ofAnotherNamespace(const HolderRecord& record) {
    if (record.pidNamespace.empty() || record.pidNamespace == "-") return false;
    const std::string here = currentNamespace();
    return here != "-" && here != record.pidNamespace;
}

}  // namespace

std::string recordOfThisProcess(bool systemLock) { return recordOfKind(systemLock ? "systeme" : "fichier"); }

std::string leftRecordOfThisProcess() { return recordOfKind("laisse"); }

bool writtenByThisProcess(const HolderRecord& record) {
    return record.parsed && record.host == thisHost() && record.pid == ::getpid() && !ofAnotherNamespace(record);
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

Life lifeOf(const HolderRecord& record) {
    if (record.parsed && record.left) return Life::Gone;  // its holder let it go, wherever it runs
    // The process ids of another namespace are not this one's: its holder cannot be
    // asked, as on another computer.
    if (!record.parsed || record.host != thisHost() || ofAnotherNamespace(record)) return Life::Unknown;
    const auto start = startOf(record.pid);
    if (record.hasIdentity) {
        // Another boot ("-": a system that gives no boot id): written before the machine
        // last started, or, written since, on another machine of the same name.
        if (record.boot != "-" && bootMark() != "-" && record.boot != bootMark())
            return bootTime() > 0 && record.time >= bootTime() ? Life::Unknown : Life::Gone;
        if (start && record.start != 0) {
            if (*start != record.start) return Life::Gone;  // the id is another process's now
        } else if (!start && !processExists(record.pid)) {
            return Life::Gone;  // a process this system hides from /proc is asked whether it exists
        }
        return record.pid == ::getpid() ? Life::ThisOne : Life::Alive;
    }
    // A record of the earlier version: the host's clock tells what the record lacks.
    const long long boot = bootTime();
    if (boot > 0 && record.time < boot) return Life::Gone;
    if (!start) return processExists(record.pid) ? Life::Alive : Life::Gone;
    const long long ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    // Started after the record was written (a second's rounding aside): not its writer.
    if (boot > 0 && boot + static_cast<long long>(*start) / ticks > record.time + 1) return Life::Gone;
    return record.pid == ::getpid() ? Life::ThisOne : Life::Alive;
}

}  // namespace qv::files
