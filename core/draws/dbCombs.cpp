#include "core/draws/dbCombs.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/saveLockWait.h"
#include "core/selector.h"
#include "core/services/services.h"
#include "core/sharedFileNotices.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <optional>

#include <sys/stat.h>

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

// "le tirage N° k (enregistrement N° k + 1)": the draw's position and its record in the file.
std::string recordName(std::size_t draw) {
    return "le tirage N° " + std::to_string(draw) + " (enregistrement N° " + std::to_string(draw + 1) + ")";
}

// Why a record read whole is no draw; a record of zeros only says that the file was
// cut or filled in place (a copy that stopped, a disk that lost the end of the file).
std::string recordFaultText(const files::Bytes& piece, std::size_t offset, DrawFault fault) {
    const auto first = piece.begin() + static_cast<std::ptrdiff_t>(offset);
    if (std::all_of(first, first + static_cast<std::ptrdiff_t>(dbCombs::kDrawBytes), [](unsigned char b) { return b == 0; }))
        return "ne contient que des zéros.";
    switch (fault) {
    case DrawFault::badNumbers: return "n'a pas sept numéros différents de 1 à 49.";
    case DrawFault::badDrawOfDay: return "n'est ni le premier ni le deuxième tirage du jour.";
    default: return "n'a pas de date réelle.";
    }
}

// The backup a refused file will be kept as, and its folder: "tirages.dbl.bak, dans le
// répertoire /x", beside the file the name leads to (a link's target, under its own name),
// under the name the file would be given now (an older backup there takes the first).
std::string backupPlace(const std::string& fullName) {
    const std::string backup = files::backupNameOf(files::replacedOrNamed(fullName));
    return files::nameOf(backup) + ", dans le répertoire " + files::folderOf(backup);
}

void showDamagedFile(const xFile& file, const std::string& what) {
    messages().messageBox("Impossible de charger le fichier " + file.name() + " du répertoire " + file.path() +
                              "\r\nLe fichier est endommagé\u00A0: " + what +
                              "\r\nLa base de données reste vide\u00A0; le fichier sera conservé sous un nom de "
                              "sauvegarde (" + backupPlace(file.fullName()) + ") avant le prochain enregistrement.",
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace

std::size_t dbCombs::cutDraw(std::uint64_t length) {
    // Draw k's fields take bytes k * 128 to k * 128 + 27; the header's record, the
    // padding after a draw's fields and the end of a record carry no draw.
    const std::uint64_t intoRecord = length % kRecordBytes;
    if (length < kRecordBytes || intoRecord == 0 || intoRecord >= kDrawBytes) return 0;
    return static_cast<std::size_t>(length / kRecordBytes);
}

dbComb* dbCombs::Add(double day, std::int16_t id, const lotoComb& comb, bool save) {
    std::optional<Change> change;
    if (save) change.emplace(*this);
    auto draw = std::make_unique<dbComb>();
    draw->day = day;
    draw->id = id;
    draw->setComb(comb);
    draws_.push_back(std::move(draw));
    dbComb* added = draws_.back().get();
    if (save && !commit(change->before())) return nullptr;
    return added;
}

void dbCombs::append(const dbComb& draw) { draws_.push_back(std::make_unique<dbComb>(draw)); }

dbComb& dbCombs::Item(std::int32_t index) {
    if (index < 1 || index > Count()) raiseSystemError(kErrSubscript);
    return *draws_[static_cast<std::size_t>(index - 1)];
}

const dbComb& dbCombs::Item(std::int32_t index) const { return const_cast<dbCombs*>(this)->Item(index); }

bool dbCombs::Remove(std::int32_t index) {
    Item(index);  // checks the position
    const Change change(*this);
    draws_.erase(draws_.begin() + (index - 1));
    return commit(change.before());
}

bool dbCombs::modify(std::int32_t index) {
    const Change change(*this);
    // A correction given up (either dialog closed) or confirmed as the draw stood has
    // changed nothing: the file is left alone, so no save waits for another copy's lock
    // or is refused.
    if (!Item(index).modify()) return false;
    sort();
    return commit(change.before());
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

bool dbCombs::AddNewDBComb() {
    selector picker;
    picker.setSelect(7, 7);
    picker.selectNbr();
    if (picker.nSelectedNbr() == 0) return false;
    const auto when = datePrompt().selectDate(DrawDate{oledate::today(), 1});
    if (!when) return false;  // the date dialog closed without a date: nothing is added
    return Add(oledate::dayOf(when->date), when->drawOfDay, drawnComb(picker), true) != nullptr;
}

void dbCombs::load() {
    try {
        loadFile();
    } catch (const std::bad_alloc&) {
        // A database too large for the memory left: the program runs on with none,
        // and the file, untouched, is kept aside before the next change replaces it.
        std::vector<std::unique_ptr<dbComb>>().swap(draws_);
        fileRefused_ = true;
        showSystemError(kErrOutOfMemory, systemErrorDescription(kErrOutOfMemory) + "\r\n" + dbFile_.fullName() +
                                             "\r\nLa base de données est trop grande pour la mémoire disponible\u00A0; "
                                             "elle reste vide.");
    }
}

void dbCombs::loadFile() {
    draws_.clear();
    fileRefused_ = false;
    unreadable_ = false;
    dbFile_.head().initialize(kType);
    // The stamp is taken before the file opens, so that a load that fails on the way
    // (memory) still knows which file it refused; the open file's own stamp follows.
    readPath_ = dbFile_.fullName();
    readStamp_ = files::FileStamp::of(readPath_);
    files::ReadFile source(dbFile_.fullName());
    readLinks_ = 0;
    struct stat opened{};
    if (source.isOpen()) {
        const bool known = ::fstat(source.descriptor(), &opened) == 0;
        readStamp_ = known ? files::FileStamp::of(opened) : files::FileStamp{};
        readLinks_ = known ? opened.st_nlink : 0;
    }
    if (source.fault() == files::ReadFault::Missing) {
        // Created under the save lock, unless another copy created it meanwhile: then
        // the next save finds a file it did not read, and says so. Without the lock it
        // is not created: the first save makes it.
        SaveLockWait wait(readPath_);
        files::SaveLock lock(readPath_, &wait);
        // A wait given up leaves the program without a database: said, with what to do.
        if (lock.error() == ECANCELED) return showDatabaseNotCreated(readPath_, lock);
        if (lock.unavailable() || files::FileStamp::of(readPath_).present) return;
        const files::SaveResult result =
            files::replaceAtomically(readPath_, fileBytes(), &readStamp_, [&] { return lock.confirm(); });
        lock.release();
        reportOtherLockKind(lock, readPath_);
        if (result || result.error() != ENOLCK) reportSave(result, readPath_);
        return;
    }
    auto refuseUnreadable = [&] {
        draws_.clear();
        fileRefused_ = true;
        unreadable_ = true;
        showReadFailure(dbFile_.fullName(), source.fault(),
                        "La base de données reste vide\u00A0; elle ne sera enregistrée qu'une fois le fichier lisible "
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
    // The count of draws follows the file's length rounded to whole records.
    const double records = (static_cast<double>(source.size()) - static_cast<double>(fileHead::kRecordBytes)) /
                           static_cast<double>(kRecordBytes);
    const auto n = static_cast<std::size_t>(std::max(0.0, numtext::roundHalfEven(records)));
    // A last draw cut short, or a record that no draw can have written, means a
    // damaged file: nothing of it is read, and it is kept aside before the next write.
    // The box names the first damaged record, so the file can be mended by hand.
    auto refuseDamaged = [&](const std::string& what) {
        draws_.clear();
        fileRefused_ = true;
        showDamagedFile(dbFile_, what);
    };
    // The draws are counted in 32 bits; a longer file cannot be ours.
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return refuseDamaged("il annonce " + std::to_string(n) + " tirages, plus que le programme ne peut en tenir.");
    // The rounding alone would hide a file cut within the first half of a record: its
    // draws before the cut would load, and the next save drop the cut draw. Judged by
    // the length itself, a file ending inside the fields of a draw is cut there,
    // wherever in the fields it ends.
    if (const std::size_t cut = cutDraw(source.size()))
        return refuseDamaged(recordName(cut) + " est incomplet\u00A0: le fichier s'arrête à l'octet " +
                             std::to_string(source.size()) + ".");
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
            if (!records.ok()) return refuseDamaged(recordName(first + k) + " est incomplet.");
            if (const DrawFault fault = draw.check(); fault != DrawFault::none)
                return refuseDamaged(recordName(first + k) + " " + recordFaultText(*piece, k * kRecordBytes, fault));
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
    const std::string& path = dbFile_.fullName();
    if (!fileRefused_) return true;
    // A link stays a link: what it leads to is kept aside beside itself, and the save
    // writes the new file there. A link to nothing has nothing to keep.
    const std::string target = files::replacedFile(path);
    if (target.empty() && errno == files::kLinkRefused) {
        // A link this copy may not follow: nothing is set aside where it leads.
        showFileFailure(files::kLinkRefused, path, kChangeNotKept);
        return false;
    }
    struct stat st{};
    if (target.empty() || !files::entryStat(target, st)) return true;
    // A file the save may not replace (no write permission) is not moved aside either.
    if (const int refused = S_ISREG(st.st_mode) ? files::saveRefusal(target, st) : 0) {
        showFileFailure(refused, path, kChangeNotKept);
        return false;
    }
    if (unreadable_ &&
        messages().messageBox("Le fichier " + path +
                                  " n'a pas pu être lu au démarrage\u00A0: le programme ne connaît pas son contenu."
                                  "\r\nL'enregistrement de la base de données le conservera sous un nom de "
                                  "sauvegarde (" + backupPlace(path) + ") et écrira un nouveau fichier."
                                  "\r\nContinuer\u00A0?",
                              curAppInfo().name, MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return false;
    const auto backup = files::keepReplacedAside(path);
    if (!backup) {
        showSaveFailure(files::backupNameOf(target));
        return false;
    }
    readPath_ = path;
    readStamp_ = {};  // nothing under the name now
    xFile kept;
    kept.setFullName(*backup);
    fileRefused_ = false;
    unreadable_ = false;
    messages().messageBox("Le fichier " + dbFile_.name() +
                              " n'a pas pu être chargé au démarrage. Il a été conservé sous le nom " + kept.name() +
                              " dans le répertoire " + kept.path() + " avant l'enregistrement de la base de données.",
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool dbCombs::changedSinceRead() const {
    const files::FileStamp expected = readPath_ == dbFile_.fullName() ? readStamp_ : files::FileStamp{};
    const files::FileStamp now = files::FileStamp::of(dbFile_.fullName());
    // Nothing under the name any more (removed, or a link to a place not there) holds
    // no draws to lose: the save goes on, and writes the file or says why it cannot.
    return now.present && now != expected;
}

void dbCombs::showChangedByAnother() const {
    messages().messageBox(
        "La base de données n'a pas été enregistrée\u00A0: le fichier " + dbFile_.fullName() +
            " a changé depuis que le programme l'a lu (une autre copie du programme qui partage ce fichier, "
            "ou un autre programme, l'a enregistré).\r\nL'enregistrer maintenant effacerait les tirages qu'il a "
            "reçus. Quittez puis relancez " + curAppInfo().name +
            " pour recharger la base de données, puis refaites votre modification.",
        curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

bool dbCombs::save(bool replaceUnreadable) {
    if (unreadable_ && !replaceUnreadable) {
        const files::ReadFile now(dbFile_.fullName());
        if (!now.isOpen() && now.fault() != files::ReadFault::Missing) {
            showReadFailure(dbFile_.fullName(), now.fault(),
                            "La base de données n'a pas été enregistrée\u00A0: le fichier n'a pas pu être lu au "
                            "démarrage. Rendez-le lisible ou importez un fichier de résultats.");
            return false;
        }
    }
    // Checked a first time before the questions a save may ask (keeping a refused file
    // aside), so that no file another copy wrote is set aside.
    if (changedSinceRead()) {
        showChangedByAnother();
        return false;
    }
    if (!backUpRefusedFile()) return false;
    if (readPath_ == dbFile_.fullName()) warnOfOtherNames(dbFile_.fullName(), readStamp_, readLinks_);
    // The check, the write and the rename under the lock every copy takes: no other
    // copy's save falls between them. The stamp kept is the new file's own, so a file
    // another copy renames over it afterwards is never taken for it. No box is shown
    // while the lock is held, so another copy's save never waits on this user.
    // A save that cannot have the lock is not made, and is taken back as one refused for
    // a file another copy changed; so is one whose lock file was removed before its
    // rename (checked there).
    SaveLockWait wait(dbFile_.fullName());
    files::SaveLock lock(dbFile_.fullName(), &wait);
    if (lock.unavailable()) {
        showSaveWithoutLock(dbFile_.fullName(), lock, lock.error());
        return false;
    }
    if (changedSinceRead()) {
        lock.release();
        showChangedByAnother();
        return false;
    }
    dbFile_.head().initialize(kType);
    files::FileStamp written;
    const files::SaveResult result =
        files::replaceAtomically(dbFile_.fullName(), fileBytes(), &written, [&] { return lock.confirm(); });
    lock.release();
    if (!result && result.error() == ENOLCK) {
        showSaveWithoutLock(dbFile_.fullName(), lock, ENOLCK);
        return false;
    }
    reportOtherLockKind(lock, dbFile_.fullName());
    if (!reportSave(result, dbFile_.fullName())) return false;
    readPath_ = dbFile_.fullName();
    readStamp_ = written;
    readLinks_ = 1;
    return true;
}

dbCombs::Change::Change(dbCombs& db) : db_(db), before_(db.snapshot()), outer_(db.unchanged_) {
    if (!outer_) db_.unchanged_ = &before_;
}

dbCombs::Change::~Change() { db_.unchanged_ = outer_; }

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

bool dbCombs::commit(const Snapshot& before) {
    try {
        if (save()) return true;
    } catch (const std::bad_alloc&) {
        // Out of memory while the file was written: it keeps its content, and so
        // must the draws.
        restore(before);
        throw;
    }
    restore(before);
    return false;
}

dbCombs& drawDB() {
    static dbCombs db;
    return db;
}

}  // namespace qv
