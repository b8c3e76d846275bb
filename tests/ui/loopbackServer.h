#pragma once
// Servers on the test's own loopback address that stand for a print server gone wrong:
// one that takes connections and never answers, answers a byte a second, agrees to
// encrypt and then never answers the handshake, closes at once, or is no print server.
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {

// How the server treats each connection it takes.
enum class Manner {
    NeverAnswers,        // reads nothing and answers nothing
    Trickles,            // begins a print server's answer at once, one byte a second
    EncryptsThenSilent,  // agrees to the request to encrypt, then never answers the handshake
    ClosesAtOnce,
    AnswersAWebPage,     // a web server's page, whatever is asked
    AnswersNotHttp,      // another protocol's greeting (a remote shell's)
};

class LoopbackServer {
public:
    // How long a trickled answer lasts at most: a program that waits for the whole of it
    // is held that long.
    static constexpr std::chrono::seconds kTrickleFor{20};

    explicit LoopbackServer(Manner manner, int family = AF_INET) : manner_(manner) {
        listener_ = listening(family, name_);
        if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
            name_.clear();
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        if (thread_.joinable()) {
            (void)!::write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "127.0.0.1:port" or "[::1]:port", as a configuration names it; empty when no
    // socket could listen.
    const std::string& name() const { return name_; }

    // A loopback address and port where nothing listens.
    static std::string nothingListening(int family = AF_INET) {
        std::string name;
        const int fd = listening(family, name);
        if (fd >= 0) ::close(fd);
        return name;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int fd;
        std::string received;
        std::size_t sent = 0;
        Clock::time_point taken;
        bool answered = false;
    };

    // A socket listening on the loopback address at a port the system chose; its name.
    static int listening(int family, std::string& name) {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address{};
        socklen_t length = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        if (family == AF_INET6) {
            reinterpret_cast<sockaddr_in6&>(address).sin6_family = AF_INET6;
            reinterpret_cast<sockaddr_in6&>(address).sin6_addr = in6addr_loopback;
        } else {
            reinterpret_cast<sockaddr_in&>(address).sin_family = AF_INET;
            reinterpret_cast<sockaddr_in&>(address).sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if (fd < 0 || ::bind(fd, raw, length) != 0 || ::listen(fd, 16) != 0 || ::getsockname(fd, raw, &length) != 0) {
            if (fd >= 0) ::close(fd);
            return -1;
        }
        const int port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                                  : reinterpret_cast<sockaddr_in&>(address).sin_port);
        name = (family == AF_INET6 ? "[::1]:" : "127.0.0.1:") + std::to_string(port);
        return fd;
    }

    // What the server sends on a connection, and from when.
    std::string reply() const {
        switch (manner_) {
        case Manner::Trickles:
            return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 4096\r\n\r\n";
        case Manner::EncryptsThenSilent:
            return "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nUpgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\n\r\n";
        case Manner::AnswersAWebPage: {
            const std::string page = "<html><body>Bienvenue sur ce site</body></html>";
            return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                   "\r\nConnection: close\r\n\r\n" + page;
        }
        case Manner::AnswersNotHttp: return "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
        default: return {};
        }
    }
    // Whether the reply goes once the request's head came (else at once).
    bool repliesToTheRequest() const {
        return manner_ == Manner::EncryptsThenSilent || manner_ == Manner::AnswersAWebPage;
    }

    void serve() {
        std::vector<Connection> connections;
        for (;;) {
            std::vector<pollfd> polled{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Connection& c : connections) polled.push_back({c.fd, POLLIN, 0});
            ::poll(polled.data(), polled.size(), 50);
            if (polled[0].revents) break;
            std::vector<Connection> kept;
            for (std::size_t i = 0; i < connections.size(); ++i)
                if (serveOn(connections[i], polled[i + 2].revents)) kept.push_back(connections[i]);
                else ::close(connections[i].fd);
            connections = std::move(kept);
            if (polled[1].revents & POLLIN) take(connections);
        }
        for (const Connection& c : connections) ::close(c.fd);
    }

    void take(std::vector<Connection>& connections) const {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        if (manner_ == Manner::ClosesAtOnce) ::close(fd);
        else connections.push_back({fd, {}, 0, Clock::now(), false});
    }

    // Goes on with a connection; false once it is to be closed.
    bool serveOn(Connection& c, short events) const {
        if (manner_ == Manner::NeverAnswers) return true;
        if (events & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN)) return false;  // the client closed it
            if (n > 0) c.received.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string text = reply();
        if (manner_ == Manner::Trickles) {
            const auto since = Clock::now() - c.taken;
            if (since > kTrickleFor) return false;
            const auto due = static_cast<std::size_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count()) + 1;
            for (; c.sent < due && c.sent < text.size(); ++c.sent) (void)!::send(c.fd, &text[c.sent], 1, MSG_NOSIGNAL);
            return true;
        }
        if (!c.answered && (!repliesToTheRequest() || c.received.find("\r\n\r\n") != std::string::npos)) {
            (void)!::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL);
            c.answered = true;
        }
        return true;
    }

    Manner manner_;
    std::string name_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace qv::test
