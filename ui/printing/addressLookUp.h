#pragma once
// The look-up of the print server's addresses, within a deadline. The system's resolver
// cannot be interrupted and may wait long on a resolver out of reach (a VPN's): the
// look-up runs on a thread of its own, which is given up at the deadline and ends by
// itself later, with nothing of the caller's. For the print system's code only (built
// with libcups).
#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <string>

namespace qv::ui::printServer {

struct AddressListDeleter {
    void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};
using AddressList = std::unique_ptr<http_addrlist_t, AddressListDeleter>;

struct Addresses {
    enum class Outcome { Found, Unknown, NotInTime };
    Outcome outcome = Outcome::NotInTime;
    AddressList list;  // when found
};

// The addresses of `host` (a name, an address, "[v6 address]", a socket's path) at
// `port`, as the print system looks them up, unless the look-up is not done by `deadline`.
Addresses lookUpAddresses(const std::string& host, int port, std::chrono::steady_clock::time_point deadline);

}  // namespace qv::ui::printServer
