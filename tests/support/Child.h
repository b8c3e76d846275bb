#pragma once
// A piece of a test run in a child process, for what must not touch the test program
// itself: a file-size limit, another user's identity.
#include "core/platform/files.h"

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::test {

// Runs the body in a child process and waits for it: 0 when it returned 0, else the
// code it returned (or left with), minus the signal number if one killed it, -1000
// when no child could be started.
inline int exitCodeOf(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1000;
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1000;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

// In a child: files may not grow past the limit, and a write past it fails with EFBIG
// (the signal is ignored, as the program does).
inline void limitFileSize(rlim_t bytes) {
    files::ignoreFileSizeSignal();
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace qv::test
