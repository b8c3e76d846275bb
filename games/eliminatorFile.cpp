// The eliminator file ".elm": a header record, one 256-byte record per eliminator
// (label length, label, value, range and status) and 49 records holding the list
// flags of the eighth eliminator (a type tag 2, then the flag).
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "games/eliminators.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qv {
namespace {

constexpr std::size_t kRecord = eliminators::kRecordBytes;
constexpr std::int16_t kFlagTag = 2;
constexpr int kEliminators = 8;
constexpr int kListNumbers = 49;
// The header record, one record an eliminator and one a number of the list: all a
// file of the set holds. Bytes after them are kept by a save and never read.
constexpr std::size_t kFileBytes = kRecord * (1 + kEliminators + kListNumbers);

std::size_t flagOffset(int count, int n) { return kRecord * static_cast<std::size_t>(count + n); }

void refuse(const std::string& name, const std::string& why) {
    showErrorBox(2908,
                 "Le fichier " + name + " n'est pas un fichier éliminateur valide\u00A0: " + why +
                     ".\r\nLes éliminateurs n'ont pas été modifiés.",
                 MsgIcon::Information);
}

}  // namespace

bool eliminators::save() {
    const std::string chosen = modFileSelector::saveFileDialog(kFilter, "Sauvegarde d'un fichier éliminateur");
    if (chosen.empty()) return false;
    return saveFile(chosen);
}

bool eliminators::load() {
    const std::string chosen = modFileSelector::openFileDialog(kFilter, "Ouverture d'un fichier éliminateurs");
    if (chosen.empty()) return false;
    return loadFile(chosen);
}

bool eliminators::saveFile(const std::string& fullName) {
    file_.setFullName(fullName);
    file_.head().initialize(kFileType);
    // The records, each at its offset.
    std::vector<std::pair<std::size_t, files::Bytes>> records;
    const auto put = [&records](std::size_t offset, files::Bytes record) {
        records.emplace_back(offset, std::move(record));
    };
    files::Bytes header;
    files::ByteWriter headerOut(header);
    file_.head().writeRecord(headerOut);
    put(0, header);
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        const eliminRec rec = modEliminator::getEliminRec(Item(i));
        std::string label = cp1252::fromUtf8(rec.label);
        if (label.size() > kMaxLabelBytes) label.resize(kMaxLabelBytes);  // the record holds 256 bytes
        files::Bytes record;
        files::ByteWriter out(record);
        out.varText(cp1252::toUtf8(label));
        out.i16(rec.Value);
        out.i16(rec.ValMin);
        out.i16(rec.ValMax);
        out.i16(rec.status);
        put(kRecord * static_cast<std::size_t>(i), record);
    }
    for (int n = 1; n <= kListNumbers; ++n) {
        files::Bytes record;
        files::ByteWriter out(record);
        out.i16(kFlagTag);
        out.i16(count >= kEliminators ? Item(kEliminators).flags()[static_cast<std::size_t>(n - 1)] : 0);
        put(flagOffset(count, n), record);
    }
    // The records are written over the old file's bytes: what it held beyond them stays,
    // as when writing records into the file in place.
    const auto writeOver = [&records](files::Bytes& bytes) {
        for (const auto& [offset, record] : records) {
            if (bytes.size() < offset + record.size()) bytes.resize(offset + record.size(), 0);
            std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        }
    };
    return reportSave(files::replaceWritingOver(fullName, kFileBytes, writeOver), fullName);
}

bool eliminators::loadFile(const std::string& fullName) {
    xFile chosen;
    chosen.setFullName(fullName);
    files::ReadFault fault = files::ReadFault::None;
    const auto bytes = files::readUpTo(fullName, kFileBytes, &fault);
    if (!bytes) {
        showReadFailure(fullName, fault, "");
        return false;
    }
    files::ByteReader in(*bytes);
    if (!chosen.head().readRecord(in)) chosen.head().convert("", "", 0, "", "");
    if (!chosen.verifyHead(kFileType)) return false;

    // Everything is read and checked first; the set changes only once the whole file is sound.
    std::vector<eliminator> read(kEliminators);
    for (int i = 1; i <= kEliminators; ++i) {
        in.seek(kRecord * static_cast<std::size_t>(i));
        const std::int16_t length = in.i16();
        if (!in.ok()) {
            refuse(chosen.name(), "il est tronqué à l'éliminateur " + std::to_string(i));
            return false;
        }
        if (length < 0 || static_cast<std::size_t>(length) > kMaxLabelBytes) {
            refuse(chosen.name(), "le libellé de l'éliminateur " + std::to_string(i) + " annonce " +
                                      std::to_string(length) + " caractères");
            return false;
        }
        in.seek(kRecord * static_cast<std::size_t>(i));
        eliminator& e = read[static_cast<std::size_t>(i - 1)];
        e.label = in.varText();
        e.Value = in.i16();
        e.ValMin = in.i16();
        e.ValMax = in.i16();
        e.status = in.i16();
        if (!in.ok()) {
            refuse(chosen.name(), "il est tronqué à l'éliminateur " + std::to_string(i));
            return false;
        }
    }
    for (int n = 1; n <= kListNumbers; ++n) {
        in.seek(flagOffset(kEliminators, n));
        const std::int16_t tag = in.i16();
        const std::int16_t flag = in.i16();
        if (!in.ok()) {
            refuse(chosen.name(), "il est tronqué au numéro " + std::to_string(n) + " de la liste");
            return false;
        }
        if (tag != kFlagTag) {
            refuse(chosen.name(), "le numéro " + std::to_string(n) + " de la liste est mal enregistré");
            return false;
        }
        read[kEliminators - 1].setEliminNbr(static_cast<std::int16_t>(n), flag);
    }
    file_ = chosen;
    items_ = std::move(read);
    return true;
}

}  // namespace qv
