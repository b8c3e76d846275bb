#pragma once
// The debug log "quorvante.log": on with "-debug", one line per write, code page
// 1252, CR LF line ends. Lines read "module.procedure: message".
#include <cstdio>
#include <string>

namespace qv {

class DebugLog {
public:
    ~DebugLog() { close(); }
    // Recreates the log file as every written file is opened: no link followed, only
    // an ordinary file emptied, a read-only one kept. False when it cannot be; error()
    // then tells why.
    bool open(const std::string& path);
    void close();
    bool isOn() const { return file_ != nullptr; }
    // Writes one line when the log is on; nothing otherwise. A failed write (a full
    // disk) closes the log and shows why, once: the later lines are dropped.
    void write(const std::string& utf8Line);
    const std::string& path() const { return path_; }
    int error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int error_ = 0;
};

DebugLog& debugLog();
// debugMode of the program: true while the log is on.
inline bool debugMode() { return debugLog().isOn(); }
// Writes "module.procedure: message" when the log is on.
void logLine(const std::string& module, const std::string& procedure, const std::string& message);

}  // namespace qv
