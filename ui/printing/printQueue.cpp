#include "ui/printing/printQueue.h"

#ifdef QV_HAVE_CUPS
#include "ui/printing/serverQuestion.h"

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

// The queue's own reason for its state in the print server's answer: the message its
// administrator (cupsreject -r, cupsdisable -r) or its printer's driver left, else the
// reasons it names that stop a printer. Empty when there is none.
std::string queueReason(ipp_t* answer) {
    std::string reason;
    if (ipp_attribute_t* message = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
        if (const char* text = ippGetString(message, 0, nullptr); text && *text) reason = text;
    if (reason.empty())
        if (ipp_attribute_t* reasons = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const char* keyword = ippGetString(reasons, i, nullptr);
                const std::string text = keyword ? stateReasonText(keyword) : std::string();
                if (!text.empty() && reason.find(text) == std::string::npos)
                    reason += (reason.empty() ? "" : ", ") + text;
            }
    return reason;
}

// The print server's answer on the state of the queue named ("queue/instance" names an
// instance of a queue: the queue is what accepts jobs), of the default one for an empty
// name.
printServer::Answer askQueueState(const std::string& queueName) {
    const std::string queue = queueName.substr(0, queueName.find('/'));
    ipp_t* request = nullptr;
    if (queue.empty()) {
        request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    } else {
        request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                          "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kWanted);
    return printServer::ask(request);
}

// Why the queue refuses by the server's answer on its state; none when it takes documents.
std::optional<Refusal> refusalIn(const printServer::Answer& answered) {
    if (answered.status >= IPP_STATUS_ERROR_BAD_REQUEST || !answered.ipp)
        return Refusal{causeOf(answered.status, answered.statusText.c_str()), {}, {}};
    ipp_t* answer = answered.ipp.get();
    ipp_attribute_t* accepting = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0)) return Refusal{kNotAccepting, queueReason(answer), {}};
    // A stopped queue would keep the document without printing it until someone restarts it.
    ipp_attribute_t* state = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM);
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) return Refusal{"est arrêtée", queueReason(answer), {}};
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> refusal(const std::string& queueName) {
    const printServer::Answer answer = askQueueState(queueName);
    if (answer.trouble) return Refusal{{}, {}, answer.trouble};
    return refusalIn(answer);
}

std::optional<Refusal> handOverRefusal(const std::string& queueName) {
    // The print system keeps the status of the last request of each thread: Qt hands
    // the document over on this thread as its painting ends.
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
    Refusal refused{causeOf(status, cupsLastErrorString()), {}, {}};
    // The queue's own reason for not accepting it, when the server answers on it.
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        if (const printServer::Answer answer = askQueueState(queueName); answer.ipp)
            refused.reason = queueReason(answer.ipp.get());
    return refused;
}

#else

std::optional<Refusal> refusal(const std::string& queueName) {
    if (!queueName.empty() && QPrinterInfo::printerInfo(QString::fromStdString(queueName)).isNull())
        return Refusal{"n'existe pas", {}, {}};
    return std::nullopt;
}

std::optional<Refusal> handOverRefusal(const std::string&) { return std::nullopt; }

#endif

}  // namespace qv::ui::printQueue
