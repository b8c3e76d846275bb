#pragma once
// Shared pieces of the draw database tests: the identity the file header names, a
// database pointed at a temporary folder, and a real-looking operator's results file.
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "support/Identity.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv::test {

inline void pointAt(dbCombs& db, const TempFolder& folder) {
    db.dbFile().setPath(folder.path());
    db.dbFile().setName("tirages.dbl");
}

struct Draw {
    int y, m, d, id;
    std::vector<int> nums;  // six numbers then the complementary number
};

// The operator's column layout: more columns than the import needs, prizes with
// decimal commas, a ";" at the end of every line, the newest draw first.
inline std::string resultsFile(const std::vector<Draw>& newestFirst, const std::string& eol = "\r\n") {
    std::string text =
        "NUMERO_DE_TIRAGE;1ER_OU_2EME_TIRAGE;JOUR_DE_TIRAGE;DATE_DE_TIRAGE;DATE_DE_FORCLUSION;BOULE1;BOULE2;"
        "BOULE3;BOULE4;BOULE5;BOULE6;BOULE_COMPLEMENTAIRE;NOMBRE_DE_GAGNANT_AU_RANG1;RAPPORT_DU_RANG1;"
        "NOMBRE_DE_GAGNANT_AU_RANG2;RAPPORT_DU_RANG2;" + eol;
    int number = 2008100;
    for (const auto& d : newestFirst) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", d.y % 10000, d.m % 100, d.d % 100);
        text += std::to_string(number--) + ";" + std::to_string(d.id) + ";SA;" + date + ";20090101;";
        for (int n : d.nums) text += std::to_string(n) + ";";
        text += "0;0,0;3;215642,30;" + eol;
    }
    return text;
}

inline double day(int y, int m, int d) { return oledate::fromCivil({y, m, d}); }

// The numbers 1 to 6 and the complementary number 7.
inline lotoComb oneToSeven() {
    lotoComb comb;
    for (int i = 1; i <= 6; ++i) comb.setNum(i, static_cast<std::int16_t>(i));
    comb.compl_ = 7;
    comb.updateSums();
    return comb;
}

// The bytes of a draw database file as this program writes it, built by hand:
// an 86-byte header, records of 128 bytes, the last draw's record cut after its 28 bytes.
inline std::string dblBytes(const std::vector<Draw>& draws, const std::string& software = "Quorvante",
                            std::int16_t type = 1) {
    auto fixed = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    auto i16 = [](std::string& out, int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    const std::string today = oledate::formatDdMmYyyy(oledate::today());
    std::string out = fixed(software, 32) + fixed("4.0.3", 32);
    i16(out, type);
    out += today + today;
    for (std::size_t k = 0; k < draws.size(); ++k) {
        out.resize((k + 1) * 128, '\0');
        const double serial = day(draws[k].y, draws[k].m, draws[k].d);
        char raw[8];
        std::memcpy(raw, &serial, 8);
        out.append(raw, 8);
        i16(out, draws[k].id);
        int sum = 0;
        for (int i = 0; i < 6; ++i) {
            i16(out, draws[k].nums[static_cast<std::size_t>(i)]);
            sum += draws[k].nums[static_cast<std::size_t>(i)];
        }
        i16(out, draws[k].nums[6]);
        i16(out, sum);
        i16(out, sum + draws[k].nums[6]);
    }
    return out;
}

// A draw database file's bytes with the day of draw `position` (1-based) stored as `serial`.
inline std::string withSerial(std::string bytes, std::size_t position, double serial) {
    std::memcpy(&bytes[position * 128], &serial, 8);
    return bytes;
}

}  // namespace qv::test
