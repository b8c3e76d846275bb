#pragma once
// What the system's print queues say before and after a document is handed to them.
// Qt starts a document on any queue and hands it over when the painting ends, without
// a word when the print system refuses it: these ask the print system itself.
#include "core/services/prompts.h"

#include <optional>
#include <string>

namespace qv::ui::printQueue {

// Why a queue refuses a document.
struct Refusal {
    // A French phrase that follows "elle" (the printer) in a sentence ("n'accepte pas
    // les travaux"); where the print system gives a cause of its own, its words are quoted.
    std::string cause;
    // For a queue that does not accept jobs or is stopped, the queue's own reason as
    // its administrator or its printer left it ("hors service", "plus de papier");
    // empty when it gives none.
    std::string reason;
    // When the print server could not be asked (printServer.h), why; nothing is known
    // of the queue then, and the cause is empty.
    std::optional<PrintServerTrouble> serverTrouble;
};

// Why the queue would refuse a document now (it does not exist, does not accept jobs,
// is stopped, its server cannot be asked); none when it takes documents or the print
// system cannot tell. Asked on a connection of its own, within the print server's deadline.
std::optional<Refusal> refusal(const std::string& queueName);

// Why the print system refused the document last handed over on this thread to the
// queue `queueName`; none when it took it. Read right after the printer's painting ended.
std::optional<Refusal> handOverRefusal(const std::string& queueName);

}  // namespace qv::ui::printQueue
