#pragma once
// A question to the print server (see printServer.h), on a connection of its own, asked
// off the window's thread and within one deadline whatever the server does: the print
// system's own calls wait minutes on a server that does not answer, answers a byte at a
// time, or whose name is not looked up. The window's thread turns its event loop
// meanwhile, its input held back, and shows the wait past a moment. For the print
// system's code only (built with libcups).
#include "core/services/prompts.h"

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>

namespace qv::ui::printServer {

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppAnswer = std::unique_ptr<ipp_t, IppDeleter>;

struct Answer {
    // Why the server could not be asked; none when it answered as a print server.
    std::optional<PrintServerTrouble> trouble;
    // The server's answer, an IPP error status included; null when there is trouble, or
    // when the server refused access without one (the status says so).
    IppAnswer ipp;
    // The print system's status for the question and its words for it.
    ipp_status_t status = IPP_STATUS_OK;
    std::string statusText;
};

// Asks the print server `request` (which it takes), on the server the calling thread's
// configuration names. Called on the window's thread.
Answer ask(ipp_t* request);

}  // namespace qv::ui::printServer
