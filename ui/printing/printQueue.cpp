#include "ui/printing/printQueue.h"

#ifdef QV_HAVE_CUPS
#include <cups/cups.h>

#include <string_view>
#else
#include <QPrinterInfo>
#endif

namespace qv::ui::printQueue {

#ifdef QV_HAVE_CUPS
namespace {

constexpr const char* kNotAccepting = "n'accepte pas les travaux";

// The cause of a refusal by its status; the print system's own words for the others.
std::string causeOf(ipp_status_t status, const char* systemWords) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return kNotAccepting;
    case IPP_STATUS_ERROR_NOT_FOUND: return "n'existe pas";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return "est injoignable (le système d'impression ne répond pas)";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED: return "refuse l'accès";
    default:
        return std::string("a refusé le travail, le système d'impression répond\u00A0: \"") +
               (systemWords && *systemWords ? systemWords : "erreur inconnue") + "\"";
    }
}

std::string_view option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

// A printer's state reason in French, for the reasons that stop a printer (the
// keyword without its "-error" severity); empty for the others (warnings, reports,
// "paused", which the cause says already).
std::string stateReasonText(std::string_view keyword) {
    if (keyword.ends_with("-warning") || keyword.ends_with("-report")) return {};
    if (keyword.ends_with("-error")) keyword.remove_suffix(6);
    struct Known {
        std::string_view keyword;
        const char* text;
    };
    static constexpr Known kKnown[] = {
        {"media-empty", "plus de papier"},
        {"media-needed", "plus de papier"},
        {"media-jam", "papier coincé"},
        {"toner-empty", "plus de toner"},
        {"marker-supply-empty", "plus d'encre ou de toner"},
        {"door-open", "une porte est ouverte"},
        {"cover-open", "le capot est ouvert"},
        {"offline", "hors ligne"},
        {"shutdown", "éteinte"},
        {"output-area-full", "le bac de sortie est plein"},
    };
    for (const Known& known : kKnown)
        if (keyword == known.keyword) return known.text;
    return {};
}

// The queue's own reason for its state: the message its administrator (cupsreject -r,
// cupsdisable -r) or its printer's driver left, else the reasons the print system
// names that stop a printer. Empty when there is none, or the queue cannot be asked.
std::string queueReason(const cups_dest_t& dest) {
    const std::string_view uri = option(dest, "printer-uri-supported");
    if (uri.empty()) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, std::string(uri).c_str());
    static const char* const kWanted[] = {"printer-state-message", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");  // takes the request
    if (!response) return {};
    std::string reason;
    if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        if (const char* text = ippGetString(message, 0, nullptr); text && *text) reason = text;
    if (reason.empty())
        if (ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const char* keyword = ippGetString(reasons, i, nullptr);
                const std::string text = keyword ? stateReasonText(keyword) : std::string();
                if (!text.empty() && reason.find(text) == std::string::npos)
                    reason += (reason.empty() ? "" : ", ") + text;
            }
    ippDelete(response);
    return reason;
}

// The queue named ("queue/instance" names an instance of a queue: the queue is what
// accepts jobs), the default one for an empty name; null when the print system has none.
cups_dest_t* namedQueue(const std::string& queueName) {
    const std::string queue = queueName.substr(0, queueName.find('/'));
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr);
}

// The refusal of a cause that comes from the queue's state, with the queue's own reason.
Refusal withQueueReason(std::string cause, const std::string& queueName) {
    Refusal refused{std::move(cause), {}};
    if (cups_dest_t* dest = namedQueue(queueName)) {
        refused.reason = queueReason(*dest);
        cupsFreeDests(1, dest);
    }
    return refused;
}

}  // namespace

std::optional<Refusal> refusal(const std::string& queueName) {
    cups_dest_t* dest = namedQueue(queueName);
    if (!dest)
        return Refusal{causeOf(cupsLastError() == IPP_STATUS_OK ? IPP_STATUS_ERROR_NOT_FOUND : cupsLastError(),
                               cupsLastErrorString()),
                       {}};
    std::optional<Refusal> refused;
    if (option(*dest, "printer-is-accepting-jobs") == "false") refused = Refusal{kNotAccepting, queueReason(*dest)};
    // A stopped queue would keep the document without printing it until someone restarts it.
    else if (option(*dest, "printer-state") == "5") refused = Refusal{"est arrêtée", queueReason(*dest)};
    cupsFreeDests(1, dest);
    return refused;
}

std::optional<Refusal> handOverRefusal(const std::string& queueName) {
    // The print system keeps the status of the last request of each thread: Qt hands
    // the document over on this thread as its painting ends.
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
    std::string cause = causeOf(status, cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return withQueueReason(std::move(cause), queueName);
    return Refusal{std::move(cause), {}};
}

#else

std::optional<Refusal> refusal(const std::string& queueName) {
    if (!queueName.empty() && QPrinterInfo::printerInfo(QString::fromStdString(queueName)).isNull())
        return Refusal{"n'existe pas", {}};
    return std::nullopt;
}

std::optional<Refusal> handOverRefusal(const std::string&) { return std::nullopt; }

#endif

}  // namespace qv::ui::printQueue
