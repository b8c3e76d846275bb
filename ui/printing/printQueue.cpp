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

// The cause of a refusal by its status; the print system's own words for the others.
std::string causeOf(ipp_status_t status, const char* systemWords) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return "n'accepte pas les travaux";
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

}  // namespace

std::optional<std::string> refusal(const std::string& queueName) {
    // "queue/instance" names an instance of a queue: the queue is what accepts jobs.
    const std::string queue = queueName.substr(0, queueName.find('/'));
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (!dest) return causeOf(cupsLastError() == IPP_STATUS_OK ? IPP_STATUS_ERROR_NOT_FOUND : cupsLastError(),
                              cupsLastErrorString());
    std::optional<std::string> cause;
    if (option(*dest, "printer-is-accepting-jobs") == "false") cause = "n'accepte pas les travaux";
    // A stopped queue would keep the document without printing it until someone restarts it.
    else if (option(*dest, "printer-state") == "5") cause = "est arrêtée";
    cupsFreeDests(1, dest);
    return cause;
}

std::optional<std::string> handOverRefusal() {
    // The print system keeps the status of the last request of each thread: Qt hands
    // the document over on this thread as its painting ends.
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
    return causeOf(status, cupsLastErrorString());
}

#else

std::optional<std::string> refusal(const std::string& queueName) {
    if (!queueName.empty() && QPrinterInfo::printerInfo(QString::fromStdString(queueName)).isNull())
        return "n'existe pas";
    return std::nullopt;
}

std::optional<std::string> handOverRefusal() { return std::nullopt; }

#endif

}  // namespace qv::ui::printQueue
