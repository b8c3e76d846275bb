/*
 * The statistics tab's widget builds the toolbar, the result list, the type caption and
 * description, the 49-number selection grid and the study range, then places them in twips from
 * the frame's size. Button 1 reads the range, runs the current type with or without the
 * complementary number, and keeps the resulting run in shownRun_. The list is rebuilt from that
 * run, and when the graph button is down and enabled the graph window is filled from the engine's
 * result tables. The two range up-downs bound each other so the start never passes the end. Every
 * change to the grid's selection ends in onSelectionChanged.
 */
#include "ui/tabs/StatTab.h"

#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"
#include "graph/graphIds.h"
#include "numbergrid/GridIds.h"
#include "statistics/statReport.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/ListSort.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/ValueLabel.h"
#include "ui/kit/gridSelection.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"
#include "ui/tabs/StatResultList.h"
#include "ui/windows/frmGraph.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

namespace grid = dresmulet::dispid;
namespace graphIds = plavorin::dispid;
using host::Variant;

// The six buttons in toolbar order, giving caption, tooltip and a third key each.
// tbarStats_ButtonClick's switch and button() rely on this order as positions 1 to 6.
constexpr ToolbarButton kButtons[] = {
    {"Type", "Sélection du type de statistique à calculer. Cliquez sur le bouton pour effectuer le calcul demandé.",
     "stats"},
    {"Graphique", "Enfoncez ce bouton pour visualiser la statistique demandée sous forme graphique", "graph"},
    {"Compl.", "Utilise ou non le numéro complémentaire dans le calcul des statistiques", "compl"},
    {"Exporter", "Exporter la statistique étudiée dans un fichier texte", "export"},
    {"Imprimer", "Imprimer la statistique étudiée", "print"},
    {"Effacer", "Effacer la liste des numéros sélectionnés", "modify"},
};

// These positions are 1-based, like every position that button() takes.
constexpr int kGraphButton = 2, kComplButton = 3;

// The caption's and the description's endings, without and with the complementary number.
constexpr const char* kComplCaptionSuffix[] = {" (Sans complémentaire)", " (Avec complémentaire)"};
// Both suffix tables are indexed by withCompl_, which is always 0 or 1.
constexpr const char* kComplDescSuffix[] = {" (Ce calcul ne tient pas compte du numéro complémentaire)",
                                            " (Ce calcul tient compte du numéro complémentaire)"};

// Statistic types are 1-based, so type t reads entry t - 1 of the engine's table. Only
// 1..kStatTypeCount is valid.
QString typeLabel(int type) { return qtext(modStats::statTypes()[static_cast<std::size_t>(type - 1)].label); }
QString typeDesc(int type) { return qtext(modStats::statTypes()[static_cast<std::size_t>(type - 1)].desc); }

// Types 11, 12 and 17 have no series to plot. The graph button is disabled for them, and
// frmShowStatGraph also draws nothing for them.
bool plotsAGraph(int type) { return type != 11 && type != 12 && type != 17; }
// Types 7 and 8 do not use the start and end draws, so the range frame is disabled while either
// one is current.
bool usesTheRange(int type) { return type != 7 && type != 8; }

// Gives the draw's short date followed by its id in parentheses, with position 1-based.
// writeDateLabels checks the position against the count before calling this.
QString drawDate(int position) {
    const dbComb& draw = drawDB().Item(position);
    return qtext(oledate::shortDate(draw.day)) + " (" + plainNumber(draw.id) + ")";
}

}  // namespace

// The order of steps matters. The toolbar, labels, list, grid and range must exist before layOut,
// which reads their sizes. The up-down connections are made before setDrawRange so that its value
// changes also reach the date labels.
StatTab::StatTab(QWidget* frame, selector& mainSelector) : QWidget(frame), mainSelector_(mainSelector) {
    setObjectName("StatTab");
    setGeometry(frame->rect());

    buildToolbar();
    lblStatType_ = makeValueLabel(this, "lblStatType");
    lvwStatsResult_ = new QTreeWidget(this);
    lvwStatsResult_->setObjectName("lvwStatsResult");
    lvwStatsResult_->setToolTip("Résultats de l'analyse statistique");
    lvwStatsResult_->setRootIsDecorated(false);
    lvwStatsResult_->setUniformRowHeights(true);
    lvwStatsResult_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    outlineFocusRow(lvwStatsResult_);
    lvwStatsResult_->setColumnCount(0);
    lvwStatsResult_->setHeaderLabels({});
    sortOnHeaderClick(lvwStatsResult_);
    connect(lvwStatsResult_, &QTreeWidget::itemClicked, this, [this] { lvwStatsResult_Click(); });

    lblStatDesc_ = makeValueLabel(this, "lblStatDesc", kValueYellow, false);
    lblStatDesc_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatDesc_->setWordWrap(true);
    lblStatDesc_->setToolTip("Descriptif du type de statistique actif");
    QPalette blue = lblStatDesc_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblStatDesc_->setPalette(blue);
    lblStatsStatus_ = makeValueLabel(this, "lblStatsStatus", kValueYellow, false);

    grdStatNbrSelector_ = host::ControlHandle::create(dresmulet::kGridProgId, this);
    grdStatNbrSelector_->widget()->setObjectName("grdStatNbrSelector");
    buildRange();
    layOut(frame->width(), frame->height());

    // Setting the limit to 49 allows the whole grid to be selected, and the grid starts empty.
    grdStatNbrSelector_->put(grid::MaxSelected, Variant::integer(49));
    grdStatNbrSelector_->call(grid::Clear);
    grdStatNbrSelector_->put(grid::Enabled, Variant::boolean(true));
    grdStatNbrSelector_->onEvent(grid::Click, [this](std::span<const Variant>) { frmShowSelectedCount(); });

    // The first caption shows menu entry 1 with no suffix. The suffixes appear only after a change
    // of type or of the complementary button.
    curStatType_ = 1;
    button(kGraphButton)->setChecked(false);
    withCompl_ = 0;
    button(kComplButton)->setChecked(false);
    lblStatType_->setText(typeMenu_->actions().at(0)->text());
    lblStatDesc_->setText(typeDesc(1));

    updStatStart_->setBuddy(txtStatStart_);
    updStatEnd_->setBuddy(txtStatEnd_);
    connect(updStatStart_, &UpDown::Change, this, &StatTab::updStatStart_Change);
    connect(updStatEnd_, &UpDown::Change, this, &StatTab::updStatEnd_Change);
    // With an empty database the range becomes 1 to 0 and both date labels are cleared.
    setDrawRange(drawDB().Count());
}

// The graph window has no parent, so the tab deletes it itself. The QPointer is null if the window
// is already gone, and deleting null does nothing.
StatTab::~StatTab() { delete graphWindow_.data(); }

void StatTab::buildToolbar() {
    // The callback receives the 1-based position of the clicked button.
    tbarStats_ = makeTabToolbar(this, "tbarStats", kButtons, [this](int position) { tbarStats_ButtonClick(position); });
    button(kGraphButton)->setCheckable(true);
    button(kComplButton)->setCheckable(true);
    // Button 1: a click computes, its arrow opens the list of the 17 types.
    typeMenu_ = new QMenu(tbarStats_);
    typeMenu_->setObjectName("tbarStatsTypes");
    for (int i = 1; i <= modStats::kStatTypeCount; ++i) {
        QAction* entry = typeMenu_->addAction(typeLabel(i));
        entry->setObjectName(QString("tbarStatsType%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, i] { tbarStats_ButtonMenuClick(i); });
    }
    button(1)->setMenu(typeMenu_);
    auto* typeButton = qobject_cast<QToolButton*>(tbarStats_->widgetForAction(button(1)));
    typeButton->setPopupMode(QToolButton::MenuButtonPopup);
    tbarStats_->adjustSize();  // the menu arrow widens button 1
}

void StatTab::buildRange() {
    frameStatsRange_ = new QGroupBox("Plage d'étude", this);
    frameStatsRange_->setObjectName("frameStatsRange");
    frameStatsRange_->setToolTip("Permet de définir la plage d'étude pour les analyses statistiques");
    QFont bold = designFace(frameStatsRange_->font(), 8.25);
    bold.setBold(true);
    frameStatsRange_->setFont(bold);
    // tw converts twips into pixels, so the frame keeps its design size at any scale.
    frameStatsRange_->resize(tw(2835), tw(1755));
    // The children keep the usual face: only the frame's caption is bold.
    QFont normal = bold;
    normal.setBold(false);
    // Each child gets its name, the non-bold face, and a rectangle given in twips relative to the
    // frame.
    auto placed = [&](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(name);
        w->setFont(normal);
        w->setGeometry(twRect(left, top, width, height));
    };
    placed(new QLabel("Tirage de départ", frameStatsRange_), "lblStatStart", 120, 240, 1575, 315);
    placed(txtStatStart_ = new QLineEdit(frameStatsRange_), "txtStatStart", 1680, 240, 795, 315);
    placed(updStatStart_ = new UpDown(frameStatsRange_), "updStatStart", 2460, 240, 240, 315);
    placed(lblStatStartDate_ = new QLabel(frameStatsRange_), "lblStatStartDate", 120, 600, 2595, 315);
    placed(new QLabel("Tirage de fin", frameStatsRange_), "lblStatEnd", 120, 960, 1575, 315);
    placed(txtStatEnd_ = new QLineEdit(frameStatsRange_), "txtStatEnd", 1680, 960, 795, 315);
    placed(updStatEnd_ = new UpDown(frameStatsRange_), "updStatEnd", 2460, 960, 240, 315);
    placed(lblStatEndDate_ = new QLabel(frameStatsRange_), "lblStatEndDate", 120, 1320, 2595, 315);
}

// W and H: the frame's size. Each control is placed from those already placed.
void StatTab::layOut(int W, int H) {
    const int toolbarBottom = tbarStats_->y() + tbarStats_->height();
    lblStatType_->setGeometry(tw(10), toolbarBottom, W - tw(20), tw(255));
    const int belowType = lblStatType_->y() + lblStatType_->height() + tw(50);
    // The list is at least 3015 twips wide and widens to fit the widest type's columns. Its height
    // is the frame's height less the toolbar, the caption and the margins.
    lvwStatsResult_->setGeometry(tw(10), belowType, statResultListWidth(lvwStatsResult_, tw(3015)),
                                 H - lblStatType_->height() - tbarStats_->height() - tw(100));
    const int right = lvwStatsResult_->x() + lvwStatsResult_->width() + tw(10);
    // To the frame's right edge, as the design face lays it out at any scale.
    lblStatDesc_->setGeometry(right, belowType, W - right, tw(855));
    lblStatsStatus_->setGeometry(right, lblStatDesc_->y() + lblStatDesc_->height() + tw(60), lblStatDesc_->width(),
                                 tw(255));
    const int b = lblStatsStatus_->y() + lblStatsStatus_->height();
    // The grid has a fixed width of 1455 twips and reaches down to 60 twips above the frame's
    // bottom.
    grdStatNbrSelector_->setGeometry(QRect(right, b + tw(60), tw(1455), H - (b + tw(120))));
    const int r = right + tw(1455);
    // The range frame is centred in the space right of the grid and below the status line. For
    // example, with r = 100, W = 500 and a frame width of 200, x = 100 + 200 - 100 = 200.
    frameStatsRange_->move(r + (W - r) / 2 - frameStatsRange_->width() / 2,
                           b + (H - b) / 2 - frameStatsRange_->height() / 2);
}

// Converts the 1-based position into an index into the toolbar's actions, which were created in
// kButtons order.
QAction* StatTab::button(int position) const { return tbarStats_->actions().at(position - 1); }

// The maximum is set before the minimum and the value is set last. A count of 0 therefore leaves
// an empty range of 1 to 0.
void StatTab::setDrawRange(int count) {
    updStatStart_->setMax(count);
    updStatStart_->setMin(1);
    updStatStart_->setValue(1);
    updStatEnd_->setMax(count);
    updStatEnd_->setMin(1);
    updStatEnd_->setValue(count);
    // Also when neither value moved: a correction may have reordered the draws.
    writeDateLabels();
}

// Raising the end's minimum to the start keeps the end from going below the start.
void StatTab::updStatStart_Change() {
    updStatEnd_->setMin(updStatStart_->Value());
    writeDateLabels();
}

// Lowering the start's maximum to the end keeps the start from going past the end.
void StatTab::updStatEnd_Change() {
    updStatStart_->setMax(updStatEnd_->Value());
    writeDateLabels();
}

// Dates only for positions that exist: during a refill the end may still hold the
// count from before a deletion.
void StatTab::writeDateLabels() {
    const int count = drawDB().Count();
    const int s = updStatStart_->Value(), e = updStatEnd_->Value();
    if (count == 0) {
        lblStatStartDate_->clear();
        lblStatEndDate_->clear();
        return;
    }
    // For example, with count 10 and a stale end of 12, nothing is written and the old dates stay
    // until the range is set again.
    if (s < 1 || s > count || e < 1 || e > count) return;
    lblStatStartDate_->setText(drawDate(s));
    lblStatEndDate_->setText(drawDate(e));
}

void StatTab::showCaptions(const QString& label) {
    // The caption is the given label plus the suffix, and the description is the current type's
    // text plus its suffix.
    lblStatType_->setText(label + QString::fromUtf8(kComplCaptionSuffix[static_cast<std::size_t>(withCompl_)]));
    lblStatDesc_->setText(typeDesc(curStatType_) + QString::fromUtf8(kComplDescSuffix[static_cast<std::size_t>(withCompl_)]));
}

// Choosing the current type again changes nothing, including the caption's suffix.
void StatTab::tbarStats_ButtonMenuClick(int index) {
    if (index == curStatType_ || index < 1 || index > modStats::kStatTypeCount) return;
    curStatType_ = index;
    showCaptions(typeMenu_->actions().at(index - 1)->text());
    QAction* graphButton = button(kGraphButton);
    // When the new type has no graph, an open graph window is closed and its place is not
    // recorded.
    if (!plotsAGraph(index) && graphButton->isChecked()) closeGraphWindow(false);
    graphButton->setEnabled(plotsAGraph(index));
    frameStatsRange_->setEnabled(usesTheRange(index));
}

void StatTab::tbarStats_ButtonClick(int position) {
    // A toolbar click takes no focus: a value still being typed is applied first.
    updStatStart_->commitBuddyText();
    updStatEnd_->commitBuddyText();
    const int start = updStatStart_->Value(), end = updStatEnd_->Value();
    // Nothing to compute on an empty database (its range is 1 to 0).
    const bool rangeExists = start >= 1 && start <= end && end <= drawDB().Count();
    // The engine takes both the type and the complementary flag as 16-bit values.
    const auto type = static_cast<std::int16_t>(curStatType_);
    const auto compl_ = static_cast<std::int16_t>(withCompl_);
    switch (position) {
    case 1: {
        if (!rangeExists) return;
        // If the computation fails while an earlier run still exists, shownRun_ keeps that run and
        // the list is rebuilt from it.
        if (modStats::computeStat(type, compl_, start, end, mainSelector_)) shownRun_ = modStats::lastRun();
        else if (!modStats::lastRun()) shownRun_.reset();  // the choice of numbers was cancelled
        // The list is always rebuilt, so with no run it ends up with no rows and no columns.
        frmShowStatResult(lvwStatsResult_, lblStatsStatus_, shownRun_);
        QAction* graphButton = button(kGraphButton);
        // The graph is redrawn only when its button is down and the current type can be plotted.
        if (graphButton->isChecked() && graphButton->isEnabled()) {
            openGraphWindow();
            frmShowStatGraph();
        }
        break;
    }
    case kGraphButton:
        if (button(kGraphButton)->isChecked()) {
            openGraphWindow();
            frmShowStatGraph();
        } else {
            closeGraphWindow(true);
        }
        break;
    case kComplButton:
        // This only changes the captions and the flag used by the next computation or export. The
        // list keeps the run it already shows.
        withCompl_ = button(kComplButton)->isChecked() ? 1 : 0;
        showCaptions(typeLabel(curStatType_));
        break;
    case 4:
        // The export uses the current type, flag and range, not the run the list shows.
        if (rangeExists) modStats::exportStatFile(type, compl_, start, end, mainSelector_);
        break;
    case 5:
        // The printout describes a computation: without one there is nothing to print,
        // and the user is told how to get one.
        if (!modStats::lastRun())
            messages().messageBox("Aucune statistique à imprimer\u00A0: calculez d'abord la statistique choisie avec le "
                                  "bouton \"Type\".",
                                  curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
        else
            modStats::printStat();
        break;
    case 6:
        // After clearing the grid, the selection count is rewritten directly.
        grdStatNbrSelector_->call(grid::Clear);
        frmShowSelectedCount();
        break;
    default: break;
    }
}

// The window is created only once while it lives. After it is deleted the QPointer is null, and
// the next opening creates a new one.
void StatTab::openGraphWindow() {
    if (!graphWindow_) {
        graphWindow_ = new frmGraph;
        // Closed through its title bar: the button goes up, and the window's place is
        // kept for the next opening.
        connect(graphWindow_, &frmGraph::closedByUser, this, [this] {
            // The rectangle is read before the window goes away, so the next opening reuses it.
            graphWindowRect() = graphWindow_->rectTwips();
            button(kGraphButton)->setChecked(false);
        });
    }
    graphWindow_->show();
}

void StatTab::closeGraphWindow(bool keepRect) {
    if (!graphWindow_) return;
    // Callers pass false when a change of type closes the window, so only the user's explicit
    // closes record its place.
    if (keepRect) graphWindowRect() = graphWindow_->rectTwips();
    delete graphWindow_.data();
}

// The series of the computation the result tables hold, handed to the graph.
void StatTab::frmShowStatGraph() {
    if (!graphWindow_) return;
    host::ControlHandle* graph = graphWindow_->graph();
    // The graph is cleared first, so the early returns below leave it empty rather than stale.
    graph->call(graphIds::Clear);
    const auto& run = modStats::lastRun();
    if (lvwStatsResult_->topLevelItemCount() == 0 || !run) return;
    const modStats::StatTables& t = modStats::tables();
    std::int32_t n = 0;
    const std::int32_t* values = nullptr;
    const int type = run->typeCode;
    // Types 1 to 5 and 7 to 10 give one value for each number 1 to 49. The arrays are 1-based, so
    // reading starts at index 1.
    if ((type >= 1 && type <= 5) || (type >= 7 && type <= 10)) {
        n = 49;
        values = &t.statResult[1];
    } else if (type == 6) {
        // Type 6 plots nStatResult values, capped at the table size.
        n = std::min(t.nStatResult, modStats::kStatResultSize);
        values = &t.statResult[1];
    } else if (type >= 13 && type <= 16) {
        // Types 13 to 16 plot the absence periods. The count is capped at the vector's size minus
        // 1 because index 0 is unused. Every other type leaves n at 0.
        n = std::min<std::int32_t>(t.nAbsPeriods, static_cast<std::int32_t>(t.absPeriods.size()) - 1);
        values = t.absPeriods.data() + 1;
    }
    // A series needs at least two points to be plotted.
    if (n <= 1) return;
    std::vector<Variant> x, y;
    x.reserve(static_cast<std::size_t>(n));
    y.reserve(static_cast<std::size_t>(n));
    // The x values are 1 to n. For example, with n = 49, x runs from 1 to 49 against
    // statResult[1..49].
    for (std::int32_t i = 0; i < n; ++i) {
        x.push_back(Variant::lng(i + 1));
        y.push_back(Variant::lng(values[i]));
    }
    graph->call(graphIds::SetData, {Variant::array(std::move(x)), Variant::array(std::move(y))});
}

void StatTab::lvwStatsResult_Click() {
    // The grid's current numbers are kept, and each selected row adds the numbers it names that
    // are not already present. Deselecting a row removes nothing from the grid.
    const std::vector<std::int16_t> selected = gridSelection(*grdStatNbrSelector_);
    std::vector<int> numbers(selected.begin(), selected.end());
    grdStatNbrSelector_->call(grid::Clear);
    // Rows are read according to the type of the run they came from, or type 0 when no run is
    // shown.
    const int type = shownRun_ ? shownRun_->typeCode : 0;
    for (int r = 0; r < lvwStatsResult_->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = lvwStatsResult_->topLevelItem(r);
        if (!row->isSelected()) continue;
        QStringList cells;
        for (int c = 0; c < row->columnCount(); ++c) cells << row->text(c);
        for (int x : rowNumbers(type, cells))
            if (std::find(numbers.begin(), numbers.end(), x) == numbers.end()) numbers.push_back(x);
    }
    // The grid is cleared and then the merged list is selected again, old numbers first.
    for (int x : numbers) grdStatNbrSelector_->call(grid::SelectNumber, {Variant::integer(static_cast<std::int16_t>(x))});
    frmShowSelectedCount();
}

QString StatTab::selectedCountText() const {
    const int n = static_cast<int>(grdStatNbrSelector_->call(grid::ListCount).asNumber());
    // The plural is used only above 1, so 0 and 1 take the singular.
    return plainNumber(n) + (n > 1 ? " numéros sélectionés" : " numéro sélectioné");
}

void StatTab::frmShowSelectedCount() {
    // This does nothing while no handler is set.
    if (onSelectionChanged) onSelectionChanged();
}

}  // namespace qv::ui
