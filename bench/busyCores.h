#pragma once
// Other programs keeping cores busy, for measuring the long commands on a loaded
// machine in one run: `--busy=N` starts N processes that spin for the whole run,
// `--busy-lead=S` seconds (3 by default) before the first benchmark, so that the
// load average has not seen them yet, as when a player starts a command while
// something else has just begun. They inherit the program's cores (taskset) and are
// killed when it ends, however it ends.
#include <sys/types.h>

#include <vector>

namespace qv::bench {

class BusyCores {
public:
    // Takes --busy=N and --busy-lead=S out of the command line (Google Benchmark
    // refuses options it does not know) and starts the spinning processes.
    BusyCores(int& argc, char** argv);
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    int count() const { return static_cast<int>(children_.size()); }

private:
    std::vector<pid_t> children_;
};

// The load average of the last minute, for the counters beside the figures.
double loadAverage();

}  // namespace qv::bench
