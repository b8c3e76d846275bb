#pragma once
// The threads under the parallel loops: a few workers kept for the whole run that
// take the chunks of a loop one at a time beside the calling thread.
//
// Built for a desktop where other programs come and go: a thread that the system
// pre-empts holds at most one small chunk while the others take the rest; and
// between two loops the workers sleep (after a spin of some tens of microseconds
// for a loop that follows at once), so that their cores go idle and the system can
// hand a pre-empted thread of ours to them, instead of spinning on the time that
// thread is waiting for.
#include <cstdint>

namespace qv::parallel {

// The cores the program may run on (taskset, cgroups' cpusets), at least one; read
// anew at each call, as they may change while the program runs.
int allowedCores();

// A chunk of a loop: body(context, first, last).
using ChunkBody = void (*)(void* context, std::int64_t first, std::int64_t last);

// Runs body over [0, count) in chunks of `grain` items on `threads` threads, the
// calling thread among them, and returns when every chunk is done. A loop started
// inside a chunk, or while another thread runs a loop, runs on its own thread alone.
void runChunks(std::int64_t count, std::int64_t grain, int threads, ChunkBody body, void* context);

}  // namespace qv::parallel
