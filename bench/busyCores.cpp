/*
 * Starts and stops the processes that keep cores busy. The constructor removes --busy and
 * --busy-lead from argv, forks that many children that spin until killed, and then waits the lead
 * time. The destructor kills each child and then reaps it.
 */
#include "busyCores.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::bench {
namespace {

// The value of `--name=value` when arg is that option.
const char* optionValue(const char* arg, const char* name) {
    // The name must match as a prefix with '=' right after it, so "--busy" does not take
    // "--busy-lead=2" (there arg[6] is '-') and that option falls to the second test.
    const std::size_t n = std::strlen(name);
    return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

[[noreturn]] void spinForever() {
    // Dies with its parent, even when the parent is killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // volatile keeps the increments from being optimised away, so the child really spins.
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1;
}

}  // namespace

BusyCores::BusyCores(int& argc, char** argv) {
    int busy = 0;
    double leadSeconds = 3;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "--busy"))
            busy = std::max(0, std::atoi(v));
        else if (const char* s = optionValue(argv[i], "--busy-lead"))
            leadSeconds = std::max(0.0, std::atof(s));
        else
            argv[kept++] = argv[i];
    }
    // kept starts at 1, so argv[0] stays in place; every argument the loop did not take is moved
    // down in its order.
    argc = kept;
    const pid_t parent = ::getpid();
    for (int i = 0; i < busy; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::getppid() != parent) std::_Exit(0);  // the parent died before the death signal was set
            spinForever();
        }
        if (pid > 0) children_.push_back(pid);
    }
    if (!children_.empty()) std::this_thread::sleep_for(std::chrono::duration<double>(leadSeconds));
}

BusyCores::~BusyCores() {
    for (const pid_t pid : children_) ::kill(pid, SIGKILL);
    for (const pid_t pid : children_) ::waitpid(pid, nullptr, 0);
}

double loadAverage() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : 0;
}

}  // namespace qv::bench
