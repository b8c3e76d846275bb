#pragma once
// A file descriptor owned for the time of a scope: closed at its end, errno left as the
// last call before the close set it (a caller reads the cause of a failure after it).
#include <cerrno>
#include <unistd.h>

namespace qv::files {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ < 0) return;
        const int e = errno;
        ::close(fd_);
        errno = e;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace qv::files
