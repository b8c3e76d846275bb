#ifdef QV_HAVE_CUPS
#include "ui/printing/addressLookUp.h"
#include "ui/printing/questionThread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace qv::ui::printServer {
namespace {

// What the look-up's thread and its caller share; the last of the two to let it go frees
// it, so a thread given up writes only here.
struct LookUp {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    AddressList list;
};

}  // namespace

Addresses lookUpAddresses(const std::string& host, int port, std::chrono::steady_clock::time_point deadline) {
    auto lookUp = std::make_shared<LookUp>();
    try {
        std::thread([lookUp, host, port, mark = QuestionThreadMark()] {
            AddressList list(httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str()));
            const std::lock_guard lock(lookUp->mutex);
            lookUp->list = std::move(list);
            lookUp->finished = true;
            lookUp->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return {};  // no thread to be had: not looked up
    }
    std::unique_lock lock(lookUp->mutex);
    if (!lookUp->done.wait_until(lock, deadline, [&] { return lookUp->finished; })) return {};
    if (!lookUp->list) return {Addresses::Outcome::Unknown, nullptr};
    return {Addresses::Outcome::Found, std::move(lookUp->list)};
}

}  // namespace qv::ui::printServer
#endif
