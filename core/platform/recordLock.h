#pragma once
// Whole-file locks that every process sharing a file sees: open-file-description
// record locks (F_OFD_SETLK). A file server takes the locks of its clients as record
// locks on its own files (the NFS lock manager, an SMB server; an NFS client's own
// locks become such locks on the server), and a record lock conflicts with these,
// where flock() never sees them. Held per open file, as flock's are: closing another
// descriptor of the same file lets nothing go, and a lock goes with the last
// descriptor of its open file (at the latest when the process ends).

namespace qv::files {

enum class LockMode { Shared, Exclusive };

// Locks the whole file `fd` is open on: Exclusive needs it open for writing (EBADF
// otherwise), Shared for reading. Without `wait`, a lock held by another open file
// fails at once with EWOULDBLOCK; with it, the call waits for it. 0, or an errno
// (ENOLCK, EOPNOTSUPP...: the file system gives no lock there).
int lockWholeFile(int fd, LockMode mode, bool wait = false);

// The file system gives no lock of this kind there.
bool noLockThere(int error);

// Fault injection for tests: the hook sees each record lock about to be taken and
// returns an errno to make it fail as a file system without locks would (0 lets it
// run).
using RecordLockHook = int (*)(int fd);
void setRecordLockHook(RecordLockHook hook);

}  // namespace qv::files
