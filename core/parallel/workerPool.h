#pragma once
// The threads under the parallel loops: a few workers kept for the whole run that
// take the chunks of a loop one at a time beside the calling thread.
//
// Built for a desktop where other programs come and go: a thread that the system
// pre-empts holds at most one small chunk while the others take the rest; and
// between two loops the workers sleep (after a spin of some tens of microseconds
// for a loop that follows at once), so that their cores go idle and the system can
// hand a pre-empted thread of ours to them, instead of spinning on the time that
// thread is waiting for. A loop wakes only the workers it seats.
//
// A loop never fails for want of threads: when the system refuses a new thread (a
// process or address-space limit) the loop runs every chunk with the threads it has,
// down to the calling thread alone, and the next loop tries again.
#include <cstdint>

namespace qv::parallel {

// The cores the program may run on (taskset, cgroups' cpusets), at least one; read
// anew at each call, as they may change while the program runs.
int allowedCores();

// A chunk of a loop: body(context, first, last).
using ChunkBody = void (*)(void* context, std::int64_t first, std::int64_t last);

// Runs body over [0, count) in chunks of `grain` items on `threads` threads, the
// calling thread among them, and returns when every chunk is done and every thread
// has left the loop. A loop started inside a chunk, or while another thread runs a
// loop, runs on its own thread alone. When a chunk throws, the chunks not yet taken
// are dropped and the first exception is rethrown once every thread is out.
void runChunks(std::int64_t count, std::int64_t grain, int threads, ChunkBody body, void* context);

// For the tests: the worker threads started so far; ending them all (the next loop
// starts its own again); and letting at most n more workers start, those after
// failing as under a process limit (-1: no limit).
int workerThreads();
void endWorkers();
void limitThreadStarts(int n);

}  // namespace qv::parallel
