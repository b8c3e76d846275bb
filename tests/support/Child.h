#pragma once
// A piece of a test run in a child process, for what must not touch the test program
// itself: a file-size limit, another user's identity.
#include "core/platform/files.h"

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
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

// In a child of a test run as the superuser: goes on as the ordinary user nobody, to
// whom the superuser's files are another user's. An ordinary user stays who it is.
// False when the identity could not be changed.
inline bool becomeOrdinaryUser() { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }

// Makes a file one that such a child may not open: the superuser's, mode 600, or one
// without any permission when the tests run as an ordinary user.
inline void forbidToOrdinaryUser(const std::string& path) { ::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0); }

}  // namespace qv::test
