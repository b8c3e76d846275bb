/*
 * Builds the predictions tab and ties its widgets to the rule collection returned by
 * curPronostics(). The constructor places a toolbar, four rows of a title with N, P and points
 * boxes, and a checkable list of the numbers 1 to 49 that starts with 0 points each. Every toolbar
 * click goes through buttonClick, which first takes a shared busy flag. readBoxes copies the boxes
 * into the rules before saving or computing. showRules and load copy the rules back into the rows.
 * After a successful compute, showPoints writes each number's points by finding its row from the
 * row's text, so a sorted list still gets the right values.
 */
#include "ui/tabs/PronoTab.h"

#include "core/draws/dbCombs.h"
#include "core/modFileSelector.h"
#include "statistics/pronostics.h"
#include "ui/kit/NumberBox.h"
#include "ui/kit/BusyFlag.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/ListSort.h"
#include "ui/kit/RowTick.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"
#include "ui/windows/frmTestProno.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

// One filter string, in "description|pattern" form, serves both the open and the save dialog.
const char* const kFilter = "Fichier de pronostique Quorvante (*.pro)|*.pro";

// Design sizes, in twips.
constexpr int kTitleWidth = 3195, kTitleHeight = 675;
// Each heading and the box under it share kHeadingWidth, so every box lines up exactly under its
// heading.
constexpr int kHeadingWidth = 795, kHeadingHeight = 375;
constexpr int kBoxHeight = 315;
constexpr int kColumnWidth = 1200;

// The rows a collection's rules stand on: its first four.
int shownRules() { return std::min(curPronostics().Count(), PronoTab::kRows); }

}  // namespace

PronoTab::PronoTab(QWidget* frame) : QWidget(frame) {
    setObjectName("PronoTab");
    setGeometry(frame->rect());

    // The first field of each entry is the key that buttonClick compares, so changing it here
    // without changing it there leaves that button doing nothing.
    static constexpr KeyedButton kButtons[] = {{"load", "Charger", "Charger une configuration", "import"},
                                               {"save", "Sauver", "Sauvegarder la configuration", "file"},
                                               {"compute", "Calculer", "Calculer les pronostiques", "compute"},
                                               {"test", "Tester", "Tester les pronostiques", "verify"}};
    tBarPronos_ = makeToolbar(this, "tBarPronos");
    addKeyedButtons(tBarPronos_, kButtons, [this](const QString& key) { buttonClick(key); });
    tBarPronos_->move(tw(10), 0);
    tBarPronos_->adjustSize();

    // A row a rule: the title, then N, P and the points, each box under its heading.
    auto heading = [this](const char* caption, const QString& name) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->resize(tw(kHeadingWidth), tw(kHeadingHeight));
        return label;
    };
    auto box = [this](const QString& name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->resize(tw(kHeadingWidth), tw(kBoxHeight));
        return edit;
    };
    // The rows start 20 twips below the toolbar, so the toolbar must be sized by adjustSize before
    // this line runs.
    int y = tBarPronos_->y() + tBarPronos_->height() + tw(20);
    QLabel* firstPoints = nullptr;
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        int x = tw(10);
        row.title = new QLabel(this);
        row.title->setObjectName(QString("lblPronoTitle%1").arg(i));
        row.title->setTextFormat(Qt::PlainText);  // a rule's label as its file names it
        row.title->setWordWrap(true);
        row.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.title->setGeometry(x, y, tw(kTitleWidth), tw(kTitleHeight));
        QLabel* lblN = heading("N", QString("lblN%1").arg(i));
        QLabel* lblP = heading("P", QString("lblP%1").arg(i));
        QLabel* lblPoints = heading("Points", QString("lblPoints%1").arg(i));
        row.n = box(QString("txtN%1").arg(i));
        row.p = box(QString("txtP%1").arg(i));
        row.points = box(QString("txtPoints%1").arg(i));
        x += row.title->width() + tw(10);
        // Each heading sits at the row's top with its box just below it, and x moves on by one
        // heading width plus a 10 twip gap.
        for (auto [label, edit] : {std::pair{lblN, row.n}, std::pair{lblP, row.p}, std::pair{lblPoints, row.points}}) {
            label->move(x, y);
            edit->move(x, y + label->height());
            x += label->width() + tw(10);
        }
        // Only the first row's points heading is kept, because the result list is placed to the
        // right of it.
        if (i == 0) firstPoints = lblPoints;
        y += row.title->height() + tw(10);
    }
    // This runs before the list exists and reads the rules, so the collection must already hold
    // them.
    showRules();

    lvwPronoResults_ = new QTreeWidget(this);
    lvwPronoResults_->setObjectName("lvwPronoResults");
    // The list fills the rest of the frame to the right of the points column, with a 30 twip
    // margin.
    const int left = firstPoints->x() + firstPoints->width() + tw(30);
    const int top = rows_[0].title->y();
    lvwPronoResults_->setGeometry(left, top, frame->width() - left - tw(30), frame->height() - top - tw(30));
    lvwPronoResults_->setRootIsDecorated(false);
    lvwPronoResults_->setUniformRowHeights(true);
    outlineFocusRow(lvwPronoResults_);
    lvwPronoResults_->setHeaderLabels({"Numéro", "Points"});
    lvwPronoResults_->header()->setStretchLastSection(false);
    lvwPronoResults_->setColumnWidth(0, tw(kColumnWidth));
    lvwPronoResults_->setColumnWidth(1, tw(kColumnWidth));
    QList<QTreeWidgetItem*> numbers;
    // Column 0 holds the number on two digits ("01" to "49"); showPoints and tickedNumbers both
    // read rows back by that text.
    for (int n = 1; n <= 49; ++n) {
        auto* item = new QTreeWidgetItem({twoDigits(n), "0"});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        numbers.append(item);
    }
    lvwPronoResults_->addTopLevelItems(numbers);
    // Sorting by header can reorder the rows, which is why nothing here finds a number by its row
    // index.
    sortOnHeaderClick(lvwPronoResults_);
    tickRowOnSpace(lvwPronoResults_);
}

// The tester is created without a parent, so the tab deletes it; if the window is already gone,
// the QPointer is null and the delete does nothing.
PronoTab::~PronoTab() { delete tester_.data(); }

void PronoTab::showRules() {
    const int count = shownRules();
    for (int i = 0; i < kRows; ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        if (i < count) {
            // The rules are numbered from 1, so row i stands for rule i + 1.
            const pronos& rule = curPronostics().Item(i + 1);
            row.title->setText(qtext(rule.label));
            row.n->setEnabled(rule.enableN);
            row.p->setEnabled(rule.enableP);
            row.points->setEnabled(true);
        } else {
            row.title->clear();
            // A row with no rule keeps whatever text its boxes held, but all three boxes are
            // disabled.
            for (QLineEdit* edit : {row.n, row.p, row.points}) edit->setEnabled(false);
        }
    }
}

// When the flag is already held, for example while the pair rule is being scored and events still
// get through, the click is dropped. The scope releases the flag when the function returns.
void PronoTab::buttonClick(const QString& key) {
    // Scoring the pair rule lets events through: no command may touch the rules then.
    const BusyFlag::Scope busy(pronosticsBusy());
    if (!busy.held()) return;
    if (key == "load") load();
    else if (key == "save") save();
    else if (key == "compute") compute();
    else if (key == "test") showTester();
}

// Only shown rules are read, at most four. N and P are read only when the rule enables them, while
// points are always read.
void PronoTab::readBoxes() {
    for (int i = 1; i <= shownRules(); ++i) {
        pronos& rule = curPronostics().Item(i);
        const Row& row = rows_[static_cast<std::size_t>(i - 1)];
        if (rule.enableN) rule.n = takeInt16(row.n);
        if (rule.enableP) rule.p = takeInt16(row.p);
        rule.nPoint = takeInt16(row.points);
    }
}

// A cancelled dialog or a failed load returns before any row changes.
void PronoTab::load() {
    const std::string fileName = modFileSelector::openFileDialog(kFilter, "Chargement d'un pronostique");
    if (fileName.empty()) return;
    if (!curPronostics().load(fileName)) return;
    // A file of the program holds the four rules in order; another one still gets
    // rows whose titles and boxes match the rules they stand for.
    showRules();
    // Boxes that the rule disables keep their earlier text.
    for (int i = 1; i <= shownRules(); ++i) {
        const pronos& rule = curPronostics().Item(i);
        const Row& row = rows_[static_cast<std::size_t>(i - 1)];
        if (rule.enableN) row.n->setText(plainNumber(rule.n));
        if (rule.enableP) row.p->setText(plainNumber(rule.p));
        row.points->setText(plainNumber(rule.nPoint));
    }
}

// The boxes are read only after a name is chosen, so a cancelled save leaves the rules as they
// were.
void PronoTab::save() {
    const std::string fileName = modFileSelector::saveFileDialog(kFilter, "Sauvegarde du pronostique");
    if (fileName.empty()) return;
    readBoxes();
    curPronostics().save(fileName);
}

void PronoTab::compute() {
    readBoxes();
    pronostics& rules = curPronostics();
    // The draw count is clamped to the int16 range, so 40,000 draws give a base of 32767.
    const auto latest = static_cast<std::int16_t>(std::clamp(drawDB().Count(), 0, 32767));
    // Every rule gets the base, including rules past the four that are shown.
    for (pronos& rule : rules) rule.baseTir = latest;
    // The computed mark is cleared first. If compute does not report success, the list keeps its
    // previous points.
    rules.setComputed(false);
    if (rules.compute(true)) showPoints();
}

// Each number's points go on the row of that number, wherever sorting put it.
void PronoTab::showPoints() {
    // The row for each number is found by its two-digit text in column 0.
    QHash<QString, QTreeWidgetItem*> byNumber;
    for (int r = 0; r < lvwPronoResults_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lvwPronoResults_->topLevelItem(r);
        byNumber.insert(item->text(0), item);
    }
    for (int n = 1; n <= 49; ++n)
        if (QTreeWidgetItem* item = byNumber.value(twoDigits(n)))
            item->setText(1, paddedNumber(curPronostics().nbrPoint(n), 4));
}

// The tester is created once and then brought to the front. If it has been destroyed, the QPointer
// becomes null and a new one is made.
void PronoTab::showTester() {
    if (!tester_) tester_ = new frmTestProno;
    tester_->show();
    tester_->raise();
    tester_->activateWindow();
}

// The numbers come in the list's current order, which may be sorted. toInt turns "07" into 7.
std::vector<std::int16_t> PronoTab::tickedNumbers() const {
    std::vector<std::int16_t> numbers;
    for (int i = 0; i < lvwPronoResults_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvwPronoResults_->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked) numbers.push_back(static_cast<std::int16_t>(row->text(0).toInt()));
    }
    return numbers;
}

}  // namespace qv::ui
