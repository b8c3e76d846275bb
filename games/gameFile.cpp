// The game file ".lst": a header record, then one 128-byte record per grid whose
// first 14 bytes hold the six numbers and the sum (16-bit little-endian).
#include "core/appInfo.h"
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/parallel/parallelFor.h"
#include "core/platform/files.h"
#include "core/services/services.h"
#include "core/xFile.h"
#include "games/game.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <new>

#include <unistd.h>

namespace qv {
namespace {

// Records between two looks at the Cancel mark. Reading a record costs nanoseconds,
// a pass through the window system microseconds: a look every thousand records keeps
// the dialog lively without slowing a load of a million grids.
constexpr std::size_t kPollStep = 1000;

// The number of different grids of 6 numbers out of 49.
constexpr std::size_t kMaxFileGrids = 13'983'816;

std::int16_t readI16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void writeI16(unsigned char* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
}

// Why a grid record cannot be a grid of this program; "" when it can.
std::string gridFault(const std::array<std::int16_t, 6>& n, std::size_t k) {
    for (std::size_t a = 0; a < 6; ++a) {
        if (n[a] < 1 || n[a] > 49)
            return "la grille " + std::to_string(k) + " contient le numéro " + std::to_string(n[a]) +
                   " hors de 1 à 49";
        for (std::size_t b = 0; b < a; ++b)
            if (n[a] == n[b])
                return "la grille " + std::to_string(k) + " contient deux fois le numéro " + std::to_string(n[a]);
    }
    return {};
}

}  // namespace

bool game::saveFile(const std::string& fullName) const {
    fileHead head;
    head.initialize(kFileType);
    // Written 8192 records at a time: a million grids make a 128 MB file, which need
    // not sit in memory whole.
    constexpr std::size_t kPieceRecords = 8192;
    const files::SaveResult written = files::replaceAtomically(fullName, [&](const files::PieceWriter& write) {
        files::Bytes piece;
        files::ByteWriter out(piece);
        head.writeRecord(out);
        if (grids_.empty()) return write(piece.data(), piece.size());
        piece.resize(kRecordBytes, 0);
        if (!write(piece.data(), piece.size())) return false;
        piece.assign(kPieceRecords * kRecordBytes, 0);
        for (std::size_t first = 0; first < grids_.size(); first += kPieceRecords) {
            const std::size_t count = std::min(kPieceRecords, grids_.size() - first);
            unsigned char* p = piece.data();
            for (std::size_t k = 0; k < count; ++k, p += kRecordBytes) {
                const gameComb& g = grids_[first + k];
                for (std::size_t t = 0; t < 6; ++t) writeI16(p + 2 * t, g.numbers()[t]);
                writeI16(p + 12, g.sum);
            }
            // The file ends right after the last grid's 14 bytes.
            const bool last = first + count == grids_.size();
            const std::size_t size = last ? (count - 1) * kRecordBytes + kGridBytes : count * kRecordBytes;
            if (!write(piece.data(), size)) return false;
        }
        return true;
    });
    return reportSave(written, fullName);
}

void game::save() {
    const std::string chosen = modFileSelector::saveFileDialog(kFilter, "Sauvegarde d'un fichier jeu");
    if (chosen.empty()) return;
    xFile file;
    file.setFullName(chosen);
    if (file.exist()) {
        const std::string question =
            "Le fichier " + file.name() + " existe déjà. Etes-vous sûr de vouloir " + "le remplacer?";
        if (messages().messageBox(question, curAppInfo().name, MsgButtons::YesNo, MsgIcon::Question) !=
            MsgResult::Yes)
            return;
    }
    // The new file replaces the old one whole: none of the old grids stays.
    saveFile(chosen);
}

void game::load() {
    const std::string chosen = modFileSelector::openFileDialog(kFilter, "Ouverture d'un fichier jeu");
    if (chosen.empty()) return;
    loadFile(chosen);
}

bool game::loadFile(const std::string& fullName) {
    xFile file;
    file.setFullName(fullName);
    files::ReadFile source(fullName);
    if (!source.isOpen()) {
        showReadFailure(fullName, source.fault(), "");
        return false;
    }
    const auto length = static_cast<std::size_t>(source.size());
    const auto header = source.read(0, kRecordBytes);
    if (!header || header->size() != std::min(length, kRecordBytes)) {
        showReadFailure(fullName, files::ReadFault::Io, "");
        return false;
    }
    const files::Bytes& record = *header;
    files::ByteReader in(record);
    if (!file.head().readRecord(in)) file.head().convert("", "", 0, "", "");  // too short to be ours
    if (!file.verifyHead(kFileType)) return false;

    const std::size_t n = length <= kRecordBytes ? 0 : (length - kRecordBytes + kRecordBytes - 1) / kRecordBytes;
    if (n == 0) return true;
    auto refuse = [&](const std::string& why) {
        showError(3104, {file.name(), why});
        return false;
    };
    // A game file holds at most every grid of 6 numbers out of 49 once; a longer file
    // is refused before any grid is read or any memory taken for it.
    if (n > kMaxFileGrids || n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - grids_.size())
        return refuse("il annonce " + std::to_string(n) + " grilles, plus que les " + std::to_string(kMaxFileGrids) +
                      " grilles différentes de 6 numéros sur 49");
    if (kRecordBytes * n + kGridBytes > length) return refuse("il est tronqué dans la grille " + std::to_string(n));

    auto dialog = progress().open();
    dialog->setCaption("Chargement d'un jeu");
    dialog->setInfo("Chargement du jeu en cours...");
    dialog->setBarVisible(ProgressBarId::Inner, false);
    dialog->setBarVisible(ProgressBarId::Main, true);
    dialog->setBarRange(ProgressBarId::Main, 1, static_cast<double>(std::max<std::size_t>(n, 2)));
    dialog->setCancelMark("0");

    // The grids go after the game's own; a refused file or a cancel takes them back,
    // leaving the game as it was before the load. The records are read and turned
    // into grids in parallel, each chunk reading its own part of the file; between
    // rounds (at multiples of the poll step, before the record of that number is
    // read) the calling thread moves the bar and reads the Cancel mark.
    Appending appending(grids_);
    const std::size_t before = appending.before();
    const std::int64_t step = parallel::roundSize(static_cast<std::int64_t>(n + 1), kPollStep);
    const std::int64_t firstRound = parallel::kFirstRoundSteps * step;
    // Room is made for the grids of the first round only, then, once they proved
    // sound, for all the file announces: a file refused at its first records costs
    // no memory for the grids it only announces.
    gameComb* out = nullptr;  // out[k - 1]: record k
    auto makeRoom = [&](std::int64_t records) {
        parallel::growForFill(grids_, before + std::min(n, static_cast<std::size_t>(records)));
        out = grids_.data() + before;
    };
    makeRoom(firstRound);
    const int fd = source.descriptor();
    std::atomic<std::size_t> firstFault{n + 1};  // the first record that is no grid
    std::atomic<bool> readFailed{false};
    std::atomic<bool> outOfMemory{false};
    bool cancelled = false;
    parallel::forGrowingRounds(
        static_cast<std::int64_t>(n + 1), step,
        [&](std::int64_t from, std::int64_t to) {
            const std::size_t first = std::max<std::size_t>(1, static_cast<std::size_t>(from));
            const auto last = static_cast<std::size_t>(to);
            if (first >= last) return;
            const std::size_t offset = first * kRecordBytes;
            const std::size_t bytes = std::min(last * kRecordBytes, length) - offset;
            thread_local files::Bytes piece;
            // An exception may not leave a worker thread: a failed allocation stops
            // the load here and goes up from the calling thread.
            try {
                piece.resize(bytes);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
                return;
            }
            for (std::size_t got = 0; got < bytes;) {
                const ssize_t r = ::pread(fd, piece.data() + got, bytes - got, static_cast<off_t>(offset + got));
                if (r <= 0) {
                    readFailed = true;
                    return;
                }
                got += static_cast<std::size_t>(r);
            }
            const unsigned char* p = piece.data();
            for (std::size_t k = first; k < last; ++k, p += kRecordBytes) {
                std::array<std::int16_t, 6> nums;
                int sum = 0;
                bool fault = false;
                for (std::size_t t = 0; t < 6; ++t) {
                    nums[t] = readI16(p + 2 * t);
                    sum += nums[t];
                    fault = fault || nums[t] < 1 || nums[t] > 49;
                    for (std::size_t u = 0; u < t; ++u) fault = fault || nums[u] == nums[t];
                }
                if (fault) {
                    for (std::size_t seen = firstFault; k < seen && !firstFault.compare_exchange_weak(seen, k);) {
                    }
                    return;
                }
                out[k - 1] = gameComb::make(nums, static_cast<std::int16_t>(sum));  // the stored sum is not used
            }
        },
        [&](std::int64_t done) {
            if (readFailed || outOfMemory || firstFault <= n) return false;
            if (static_cast<std::size_t>(done) <= n && done % static_cast<std::int64_t>(kPollStep) == 0) {
                events().processEvents();
                if (dialog->cancelMark() == "1") {
                    cancelled = true;
                    return false;
                }
                dialog->setBarValue(ProgressBarId::Main, static_cast<double>(done));
            }
            if (done == firstRound) makeRoom(static_cast<std::int64_t>(n));
            return true;
        });
    if (outOfMemory) throw std::bad_alloc();
    if (cancelled) return false;
    if (readFailed) {
        dialog.reset();
        showSystemError(kErrIo, systemErrorDescription(kErrIo) + " : " + fullName);
        return false;
    }
    if (const std::size_t k = firstFault; k <= n) {
        std::array<std::int16_t, 6> nums{};
        unsigned char record[kGridBytes];
        if (::pread(fd, record, kGridBytes, static_cast<off_t>(k * kRecordBytes)) == static_cast<ssize_t>(kGridBytes))
            for (std::size_t t = 0; t < 6; ++t) nums[t] = readI16(record + 2 * t);
        dialog.reset();
        return refuse(gridFault(nums, k));
    }
    appending.keep();
    dialog.reset();
    return true;
}

}  // namespace qv
