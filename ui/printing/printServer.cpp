#include "ui/printing/printServer.h"
#include "ui/printing/questionThread.h"

#include <atomic>

#ifdef QV_HAVE_CUPS
#include "ui/printing/serverQuestion.h"

#include <cups/cups.h>
#endif

namespace qv::ui::printServer {

namespace {
std::atomic<int> questionThreads{0};
}  // namespace

QuestionThreadMark::QuestionThreadMark() { questionThreads.fetch_add(1, std::memory_order_relaxed); }
QuestionThreadMark::QuestionThreadMark(QuestionThreadMark&& other) noexcept { other.counted_ = false; }
QuestionThreadMark::~QuestionThreadMark() {
    if (counted_) questionThreads.fetch_sub(1, std::memory_order_acq_rel);
}

bool givenUpQuestionsRunning() { return questionThreads.load(std::memory_order_acquire) > 0; }

#ifdef QV_HAVE_CUPS

std::string name() {
    const std::string host = cupsServer();
    if (host.starts_with('/')) return host;  // the local scheduler's socket
    // An IPv6 address is bracketed before its port, once: the configuration may have
    // bracketed it already ("[::1]:631" gives the server "[::1]").
    const bool bare = host.find(':') != std::string::npos && !host.starts_with('[');
    return (bare ? "[" + host + "]" : host) + ":" + std::to_string(ippPort());
}

// The least the print server answers: its default queue (or that it has none).
std::optional<PrintServerTrouble> trouble() { return ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT)).trouble; }

#else

std::string name() { return {}; }
std::optional<PrintServerTrouble> trouble() { return std::nullopt; }

#endif

}  // namespace qv::ui::printServer
