// "Vérifications", "Performances" and "Rapports": the current game against one draw,
// against the whole history or random combinations, the winning dates of a rank, and
// the payout table in its eleven boxes.
#include "ui/tabs/GameTab.h"

#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/modFileSelector.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "core/platform/oledate.h"
#include "games/game.h"
#include "ui/kit/NumberBox.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/numberText.h"
#include "ui/services/QtProgressBar.h"
#include "ui/tabs/GameTabInternal.h"
#include "ui/windows/frmRandomComb.h"
#include "ui/windows/frmWinDate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <bit>

namespace qv::ui {
namespace {

// One 64-bit mixing step (the finaliser of SplitMix64).
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    return h;
}

std::uint64_t packNumbers(const std::array<std::int16_t, 6>& n) {
    std::uint64_t packed = 0;
    for (const std::int16_t v : n) packed = (packed << 10) ^ static_cast<std::uint16_t>(v);
    return packed;
}

}  // namespace

std::uint64_t fingerprint(const game& g) {
    std::uint64_t h = mix(0, static_cast<std::uint64_t>(g.Count()));
    for (const gameComb& grid : g) h = mix(h, packNumbers(grid.numbers()));
    return h;
}

std::uint64_t fingerprint(const dbCombs& db) {
    std::uint64_t h = mix(1, static_cast<std::uint64_t>(db.Count()));
    for (const dbComb& draw : db) {
        std::array<std::int16_t, 6> n{};
        for (int k = 1; k <= 6; ++k) n[static_cast<std::size_t>(k - 1)] = draw.comb().num(k);
        h = mix(h, packNumbers(n) ^ (static_cast<std::uint64_t>(static_cast<std::uint16_t>(draw.comb().compl_)) << 60));
        h = mix(h, std::bit_cast<std::uint64_t>(draw.day) ^ static_cast<std::uint64_t>(draw.id));
    }
    return h;
}

QString GameTab::amountText(float value) { return singleText(value); }

// Seven significant digits and a two-digit exponent: no amount is written longer.
QString GameTab::widestAmountText() { return amountText(9.999999e9f); }

// A scan counts at most the 5,104,008 grids that hold one number of a draw, for each
// draw: eleven digits up to 19,000 draws.
QString GameTab::widestCountText() { return plainNumber(99'999'999'999LL); }

void GameTab::connectResults() {
    connect(updVerifComb_, &UpDown::Change, this, &GameTab::updVerifComb_Change);
    for (int i = 0; i < kRanks; ++i)
        connect(cmdPerfDate_[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdPerfDate_Click(i); });
    // A position that is not a number leaves the draw shown as it was.
    updVerifComb_->setKeepValueOnNonNumber(true);
}

void GameTab::setDrawRange(int count) {
    dropScanResults();
    updVerifComb_->setMin(1);
    updVerifComb_->setMax(count);
    const bool same = updVerifComb_->Value() == count;
    updVerifComb_->setValue(count);
    if (same) updVerifComb_Change();  // the draws may have changed under the same position
}

void GameTab::currentGameChanged() { dropScanResults(); }

void GameTab::dropScanResults() {
    scan_->wins.clear();
    scan_->valid = false;
}

void GameTab::updVerifComb_Change() {
    const dbCombs& db = drawDB();
    const int n = updVerifComb_->Value();
    if (db.Count() == 0 || n < 1 || n > db.Count()) return;
    const dbComb& d = db.Item(n);
    lblVerifComb_->setText("Tirage n° " + plainNumber(d.id) + " du " + qtext(oledate::shortDate(d.day)));
    for (int i = 1; i <= 6; ++i) lblNumDB_[static_cast<std::size_t>(i - 1)]->setText(plainNumber(d.comb().num(i)));
    lblCompDB_->setText(plainNumber(d.comb().compl_));
    if (curGameTab_ == kVerif) frmVerifyGame(d.comb());
    else if (curGameTab_ == kPerfo) clearResultRows();
}

void GameTab::frmVerifyGame(const lotoComb& comb) {
    const gameResult r = currentGame().verify(comb);
    showResult(r);
    lblVerWinTot_->setText(amountText(r.totalPrice()));
}

void GameTab::showResult(const gameResult& r) {
    for (int k = 1; k <= kRanks; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        lblVerComb_[i]->setText(plainNumber(r.nWin(k)));
        lblVerPrice_[i]->setText(amountText(r.price(k)));
    }
}

void GameTab::clearResultRows() {
    for (int i = 0; i < kRanks; ++i) {
        lblVerComb_[static_cast<std::size_t>(i)]->clear();
        lblVerPrice_[static_cast<std::size_t>(i)]->clear();
    }
}

void GameTab::tbarPerfo_ButtonClick(int position) {
    if (position == 1) {
        frmScanDBPerf();
    } else if (position == 2) {
        frmRandomComb generator(window());
        generator.exec();
        const std::vector<lotoComb>& combs = generator.randomCombs();
        if (!combs.empty()) frmRandomPerf(combs);
        setDateButtonsEnabled(false);
    }
}

void GameTab::frmScanDBPerf() {
    const dbCombs& db = drawDB();
    if (db.Count() == 0) return;  // nothing to scan
    const game& g = currentGame();
    QtProgressBar bar(*pgrScanDB_);
    // The scan lets the window repaint but delivers no click or key until it ends, so
    // neither the game nor the draws can change under it.
    const gameResult r = VerifyGame(db, g, bar, scan_->wins);
    scan_->valid = true;
    scan_->gameStamp = fingerprint(g);
    scan_->dbStamp = fingerprint(db);
    showResult(r);
    setDateButtonsEnabled(true);
}

void GameTab::frmRandomPerf(const std::vector<lotoComb>& combs) {
    QtProgressBar bar(*pgrScanDB_);
    showResult(currentGame().verifyCombList(combs, static_cast<std::int32_t>(combs.size()), bar));
}

void GameTab::setDateButtonsEnabled(bool enabled) {
    for (QPushButton* button : cmdPerfDate_) button->setEnabled(enabled);
}

void GameTab::cmdPerfDate_Click(int index) {
    // A scan of another game or of other draws lists nothing.
    if (scan_->valid && (scan_->gameStamp != fingerprint(currentGame()) || scan_->dbStamp != fingerprint(drawDB())))
        dropScanResults();
    const int winRank = index + 1;
    frmWinDate dates(winRank, scan_->wins.wins(winRank), window());
    dates.exec();
}

void GameTab::tbarRapp_ButtonClick(int position) {
    rapport& table = curRapport();
    switch (position) {
    case 1:
        if (table.load()) frmShowRapport();
        break;
    case 2: {
        commitPayoutBoxes();
        const std::string name = modFileSelector::saveFileDialog(rapport::kFilter, "Sauvegarde d'un fichier de rapport");
        if (!name.empty()) table.save(name);
        break;
    }
    case 3:
        commitPayoutBoxes();
        table.save(files::join(programFolder(), rapport::kDefaultFile));
        break;
    default: break;
    }
}

void GameTab::commitPayoutBoxes() {
    rapport& table = curRapport();
    for (int i = 0; i < kRanks; ++i) {
        // An empty box leaves its rank's payout as it was, and shows it again.
        const auto rank = static_cast<std::int16_t>(i);
        table.setValue(rank, takeSingleOr(txtRapPrice_[static_cast<std::size_t>(i)], table.Value(rank)));
    }
}

void GameTab::frmShowRapport() {
    for (int i = 0; i < kRanks; ++i)
        txtRapPrice_[static_cast<std::size_t>(i)]->setText(amountText(curRapport().Value(static_cast<std::int16_t>(i))));
}

}  // namespace qv::ui
