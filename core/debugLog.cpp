/*
 * Writes the debug log: open recreates the file and wraps its descriptor in a stdio stream, and
 * write converts each line to code page 1252, ends it with CR LF and flushes it at once; debugLog
 * is the one program-wide log that logLine writes to.
 */
#include "core/debugLog.h"

#include "core/errors.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"

#include <cerrno>
#include <unistd.h>

namespace qv {

bool DebugLog::open(const std::string& path) {
    close();
    path_ = path;
    error_ = 0;
    const int fd = files::openForWritingFromStart(path);
    if (fd >= 0) file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // A failure that leaves errno at 0 is kept as EIO, so error() is never 0 after a failed
        // open.
        error_ = errno ? errno : EIO;
        // When fdopen fails, the descriptor is still open and is closed here.
        if (fd >= 0) ::close(fd);
    }
    return file_ != nullptr;
}

void DebugLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void DebugLog::write(const std::string& utf8Line) {
    if (!file_) return;
    const std::string bytes = cp1252::fromUtf8(utf8Line) + "\r\n";
    // Cleared so that a short write that sets no errno is reported as EIO, not an older code.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0) return;
    error_ = errno ? errno : EIO;
    // Closed before the box, so every later write returns at once and the failure is shown only
    // once.
    close();
    showFileFailure(error_, path_);
}

DebugLog& debugLog() {
    static DebugLog log;
    return log;
}

void logLine(const std::string& module, const std::string& procedure, const std::string& message) {
    debugLog().write(module + "." + procedure + ": " + message);
}

}  // namespace qv
