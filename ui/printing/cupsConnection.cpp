#ifdef QV_HAVE_CUPS
#include "ui/printing/cupsConnection.h"

#include "ui/printing/printServer.h"

#include <cerrno>

namespace qv::ui {

CupsConnection::CupsConnection() {
    // Created unconnected (a time of 0), so that the connection's own error tells a
    // server that did not take it in time from one that refused it.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (!http_) return;  // the server's name names no address
    if (httpReconnect2(http_, printServer::kConnectMilliseconds, nullptr) != 0) {
        silent_ = httpError(http_) == ETIMEDOUT;
        httpClose(http_);
        http_ = nullptr;
        return;
    }
    // An answer not come in time is given up (the callback declines to wait longer).
    httpSetTimeout(
        http_, printServer::kAnswerMilliseconds / 1000.0, [](http_t*, void*) { return 0; }, nullptr);
}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

ipp_t* CupsConnection::ask(ipp_t* request) {
    if (!http_) {
        ippDelete(request);
        return nullptr;
    }
    ipp_t* answer = cupsDoRequest(http_, request, "/");
    if (!answer && httpError(http_) == ETIMEDOUT) silent_ = true;
    return answer;
}

}  // namespace qv::ui
#endif
