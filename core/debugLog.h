#pragma once
// The debug log "quorvante.log": on with "-debug", one line per write, code page
// 1252, CR LF line ends. Lines read "module.procedure: message".
#include <cstdio>
#include <string>

namespace qv {

class DebugLog {
public:
    ~DebugLog() { close(); }
    // Recreates the log file; false when it cannot be created.
    bool open(const std::string& path);
    void close();
    bool isOn() const { return file_ != nullptr; }
    // Writes one line when the log is on; nothing otherwise.
    void write(const std::string& utf8Line);

private:
    std::FILE* file_ = nullptr;
};

DebugLog& debugLog();
// debugMode of the program: true while the log is on.
inline bool debugMode() { return debugLog().isOn(); }
// Writes "module.procedure: message" when the log is on.
void logLine(const std::string& module, const std::string& procedure, const std::string& message);

}  // namespace qv
