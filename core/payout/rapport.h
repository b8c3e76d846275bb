#pragma once
// The payout table: for each of the 11 winning ranks its label and the payout of
// one winning grid. Stored in ".rap" files; "defrapp.rap" is the default table.
#include <array>
#include <cstdint>
#include <string>

namespace qv {

class rapport {
public:
    static constexpr int kRanks = 11;
    static constexpr const char* kDefaultFile = "defrapp.rap";
    static constexpr const char* kFilter = "Fichier de rapport Quorvante (*.rap)|*.rap";

    // The rank's label; "" after error 4201 outside 0..10.
    std::string label(std::int16_t index) const;
    // Error 4202 outside 0..10.
    void setValue(std::int16_t index, float value);
    // The rank's payout; 0 after error 4203 outside 0..10.
    float Value(std::int16_t index) const;

    // Reads "defrapp.rap" of the program's folder.
    void loadDefFile();
    // Asks for a file and reads it; false only when the user cancelled.
    bool load();
    // Writes the table to the file (asks before replacing another file than
    // "defrapp.rap"); false when nothing was written.
    bool save(const std::string& fullName);

    // Reads a payout file; the payouts change only when the whole file was read.
    bool readFile(const std::string& fullName);

private:
    std::array<float, kRanks> values_{};
};

// The program-wide payout table, created on first use.
rapport& curRapport();

// Writes a new table (the eleven labels, every payout 0) to fullName when nothing is
// there yet; an existing file (or link) is left as it is. True when the file is there
// afterwards. The build puts the program's first "defrapp.rap" beside it this way.
bool createNewPayoutFile(const std::string& fullName);

}  // namespace qv
