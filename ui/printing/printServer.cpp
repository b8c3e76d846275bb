#include "ui/printing/printServer.h"

#ifdef QV_HAVE_CUPS
#include "ui/printing/cupsConnection.h"
#endif

namespace qv::ui::printServer {

#ifdef QV_HAVE_CUPS

std::string name() {
    const std::string host = cupsServer();
    if (host.starts_with('/')) return host;  // the local scheduler's socket
    const std::string port = std::to_string(ippPort());
    return host.find(':') != std::string::npos ? "[" + host + "]:" + port : host + ":" + port;
}

// The least the print server answers: its default queue (or that it has none).
std::string silentServer() {
    CupsConnection server;
    if (ipp_t* answer = server.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT))) ippDelete(answer);
    return server.silent() ? name() : std::string();
}

#else

std::string name() { return {}; }
std::string silentServer() { return {}; }

#endif

}  // namespace qv::ui::printServer
