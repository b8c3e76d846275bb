#pragma once
// The print server the print system's client talks to: the local scheduler, or the
// server that CUPS_SERVER or the client's configuration (client.conf) names. A server
// that takes the connection and never answers, or answers a byte at a time, or whose
// name the resolver never looks up, holds each of the print system's calls for minutes,
// Qt's among them (its printer list, a QPrinter's construction): it is asked first, within
// a deadline and off the window's thread (serverQuestion.h), and nothing else is asked
// of a server that does not answer as one.
#include "core/services/prompts.h"

#include <chrono>
#include <optional>
#include <string>

namespace qv::ui::printServer {

// The longest a question to the print server is given, whatever the server does: the
// look-up of its name, the connection, encryption and the whole answer.
inline constexpr std::chrono::milliseconds kDeadline{3000};
// At the deadline the question's connection is shut down, which ends it at once; it is
// then awaited this long at most, and given up past that.
inline constexpr std::chrono::milliseconds kGrace{500};
// Every question has its answer, or is given up, within this.
inline constexpr std::chrono::milliseconds kQuestionBound = kDeadline + kGrace;

// The print server's name as the configuration gives it: "host:port" ("[::1]:631" for
// an IPv6 address), or the path of the local scheduler's socket.
std::string name();

// Why the print server cannot be asked (it does not answer in time, cannot be reached,
// is no print server), asked with the least question it answers; none when it answers.
std::optional<PrintServerTrouble> trouble();

// Whether a question given up at its deadline still runs on its own thread, inside the
// print system's libraries (a name look-up, an encryption handshake). Such a thread
// touches nothing of the program's, but the libraries' own clean-up at the program's
// exit would pull their state away under it: the program then ends without that
// clean-up (app/main.cpp).
bool givenUpQuestionsRunning();

}  // namespace qv::ui::printServer
