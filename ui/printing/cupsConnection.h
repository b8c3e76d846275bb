#pragma once
// A connection of its own to the print server (see printServer.h), on which every
// question is answered within the bounds or given up: the print system's default
// connection waits minutes on a server that does not answer. For the print system's
// code only (built with libcups).
#include <cups/cups.h>

namespace qv::ui {

class CupsConnection {
public:
    // Connects to the print server, within printServer::kConnectMilliseconds.
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The server's answer to `request` (which it takes; the caller deletes the answer),
    // an IPP error status included; null when there is none: the server did not answer
    // in time (silent()), the connection failed (not connected()), or the request did
    // (cupsLastError says why).
    ipp_t* ask(ipp_t* request);
    bool connected() const { return http_ != nullptr; }
    // The server took no connection or gave no answer within the bounds.
    bool silent() const { return silent_; }

private:
    http_t* http_ = nullptr;
    bool silent_ = false;
};

}  // namespace qv::ui
