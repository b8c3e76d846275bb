#pragma once
// The print server the print system's client talks to: the local scheduler, or the
// server that CUPS_SERVER or the client's configuration (client.conf) names. A server
// that takes the connection and never answers holds each of the print system's calls
// for minutes, Qt's among them (its printer list, a QPrinter's construction): it is
// asked first, with a bound, and nothing else is asked of a server that does not answer.
#include <string>

namespace qv::ui::printServer {

// The longest the print server is given: to take the connection, then to answer a
// question (the print system adds up to a second of its own to the answer's wait).
inline constexpr int kConnectMilliseconds = 2000;
inline constexpr int kAnswerMilliseconds = 2000;
// Every question asked with these bounds has its answer, or is given up, within this.
inline constexpr int kQuestionBoundSeconds = 5;

// The print server's name as its configuration gives it: "host:port", or the path
// of the local scheduler's socket.
std::string name();

// The print server's name when it does not answer within the bounds above; "" when it
// answers, or when it cannot be reached at all (a refused connection: the print
// system's own calls then fail at once, and say so as they do).
std::string silentServer();

}  // namespace qv::ui::printServer
