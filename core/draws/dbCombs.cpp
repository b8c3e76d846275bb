#include "core/draws/dbCombs.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/selector.h"
#include "core/services/services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {
namespace {

constexpr std::int16_t kType = 1;

// Reads one draw record; the sums are recomputed from the numbers.
dbComb readDraw(files::ByteReader& in) {
    dbComb draw;
    draw.day = in.f64();
    draw.id = in.i16();
    for (int k = 1; k <= 6; ++k) draw.comb().setNum(k, in.i16());
    draw.comb().compl_ = in.i16();
    draw.comb().updateSums();
    return draw;
}

void writeDraw(files::ByteWriter& out, const dbComb& draw) {
    out.f64(draw.day);
    out.i16(draw.id);
    for (int k = 1; k <= 6; ++k) out.i16(draw.comb().num(k));
    out.i16(draw.comb().compl_);
    out.i16(draw.comb().sum);
    out.i16(draw.comb().sumtot);
}

}  // namespace

dbComb* dbCombs::Add(double day, std::int16_t id, const lotoComb& comb, bool save) {
    const Snapshot before = save ? snapshot() : Snapshot{};
    auto draw = std::make_unique<dbComb>();
    draw->day = day;
    draw->id = id;
    draw->setComb(comb);
    draws_.push_back(std::move(draw));
    dbComb* added = draws_.back().get();
    if (save && !this->save()) {
        restore(before);
        return nullptr;
    }
    return added;
}

void dbCombs::append(const dbComb& draw) { draws_.push_back(std::make_unique<dbComb>(draw)); }

dbComb& dbCombs::Item(std::int32_t index) {
    if (index < 1 || index > Count()) raiseSystemError(kErrSubscript);
    return *draws_[static_cast<std::size_t>(index - 1)];
}

const dbComb& dbCombs::Item(std::int32_t index) const { return const_cast<dbCombs*>(this)->Item(index); }

void dbCombs::Remove(std::int32_t index) {
    Item(index);  // checks the position
    const Snapshot before = snapshot();
    draws_.erase(draws_.begin() + (index - 1));
    commit(before);
}

void dbCombs::modify(std::int32_t index) {
    const Snapshot before = snapshot();
    Item(index).modify();
    sort();
    commit(before);
}

void dbCombs::sort() {
    if (Count() > 0) quickSort(1, Count());
}

void dbCombs::quickSort(std::int32_t lo, std::int32_t hi) {
    std::int32_t i = lo, j = hi;
    // The middle position, a half rounded to the even neighbour.
    std::int32_t middle = (lo + hi) / 2;
    if ((lo + hi) % 2 != 0 && middle % 2 != 0) ++middle;
    const dbComb pivot = Item(middle);
    for (;;) {
        while (pivot.isGreater(Item(i))) ++i;
        while (Item(j).isGreater(pivot)) --j;
        if (i > j) break;
        // Draws change places by content; the objects stay at their positions.
        if (i < j) std::swap(Item(i), Item(j));
        ++i;
        --j;
        if (i > j) break;
    }
    if (lo < j) quickSort(lo, j);
    if (i < hi) quickSort(i, hi);
}

void dbCombs::AddNewDBComb() {
    selector picker;
    picker.setSelect(7, 7);
    picker.selectNbr();
    if (picker.nSelectedNbr() == 0) return;
    const auto when = datePrompt().selectDate(DrawDate{oledate::today(), 1});
    if (!when) return;  // the date dialog closed without a date: nothing is added
    lotoComb comb;
    for (int i = 1; i <= 6; ++i) comb.setNum(i, picker.selectedNbr(static_cast<std::int16_t>(i)));
    comb.compl_ = picker.selectedNbr(7);
    comb.updateSums();
    Add(std::floor(when->date), when->drawOfDay, comb, true);
}

void dbCombs::load() {
    draws_.clear();
    fileRefused_ = false;
    unreadable_ = false;
    dbFile_.head().initialize(kType);
    files::ReadFile source(dbFile_.fullName());
    if (source.fault() == files::ReadFault::Missing) {
        reportSave(files::replaceAtomically(dbFile_.fullName(), fileBytes()), dbFile_.fullName());
        return;
    }
    auto refuseUnreadable = [&] {
        draws_.clear();
        fileRefused_ = true;
        unreadable_ = true;
        showReadFailure(dbFile_.fullName(), source.fault(),
                        "La base de données reste vide; elle ne sera enregistrée qu'une fois le fichier lisible "
                        "ou après une importation.");
    };
    if (!source.isOpen()) return refuseUnreadable();
    const auto head = source.read(0, fileHead::kRecordBytes);
    if (!head) return refuseUnreadable();
    files::ByteReader in(*head);
    // A file too short for a header is not one of ours.
    if (!dbFile_.head().readRecord(in)) dbFile_.head().convert("", "", 0, "", "");
    if (!dbFile_.verifyHead(kType)) {
        fileRefused_ = true;
        return;
    }
    const double records = (static_cast<double>(source.size()) - static_cast<double>(fileHead::kRecordBytes)) /
                           static_cast<double>(kRecordBytes);
    const auto n = static_cast<std::size_t>(std::max(0.0, numtext::roundHalfEven(records)));
    // A last draw cut short, or a record that no draw can have written, means a
    // damaged file: nothing of it is read, and it is kept aside before the next write.
    auto refuseDamaged = [&] {
        draws_.clear();
        fileRefused_ = true;
        showSystemError(kErrIo, systemErrorDescription(kErrIo) + "\r\n" + dbFile_.fullName());
    };
    // The draws are counted in 32 bits; a longer file cannot be ours.
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return refuseDamaged();
    if (n > 0 && n * kRecordBytes + kDrawBytes > source.size()) return refuseDamaged();
    // The records are read a piece at a time and each draw checked before it is kept,
    // so the memory taken grows with the sound draws only and a damaged file is
    // refused at its first bad record, however long it is.
    constexpr std::size_t kPieceRecords = 512;
    for (std::size_t first = 1; first <= n; first += kPieceRecords) {
        const std::size_t count = std::min(kPieceRecords, n - first + 1);
        const auto piece = source.read(first * kRecordBytes, (count - 1) * kRecordBytes + kDrawBytes);
        if (!piece) return refuseUnreadable();
        files::ByteReader records(*piece);
        for (std::size_t k = 0; k < count; ++k) {
            events().processEvents();
            records.seek(k * kRecordBytes);
            const dbComb draw = readDraw(records);
            if (!records.ok() || draw.check() != DrawFault::none) return refuseDamaged();
            append(draw);
        }
    }
}

files::Bytes dbCombs::fileBytes() {
    files::Bytes bytes;
    bytes.reserve(kRecordBytes * (draws_.size() + 1));
    files::ByteWriter out(bytes);
    dbFile_.head().writeRecord(out);
    std::size_t record = 1;
    for (const auto& draw : draws_) {
        out.padTo(record++ * kRecordBytes);
        writeDraw(out, *draw);
    }
    return bytes;
}

bool dbCombs::backUpRefusedFile() {
    if (!fileRefused_ || !files::entryExists(dbFile_.fullName())) return true;
    const auto backup = files::keepAside(dbFile_.fullName());
    if (!backup) {
        showSaveFailure(dbFile_.fullName() + ".bak");
        return false;
    }
    xFile kept;
    kept.setFullName(*backup);
    fileRefused_ = false;
    unreadable_ = false;
    messages().messageBox("Le fichier " + dbFile_.name() +
                              " n'a pas pu être chargé au démarrage. Il a été conservé sous le nom " + kept.name() +
                              " avant l'enregistrement de la base de données.",
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool dbCombs::save(bool replaceUnreadable) {
    if (unreadable_ && !replaceUnreadable) {
        const files::ReadFile now(dbFile_.fullName());
        if (!now.isOpen() && now.fault() != files::ReadFault::Missing) {
            showReadFailure(dbFile_.fullName(), now.fault(),
                            "La base de données n'a pas été enregistrée: le fichier n'a pas pu être lu au "
                            "démarrage. Rendez-le lisible ou importez un fichier de résultats.");
            return false;
        }
    }
    if (!backUpRefusedFile()) return false;
    dbFile_.head().initialize(kType);
    return reportSave(files::replaceAtomically(dbFile_.fullName(), fileBytes()), dbFile_.fullName());
}

dbCombs::Snapshot dbCombs::snapshot() const {
    Snapshot copy;
    copy.reserve(draws_.size());
    for (const auto& draw : draws_) copy.push_back(*draw);
    return copy;
}

void dbCombs::restore(const Snapshot& before) {
    draws_.clear();
    draws_.reserve(before.size());
    for (const auto& draw : before) append(draw);
}

void dbCombs::commit(const Snapshot& before) {
    if (!save()) restore(before);
}

dbCombs& drawDB() {
    static dbCombs db;
    return db;
}

}  // namespace qv
