#pragma once
// The eight eliminators: filters that remove unwanted grids from the current game,
// each with its label, its value N, the allowed range of N, its on/off status and,
// for the eighth, the list of numbers it rejects. Kept in ".elm" files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/xFile.h"

namespace qv {

class eliminator {
public:
    // Flag of number n (1..49): non-zero puts n in the list. Outside 1..49: error
    // 2801 (write, nothing stored) or 2802 (read, 0 returned).
    void setEliminNbr(std::int16_t n, std::int16_t flag);
    std::int16_t eliminNbr(std::int16_t n) const;

    std::string label;
    std::int16_t Value = 0;
    std::int16_t ValMin = 0;
    std::int16_t ValMax = 0;
    std::int16_t status = 0;  // 0 off, anything else on

    // The flags of 1..49 at indexes 0..48, for the filters.
    const std::array<std::int16_t, 49>& flags() const { return flags_; }

private:
    static void showError(int code);
    std::array<std::int16_t, 49> flags_{};
};

// One eliminator's record in an eliminator file.
struct eliminRec {
    std::string label;
    std::int16_t Value = 0, ValMin = 0, ValMax = 0, status = 0;
};

namespace modEliminator {
eliminRec getEliminRec(const eliminator& e);
}

class eliminators {
public:
    static constexpr const char* kFilter = "Fichier éliminateur Quorvante (*.elm)|*.elm";
    static constexpr std::int16_t kFileType = 4;
    static constexpr std::size_t kRecordBytes = 256;
    static constexpr std::size_t kMaxLabelBytes = 246;

    xFile& file() { return file_; }
    void setFile(const xFile& f) { file_ = f; }

    // True when every eliminator 1..7 that is on has a value in its range; otherwise
    // shows error 2901..2907 for the first one that has not and returns false.
    bool verify() const;
    // Ask for a file, then read or write it. False when the dialog was cancelled or
    // the file refused (the set is then unchanged).
    bool load();
    bool save();
    // Replaces the set by the file's eight eliminators; the set is unchanged when
    // the file is refused (header error 4401..4403 or damaged records, error 2908).
    bool loadFile(const std::string& fullName);
    // Writes the set (a new file renamed over the old one; bytes beyond the records
    // of an older file are kept).
    bool saveFile(const std::string& fullName);

    // Appends the eight eliminators with their defaults.
    void init();
    eliminator& Add(const std::string& label, std::int16_t value, std::int16_t valMin, std::int16_t valMax,
                    std::int16_t status);
    // Position 1..Count; anything else raises SystemError 9.
    eliminator& Item(std::int32_t index);
    const eliminator& Item(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    void Remove(std::int32_t index);
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<eliminator> items_;
    xFile file_;
};

// The program-wide set, created empty on first use and filled at start-up.
eliminators& curEliminators();

}  // namespace qv
