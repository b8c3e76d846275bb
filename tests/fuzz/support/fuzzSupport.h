#pragma once
// What every reader's fuzz target shares: a private folder that serves as the
// program's folder, the window services answered by fakes, and a check that stops
// the run on the first broken promise (libFuzzer then keeps the input).
#include "core/appInfo.h"
#include "core/appState.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define QV_FUZZ_CHECK(condition)                                                                          \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);   \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (0)

namespace qv::fuzz {

// The folder of the whole run, emptied before each input; the program's folder and
// the identity that file headers name are set the first time.
inline const test::TempFolder& folder() {
    static const test::TempFolder dir = [] {
        curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
        return test::TempFolder{};
    }();
    static bool pointed = (setProgramFolder(dir.path()), true);
    (void)pointed;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return dir;
}

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace qv::fuzz
