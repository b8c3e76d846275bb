#pragma once
// What the system's print queues say before and after a document is handed to them.
// Qt starts a document on any queue and hands it over when the painting ends, without
// a word when the print system refuses it: these ask the print system itself. A cause
// is a French phrase that follows "elle" (the printer) in a sentence ("n'accepte pas
// les travaux"); where the print system gives a reason of its own, its words are quoted.
#include <optional>
#include <string>

namespace qv::ui::printQueue {

// Why the queue would refuse a document now (it does not exist, does not accept jobs,
// is stopped); none when it takes documents or the print system cannot tell.
std::optional<std::string> refusal(const std::string& queueName);

// Why the print system refused the document last handed over on this thread; none
// when it took it. Read right after the printer's painting ended.
std::optional<std::string> handOverRefusal();

}  // namespace qv::ui::printQueue
