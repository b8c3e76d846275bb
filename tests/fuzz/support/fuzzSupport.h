#pragma once
// What every reader's fuzz target shares: a private folder that serves as the
// program's folder, the window services answered by fakes, and a check that stops
// the run on the first broken promise (libFuzzer then keeps the input).
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/gameComb.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/Identity.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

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
        test::initIdentity();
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

// One run of a target: the emptied folder, fresh fakes, and the input written there
// as the file `name`.
struct Run {
    Run(const std::uint8_t* data, std::size_t size, const std::string& name)
        : dir(folder()), input(bytesOf(data, size)), path(dir.write(name, input)) {}
    const test::TempFolder& dir;
    test::FakeServices services;
    const std::string input;
    const std::string path;
};

inline void pointAt(dbCombs& db, const std::string& folder, const std::string& name) {
    db.dbFile().setPath(folder);
    db.dbFile().setName(name);
}

// Six numbers, then the complementary number.
inline lotoComb combOf(std::initializer_list<std::int16_t> seven) {
    lotoComb c;
    int k = 1;
    for (auto n : seven) {
        if (k <= 6) c.setNum(k, n);
        else c.compl_ = n;
        ++k;
    }
    c.updateSums();
    return c;
}

// Each draw's day, draw of the day, six numbers and complementary number, in order.
using DrawKey = std::tuple<double, std::int16_t, std::array<std::int16_t, 7>>;
inline std::vector<DrawKey> drawsOf(const dbCombs& db) {
    std::vector<DrawKey> out;
    for (const auto& d : db) {
        std::array<std::int16_t, 7> n{};
        for (int k = 1; k <= 6; ++k) n[static_cast<std::size_t>(k - 1)] = d.comb().num(k);
        n[6] = d.comb().compl_;
        out.emplace_back(d.day, d.id, n);
    }
    return out;
}

// Each grid's six numbers and its sum, in order.
inline std::vector<std::array<std::int16_t, 7>> gridsOf(const std::vector<gameComb>& grids) {
    std::vector<std::array<std::int16_t, 7>> out;
    for (const auto& g : grids) {
        std::array<std::int16_t, 7> row{};
        for (int k = 1; k <= 6; ++k) row[static_cast<std::size_t>(k - 1)] = g.num(k);
        row[6] = g.sum;
        out.push_back(row);
    }
    return out;
}

}  // namespace qv::fuzz
