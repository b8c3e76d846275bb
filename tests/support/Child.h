#pragma once
// A piece of a test run in a child process, for what must not touch the test program
// itself: a file-size limit, another user's identity.
#include "core/platform/files.h"
#include "core/platform/heldFolder.h"
#include "core/platform/saveLock.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::test {

// Starts the body in a child process, without waiting for it: the child's id, or -1
// when none could be started. The child leaves with the code the body returns.
inline pid_t startChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return child;
}

// In a child: goes on as another program would, with none of this process's open
// files, nor the locks held through them. The program folder this process holds open
// is let go of first (the other program reaches the folder by its name).
inline void leaveThisProgramsFiles() {
    files::releaseHeldFolder();
    ::close_range(3, ~0U, 0);
}

// Starts the body in a child process that stands for another program: it keeps none
// of this process's open files, nor the locks held through them.
inline pid_t startOtherProgram(const std::function<int()>& body) {
    return startChild([&body] {
        leaveThisProgramsFiles();
        return body();
    });
}

// Waits for a child started by startChild: 0 when its body returned 0, else the code
// it returned (or left with), minus the signal number if one killed it, -1000 when
// there was no child.
inline int waitChild(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1000;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

// Waits at most `limit` for a child started by startChild: its code as waitChild
// tells, or nullopt when it is still running (it must then be waited for later).
inline std::optional<int> waitChildFor(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return WIFSIGNALED(status) ? -WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
        if (done < 0) return -1000;
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        ::usleep(1000);
    }
}

// Starts a child process that takes a lock with `take` (true once it holds it) and
// keeps it until it is killed. Returns once it holds it: its id, or -1.
inline pid_t startHolding(const std::function<bool()>& take) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = startChild([&] {
        if (!take()) return 1;
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
        return 0;
    });
    char x = 0;
    if (child > 0 && ::read(ready[0], &x, 1) != 1) x = 0;
    ::close(ready[0]);
    ::close(ready[1]);
    if (x != 'x' && child > 0) {
        ::kill(child, SIGKILL);
        waitChild(child);
    }
    return x == 'x' ? child : -1;
}

// Starts a child process standing for another copy in the middle of a long save of
// `path`: it holds the file's save lock until it is killed. Returns once it holds it.
inline pid_t holdingTheSaveLock(const std::string& path) {
    return startHolding([&] { return (new files::SaveLock(path))->held(); });  // kept until the child is killed
}

// Starts a child process standing for another program that holds a whole-file record
// lock on `path` (made when missing), as a file server takes one for its client, until
// it is killed: a POSIX record lock (F_SETLK) or an open-file-description one
// (F_OFD_SETLK). Returns once it holds it, or -1. The child keeps this process's open
// files: with a POSIX lock, this process must hold no lock on `path` then.
inline pid_t holdingARecordLock(const std::string& path, int command = F_SETLK) {
    return startHolding([&] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, command, &lock) == 0;
    });
}

// Runs the body in a child process and waits for it, as waitChild tells.
inline int exitCodeOf(const std::function<int()>& body) { return waitChild(startChild(body)); }

// Runs `body` in a child process (a save made as another user, or in a mount namespace
// of its own) and gives back the text it returns (what the boxes said, or what went
// wrong instead); nothing when the child did not end well.
inline std::optional<std::string> saidByChild(const std::function<std::string()>& body) {
    int said[2];
    if (::pipe(said) != 0) return std::nullopt;
    const pid_t child = startChild([&] {
        const std::string text = body();
        return ::write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
    });
    ::close(said[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(said[0]);
    if (waitChild(child) != 0) return std::nullopt;
    return text;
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
