#include "core/debugLog.h"

#include "core/platform/cp1252.h"

namespace qv {

bool DebugLog::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void DebugLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void DebugLog::write(const std::string& utf8Line) {
    if (!file_) return;
    const std::string bytes = cp1252::fromUtf8(utf8Line) + "\r\n";
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
}

DebugLog& debugLog() {
    static DebugLog log;
    return log;
}

void logLine(const std::string& module, const std::string& procedure, const std::string& message) {
    debugLog().write(module + "." + procedure + ": " + message);
}

}  // namespace qv
