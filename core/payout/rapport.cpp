#include "core/payout/rapport.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/platform/files.h"
#include "core/services/services.h"
#include "core/xFile.h"

#include <cmath>

namespace qv {
namespace {

constexpr std::int16_t kType = 5;
constexpr std::size_t kRecord = 128;
// The header record and one record a rank.
constexpr std::size_t kFileBytes = (1 + rapport::kRanks) * kRecord;

constexpr std::array<const char*, rapport::kRanks> kLabels = {
    "1 numéro",  "1 numéro + complémentaire",  "2 numéros", "2 numéros + complémentaire",
    "3 numéros", "3 numéros + complémentaire", "4 numéros", "4 numéros + complémentaire",
    "5 numéros", "5 numéros + complémentaire", "6 numéros",
};

bool validIndex(std::int16_t index) { return index >= 0 && index < rapport::kRanks; }

void showIndexError(int code, std::int16_t index, const char* member) {
    showErrorBox(code,
                 "Tentative d'accès à l'élément " + std::to_string(index) + " d'un objet rapport (" + member + ")!",
                 MsgIcon::Information);
}

// A file that is there but could not be read also says why, as every reader does.
void showFileError(const std::string& fullName, files::ReadFault fault = files::ReadFault::None) {
    std::string text = "Erreur lors de l'accès au fichier " + fullName + ".";
    if (fault != files::ReadFault::None && fault != files::ReadFault::Missing)
        text += "\r\n" + readFailureCause(fullName, fault);
    showErrorBox(4204, text, MsgIcon::Information);
}

// Byte offset of the payout of rank index i: record i + 2.
std::size_t valueOffset(int i) { return static_cast<std::size_t>(i + 1) * kRecord; }

}  // namespace

std::string rapport::label(std::int16_t index) const {
    if (!validIndex(index)) {
        showIndexError(4201, index, "Get Label");
        return {};
    }
    return kLabels[static_cast<std::size_t>(index)];
}

void rapport::setValue(std::int16_t index, float value) {
    if (!validIndex(index)) {
        showIndexError(4202, index, "Let Value");
        return;
    }
    values_[static_cast<std::size_t>(index)] = value;
}

float rapport::Value(std::int16_t index) const {
    if (!validIndex(index)) {
        showIndexError(4203, index, "Get Value");
        return 0;
    }
    return values_[static_cast<std::size_t>(index)];
}

bool rapport::readFile(const std::string& fullName) {
    xFile file;
    file.setFullName(fullName);
    // The header record and the eleven payout records are all the table holds; what
    // a file carries after them is not read.
    files::ReadFault fault = files::ReadFault::None;
    const auto bytes = files::readUpTo(file.fullName(), kFileBytes, &fault);
    if (!bytes) {
        showFileError(fullName, fault);
        return false;
    }
    files::ByteReader in(*bytes);
    if (!file.head().readRecord(in)) {
        // Too short to hold a header: not one of our files.
        file.head().convert("", "", 0, "", "");
    }
    if (!file.verifyHead(kType)) return false;
    std::array<float, kRanks> read{};
    for (int i = 0; i < kRanks; ++i) {
        in.seek(valueOffset(i));
        read[static_cast<std::size_t>(i)] = in.f32();
    }
    if (!in.ok()) {  // a truncated file changes nothing
        showFileError(fullName);
        return false;
    }
    // A payout that is no number (NaN, an infinity) cannot be a payout: the file is
    // damaged, as one cut short.
    for (float value : read) {
        if (!std::isfinite(value)) {
            showFileError(fullName);
            return false;
        }
    }
    values_ = read;
    return true;
}

void rapport::loadDefFile() { readFile(files::join(programFolder(), kDefaultFile)); }

bool rapport::load() {
    const std::string chosen = modFileSelector::openFileDialog(kFilter, "Ouverture d'un fichier de rapport");
    if (chosen.empty()) return false;
    readFile(chosen);
    return true;
}

bool rapport::save(const std::string& fullName) {
    xFile file;
    file.setFullName(fullName);
    if (file.exist() && file.name() != kDefaultFile) {
        const std::string question = "Le fichier " + file.name() + " existe déjà. Etes-vous sûr de vouloir " +
                                     "le remplacer?";
        if (messages().messageBox(question, curAppInfo().name, MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
            return false;
    }
    file.head().initialize(kType);
    files::Bytes header;
    files::ByteWriter headerOut(header);
    file.head().writeRecord(headerOut);
    // The records are written over the old file's bytes: whatever it held beyond them
    // stays, as when writing records into the file in place.
    const auto writeOver = [&](files::Bytes& bytes) {
        const std::size_t end = valueOffset(kRanks - 1) + 4;
        if (bytes.size() < end) bytes.resize(end, 0);
        std::copy(header.begin(), header.end(), bytes.begin());
        for (int i = 0; i < kRanks; ++i) {
            files::Bytes value;
            files::ByteWriter(value).f32(values_[static_cast<std::size_t>(i)]);
            std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(valueOffset(i)));
        }
    };
    return reportSave(files::replaceWritingOver(file.fullName(), kFileBytes, writeOver), file.fullName());
}

bool createNewPayoutFile(const std::string& fullName) {
    if (files::entryExists(fullName)) return true;
    return rapport().save(fullName);
}

rapport& curRapport() {
    static rapport table;
    return table;
}

}  // namespace qv
