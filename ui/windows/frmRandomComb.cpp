#include "ui/windows/frmRandomComb.h"

#include "core/modMaths.h"
#include "core/platform/numtext.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/NumberBox.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/numberText.h"
#include "ui/windows/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace qv::ui {
namespace {

constexpr int kColumns = 7;
constexpr std::int16_t kMostRows = 32767;  // the count is a 16-bit field

// The count typed in the box: its leading number, halves to even, 0 when there is
// none or it is negative, at most 32767.
int requestedRows(const QString& text) {
    const double n = numtext::roundHalfEven(numtext::leadingNumber(text.toStdString()));
    return static_cast<int>(std::clamp(n, 0.0, static_cast<double>(kMostRows)));
}

std::int16_t cellNumber(const QTreeWidgetItem* row, int column) {
    return numtext::readInt16(row->text(column).toStdString());
}

}  // namespace

std::array<std::int16_t, 7> randomCombNumbers(const std::function<double()>& nextFraction) {
    std::vector<std::int16_t> pool(49);
    for (int i = 0; i < 49; ++i) pool[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    // Element 0 unused: modMaths::sortInt works on positions 1..n.
    std::vector<std::int16_t> drawn(8, 0);
    for (int k = 1; k <= 7; ++k) {
        const auto left = static_cast<double>(pool.size());
        const auto at = std::min(static_cast<std::size_t>(nextFraction() * left), pool.size() - 1);
        drawn[static_cast<std::size_t>(k)] = pool[at];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    modMaths::sortInt(drawn, 6);
    std::array<std::int16_t, 7> numbers{};
    std::copy(drawn.begin() + 1, drawn.end(), numbers.begin());
    return numbers;
}

frmRandomComb::frmRandomComb(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRandomComb");
    setWindowTitle("Générateur de combinaisons aléatoires");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(picture::twipsRect(0, 0, 3255, 4035).size());

    place(new QLabel("Nombre de combinaisons", this), "lblnComb", 60, 60, 2295, 315);
    txtnComb_ = place(new QLineEdit("100", this), "txtnComb", 2340, 60, 855, 315);
    lvWComb_ = place(new QTreeWidget(this), "lvWComb", 60, 420, 3135, 3135);
    cmdCompute_ = place(new QPushButton("Calculer", this), "cmdCompute", 60, 3600, 1095, 375);
    cmdCompute_->setToolTip("Calculer les combinaisons demandées");
    CMD_Cancel_ = place(new QPushButton("Annuler", this), "CMD_Cancel", 1200, 3600, 1095, 375);
    CMD_OK_ = place(new QPushButton("OK", this), "CMD_OK", 2340, 3600, 855, 375);
    for (QPushButton* b : {cmdCompute_, CMD_Cancel_, CMD_OK_}) b->setAutoDefault(false);

    // Seven columns "N°1" to "N°6" and "C", each as wide as "0000", or as its heading
    // needs where that is wider. The list, and the dialog with it, grows to the right
    // where the columns, its frame and its scroll bar need more than its design width.
    lvWComb_->setRootIsDecorated(false);
    lvWComb_->setUniformRowHeights(true);
    outlineFocusRow(lvWComb_);
    lvWComb_->setHeaderLabels({"N°1", "N°2", "N°3", "N°4", "N°5", "N°6", "C"});
    lvWComb_->header()->setStretchLastSection(false);
    lvWComb_->header()->setMinimumSectionSize(1);
    const int sample = QFontMetrics(lvWComb_->font()).horizontalAdvance("0000");
    for (int c = 0; c < kColumns; ++c) lvWComb_->setColumnWidth(c, std::max(sample, columnWidthForTexts(lvWComb_, c)));
    const int growth = std::max(0, columnsWidth(lvWComb_) + listChrome(lvWComb_) - lvWComb_->width());
    lvWComb_->resize(lvWComb_->width() + growth, lvWComb_->height());
    setFixedSize(width() + growth, height());
    // The count box and "OK" keep their right edges on the list's.
    for (QWidget* w : {static_cast<QWidget*>(txtnComb_), static_cast<QWidget*>(CMD_OK_)}) w->move(w->x() + growth, w->y());

    connect(cmdCompute_, &QPushButton::clicked, this, &frmRandomComb::cmdCompute_Click);
    connect(CMD_OK_, &QPushButton::clicked, this, &frmRandomComb::CMD_OK_Click);
    connect(CMD_Cancel_, &QPushButton::clicked, this, &frmRandomComb::reject);
}

void frmRandomComb::cmdCompute_Click() {
    const int n = requestedRows(txtnComb_->text());
    showTaken(txtnComb_, static_cast<long long>(n));
    lvWComb_->clear();
    std::mt19937_64 engine(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto numbers = randomCombNumbers([&] { return fraction(engine); });
        auto* row = new QTreeWidgetItem;
        for (int c = 0; c < kColumns; ++c) row->setText(c, twoDigits(numbers[static_cast<std::size_t>(c)]));
        rows.append(row);
    }
    lvWComb_->addTopLevelItems(rows);
}

void frmRandomComb::CMD_OK_Click() {
    const int n = lvWComb_->topLevelItemCount();
    if (n == 0) return;  // nothing to accept: the dialog stays open
    std::vector<lotoComb> combs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* row = lvWComb_->topLevelItem(i);
        lotoComb& comb = combs[static_cast<std::size_t>(i)];
        for (int j = 1; j <= 6; ++j) comb.setNum(j, cellNumber(row, j - 1));
        comb.compl_ = cellNumber(row, 6);
        comb.updateSums();
    }
    randomCombs_ = std::move(combs);
    accept();
}

// "Annuler", Escape and the close box: no combinations.
void frmRandomComb::reject() {
    randomCombs_.clear();
    QDialog::reject();
}

}  // namespace qv::ui
