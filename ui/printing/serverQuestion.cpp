#ifdef QV_HAVE_CUPS
#include "ui/printing/serverQuestion.h"

#include "ui/printing/addressLookUp.h"
#include "ui/printing/printServer.h"
#include "ui/printing/questionThread.h"
#include "ui/windows/frmPrintServerWait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::ui::printServer {
namespace {

using Clock = std::chrono::steady_clock;

// A wait for data lasts this long at most before the question looks whether its
// deadline has come, and whether the print system opened another connection meanwhile.
constexpr double kWaitSliceSeconds = 0.25;

// The print server as the calling thread's configuration names it: the print system
// keeps the server and the encryption of each thread apart, so they are read on the
// caller's thread and handed to the question's.
struct Server {
    std::string host;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    std::string name;
};

Server callersServer() { return {cupsServer(), ippPort(), cupsEncryption(), name()}; }

// The question's thread never asks for a password: the print system would read it from
// the terminal, without end. A server that wants one refuses access.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};

// Why a server that took the question and gave its answer in time gave none of a print
// server; none when it did, or when it refused access as a print server does.
std::optional<PrintServerFault> faultOf(http_t* http, bool answered) {
    if (answered) {
        const char* type = httpGetField(http, HTTP_FIELD_CONTENT_TYPE);
        if (type && strncasecmp(type, "application/ipp", 15) == 0) return std::nullopt;
        return PrintServerFault::NotPrintServer;
    }
    switch (httpGetStatus(http)) {
    case HTTP_STATUS_UNAUTHORIZED:
    case HTTP_STATUS_FORBIDDEN:
    case HTTP_STATUS_UPGRADE_REQUIRED:
    case HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED: return std::nullopt;
    // No HTTP answer: a first line that is none, or a body that is not IPP, is another
    // server's (the print system says EINVAL); otherwise the server closed the connection.
    case HTTP_STATUS_ERROR:
        return httpError(http) == EINVAL ? PrintServerFault::NotPrintServer : PrintServerFault::Unreachable;
    // Statuses a print server does not give to its questions: a web page's.
    default: return PrintServerFault::NotPrintServer;
    }
}

// One question, shared by the thread that asks it and the caller that waits for it: the
// last of the two to let it go frees it, so a thread given up touches nothing else.
//
// At the deadline the caller shuts the question's connection down, which ends a wait for
// data, an answer coming a byte at a time and the handshake of an encryption asked by an
// upgrade of the connection at once. The caller shuts down a descriptor of the question's
// own, a copy of the connection's socket: the print system closes and reopens its sockets
// as it likes, and a number it closed may be another file's the next moment. Encryption
// from the first byte (CUPS_ENCRYPTION=Always) is set up as the connection is made,
// before the socket can be copied: a server that holds that handshake past the deadline
// has its question given up, whose thread ends by the print system's own bound on it.
class Question {
public:
    Question(Server server, ipp_t* request, Clock::time_point deadline)
        : server_(std::move(server)), request_(request), deadline_(deadline) {}
    ~Question() {
        ippDelete(request_);
        unwatch();
    }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    // On the question's thread.
    void run() {
        cupsSetPasswordCB2(noPassword, nullptr);
        if (const std::optional<PrintServerFault> fault = ask())
            answer_.trouble = PrintServerTrouble{server_.name, *fault};
        unwatch();
        finished_.store(true, std::memory_order_release);
    }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // The deadline has come: the connection is shut down (and any the print system opens after).
    void expire() {
        const std::lock_guard lock(mutex_);
        expired_ = true;
        if (watched_ >= 0) ::shutdown(watched_, SHUT_RD);
    }
    // The answer, once the question's thread has ended.
    Answer take() { return std::move(answer_); }
    // What is said of a question given up past the deadline: its thread may still run.
    Answer givenUp() const {
        const std::lock_guard lock(mutex_);
        const PrintServerFault fault = addressesKnown_ ? PrintServerFault::Silent : PrintServerFault::Unreachable;
        return {PrintServerTrouble{server_.name, fault}, nullptr, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, {}};
    }

private:
    // Asks the question; why there is no answer of a print server, when there is none.
    std::optional<PrintServerFault> ask() {
        const Addresses addresses = lookUpAddresses(server_.host, server_.port, deadline_);
        if (addresses.outcome != Addresses::Outcome::Found) return PrintServerFault::Unreachable;
        {
            const std::lock_guard lock(mutex_);
            addressesKnown_ = true;
        }
        // Encryption by an upgrade of the connection is set up once the connection is
        // watched; encryption from the first byte is set up as it connects.
        const http_encryption_t connecting =
            server_.encryption == HTTP_ENCRYPTION_REQUIRED ? HTTP_ENCRYPTION_IF_REQUESTED : server_.encryption;
        // Created unconnected (a time of 0), on the addresses found: the print system does
        // not look the name up again.
        std::unique_ptr<http_t, HttpCloser> http(httpConnect2(server_.host.c_str(), server_.port,
                                                              addresses.list.get(), AF_UNSPEC, connecting, 1, 0, nullptr));
        if (!http) return PrintServerFault::Unreachable;
        httpSetTimeout(http.get(), kWaitSliceSeconds, onQuietWait, this);
        if (httpReconnect2(http.get(), millisecondsLeft(), nullptr) != 0)
            return httpError(http.get()) == ETIMEDOUT || expired() ? PrintServerFault::Silent
                                                                   : PrintServerFault::Unreachable;
        watch(http.get());
        if (server_.encryption == HTTP_ENCRYPTION_REQUIRED && httpEncryption(http.get(), HTTP_ENCRYPTION_REQUIRED) != 0)
            return answeredOtherwise_ ? PrintServerFault::NotPrintServer
                   : expired()        ? PrintServerFault::Silent
                                      : PrintServerFault::Unreachable;  // encryption cannot be set up
        answer_.ipp.reset(cupsDoRequest(http.get(), std::exchange(request_, nullptr), "/"));
        answer_.status = cupsLastError();
        answer_.statusText = cupsLastErrorString();
        if (!answer_.ipp && answeredOtherwise_) return PrintServerFault::NotPrintServer;
        if (!answer_.ipp && expired()) return PrintServerFault::Silent;
        const std::optional<PrintServerFault> fault = faultOf(http.get(), answer_.ipp != nullptr);
        if (fault) answer_.ipp.reset();
        return fault;
    }

    // Called by the print system on the question's thread each time a wait for data has
    // lasted a slice: the wait goes on until the deadline, unless what came so far is no
    // HTTP answer (the print system waits for more after a line it does not understand).
    static int onQuietWait(http_t* http, void* question) {
        auto* self = static_cast<Question*>(question);
        self->watch(http);
        if (httpGetStatus(http) == HTTP_STATUS_ERROR) {
            self->answeredOtherwise_ = true;
            return 0;
        }
        return self->expired() ? 0 : 1;
    }

    // Keeps a copy of the connection's socket for expire(), anew when the print system
    // reconnected on another socket; one opened past the deadline is shut down at once.
    void watch(http_t* http) {
        struct stat socket {};
        const int fd = httpGetFd(http);
        if (fd < 0 || ::fstat(fd, &socket) != 0) return;
        const std::lock_guard lock(mutex_);
        if (watched_ >= 0 && socket.st_ino == watchedSocket_) return;
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) return;
        if (watched_ >= 0) ::close(watched_);
        watched_ = copy;
        watchedSocket_ = socket.st_ino;
        if (expired_) ::shutdown(watched_, SHUT_RD);
    }
    void unwatch() {
        const std::lock_guard lock(mutex_);
        if (watched_ >= 0) ::close(watched_);
        watched_ = -1;
    }
    bool expired() const {
        const std::lock_guard lock(mutex_);
        return expired_;
    }
    int millisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        return static_cast<int>(std::max<long long>(left, 1));
    }

    const Server server_;
    ipp_t* request_;  // until sent
    const Clock::time_point deadline_;
    Answer answer_;  // the question's thread's until it has finished
    bool answeredOtherwise_ = false;  // the question's thread's: what came is no HTTP answer
    std::atomic<bool> finished_{false};

    mutable std::mutex mutex_;  // guards what follows
    bool expired_ = false;
    bool addressesKnown_ = false;
    int watched_ = -1;  // the copy of the connection's socket
    ino_t watchedSocket_ = 0;
};

}  // namespace

Answer ask(ipp_t* request) {
    const Clock::time_point start = Clock::now();
    const Server server = callersServer();
    auto question = std::make_shared<Question>(server, request, start + kDeadline);
    std::thread asker;
    try {
        asker = std::thread([question, mark = QuestionThreadMark()] { question->run(); });
    } catch (const std::system_error&) {
        return question->givenUp();
    }
    PrintServerWait wait(server.name);
    const auto finished = [&question] { return question->finished(); };
    if (!wait.until(finished, start + kDeadline)) {
        question->expire();
        if (!wait.until(finished, start + kQuestionBound)) {
            asker.detach();
            return question->givenUp();
        }
    }
    asker.join();
    return question->take();
}

}  // namespace qv::ui::printServer
#endif
