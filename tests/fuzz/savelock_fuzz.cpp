// The exclusive lock file "tirages.dbl.savelock" as another copy left it: its record
// of its holder. Whatever it holds, a save's lock ends within the passes its waiter
// allows: taken (the file judged stale, taken over, and no lock file left once let
// go), or given up with the file as it was (judged alive); as a break file or a
// clock probe left by a killed copy, it is removed or kept as it was. A record this
// process writes reads back as written.
#include "core/platform/lockHolder.h"
#include "core/platform/saveLock.h"
#include "support/fuzzSupport.h"

#include <sys/stat.h>

namespace {

// Gives the wait up at its third pass.
class ThreePasses final : public qv::files::LockWaiter {
public:
    bool keepWaiting(std::chrono::milliseconds) override { return ++passes_ < 3; }

private:
    int passes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "tirages.dbl.savelock");
    const auto& dir = run.dir;
    const std::string file = dir.write("tirages.dbl", "x");
    // The system's lock out of use: the exclusive lock file alone.
    QV_FUZZ_CHECK(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755) == 0);

    const files::HolderRecord record = files::parseRecord(run.input);
    if (record.parsed) QV_FUZZ_CHECK(record.pid > 0 && !record.host.empty());
    (void)files::lifeOf(record);

    ThreePasses waiter;
    {
        files::SaveLock lock(file, &waiter);
        if (lock.held()) {
            QV_FUZZ_CHECK(lock.confirm() == 0);
            QV_FUZZ_CHECK(dir.read("tirages.dbl.savelock") != run.input || run.input.empty());
        } else {
            QV_FUZZ_CHECK(lock.error() == ECANCELED);
            QV_FUZZ_CHECK(dir.read("tirages.dbl.savelock") == run.input);
        }
    }
    QV_FUZZ_CHECK(dir.kindOf("tirages.dbl.savelock") == 0 || dir.read("tirages.dbl.savelock") == run.input);

    // The same record in the files a copy killed in the middle of the lock's steps
    // leaves (a break file, a clock probe): each is judged by it, and the lock still
    // ends within its passes; a file removed is one judged stale.
    dir.write("tirages.dbl.savelock.~break", run.input);
    dir.write("tirages.dbl.savelock.~clock.AbCdEfGh", run.input);
    {
        ThreePasses again;
        files::SaveLock lock(file, &again);
        QV_FUZZ_CHECK(lock.held() ? lock.confirm() == 0 : lock.error() == ECANCELED || lock.staleLockLeft());
    }
    for (const char* left : {"tirages.dbl.savelock.~break", "tirages.dbl.savelock.~clock.AbCdEfGh"})
        QV_FUZZ_CHECK(dir.kindOf(left) == 0 || dir.read(left) == run.input);

    const files::HolderRecord own = files::parseRecord(files::recordOfThisProcess(true));
    QV_FUZZ_CHECK(own.parsed && own.hasIdentity && own.systemLock && own.pid == ::getpid());
    QV_FUZZ_CHECK(files::lifeOf(own) == files::Life::ThisOne);
    return 0;
}
