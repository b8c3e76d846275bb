// The "Jeux" sub-tab: the six game-design sub-tabs, their one-time layout, the design
// sub-tab switch that moves the shared controls into the frame shown, and the three
// counters of "Créer".
#include "ui/tabs/GameTab.h"

#include "games/game.h"
#include "games/modGame.h"
#include "numbergrid/GridIds.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/ValueLabel.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"
#include "ui/tabs/GameTabInternal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>

namespace qv::ui {
namespace {

// Captions of the three chkSelect boxes on "Sélecteurs", in index order: chkSelect0 gets the
// first, chkSelect2 the last.
constexpr const char* kSelectCaptions[] = {
    "sélectionnés lors de l'analyse statistique",
    "des triplets non sortis",
    "issus des pronostiques",
};

// Only the design size (240 by 315 twips) and the name are set here; the buddy box, range and
// start value are set in layoutDesignTabs.
UpDown* makeCounter(QWidget* parent, const char* name) {
    auto* upDown = new UpDown(parent);
    upDown->setObjectName(name);
    upDown->resize(tw(240), tw(315));
    return upDown;
}

// The y just under a widget in its parent's coordinates, used to stack controls one under another.
int bottom(const QWidget* w) { return w->y() + w->height(); }

}  // namespace

// Creates the design strip, its body, the six frames and their controls as children of the "Jeux"
// frame, so frameGameTab_ must already be filled by createGameControls. Only sizes are set here;
// positions come in layoutDesignTabs. tbarGameDef, cmbGameType, lvwGameDef and grdGameDef are
// created once in the "Réduits" frame and shared: placeDesignControls reparents them into
// whichever sub-tab is shown.
void GameTab::createDesignControls() {
    QFrame* jeux = frameGameTab_[kJeux];
    tabGameDesignBody_ = new QFrame(jeux);
    tabGameDesignBody_->setObjectName("tabGameDesignBody");
    tabGameDesignBody_->setFrameShape(QFrame::StyledPanel);
    tabGameDesign_ = makeTabStrip(jeux, "tabGameDesign",
                                  {{"Réduits", "Création de grilles à partir de système de jeux réduits"},
                                   {"Pos. fixes", "Création de grilles à partir d'un système à positions fixes"},
                                   {"Manuel", "Création de grilles manuellement"},
                                   {"Aléatoire", "Création de grilles au contenu aléatoire"},
                                   {"Sélecteurs", "Permet de définir une méthode de sélection de numéros pour les jeux"},
                                   {"Créer", "Créer des systèmes de jeux à partir d'algorithles ittératifs"}});
    // Six captions in the width of the "Jeux" frame: tabs of a narrower padding.
    tabGameDesign_->setStyleSheet("QTabBar::tab { padding: 3px 5px; }");
    // The frames are created after the body frame, so as later siblings they are stacked above it
    // and are not hidden behind its panel.
    for (int i = 0; i < kDesignTabs; ++i) {
        auto* frame = new QFrame(jeux);
        frame->setObjectName(QString("frameGameDef%1").arg(i));
        frameGameDef_[static_cast<std::size_t>(i)] = frame;
    }

    QFrame* reduced = frameGameDef_[kReduced];
    tbarGameDef_ = makeToolbar(reduced, "tbarGameDef",
                               {{"Ajouter", "Ajouter le jeu composé au jeu courant", "add"},
                                {"Sélection", "Sélectionner les numéros", "select"},
                                {"Effacer", "Effacer le jeu composé", "modify"},
                                {"Calculer", "Effectue le calcul du jeu sélectionné", "compute"}},
                               [this](int position) {
                                   if (onGameDefButton) onGameDefButton(position);
                               });
    cmbGameType_ = new QComboBox(reduced);
    cmbGameType_->setObjectName("cmbGameType");
    cmbGameType_->resize(cmbGameType_->width(), tw(315));
    lvwGameDef_ = new GridListView(reduced);
    lvwGameDef_->setObjectName("lvwGameDef");
    // The grid is hosted through a ControlHandle made from its prog id; 1455 by 3255 twips is its
    // design size, which layoutDesignTabs may shrink to the list's height.
    grdGameDef_ = host::ControlHandle::create(dresmulet::kGridProgId, reduced);
    grdGameDef_->widget()->setObjectName("grdGameDef");
    grdGameDef_->setGeometry(QRect(0, 0, tw(1455), tw(3255)));

    QFrame* random = frameGameDef_[kRandom];
    lblNrandomGrid_ = makeLabel(random, "lblNrandomGrid", "Nombre de grilles", 1335, 315);
    txtNrandomGrid_ = makeBox(random, "txtNrandomGrid", 615);

    QFrame* selectors = frameGameDef_[kSelectors];
    lblSelect_ = makeLabel(selectors, "lblSelect", "Sélectionner les numéros", 3495, 255);
    for (int i = 0; i < 3; ++i) {
        auto* check = new QCheckBox(QString::fromUtf8(kSelectCaptions[i]), selectors);
        check->setObjectName(QString("chkSelect%1").arg(i));
        check->resize(tw(3495), tw(315));
        chkSelect_[static_cast<std::size_t>(i)] = check;
    }

    QFrame* create = frameGameDef_[kCreate];
    tbarCreateGame_ =
        makeToolbar(create, "tbarCreateGame",
                    {{"Ajouter", "Ajoute le jeu défini à la liste des jeux réduits ou à positions fixes", "add"},
                     {"Liste", "Gère la liste des jeux créés", "edit"},
                     {"Calculer", "Calculer le jeu", "compute"}},
                    [this](int position) {
                        if (onCreateGameButton) onCreateGameButton(position);
                    });
    // The three "Créer" titles go through widenColumnOfTitles together, and their boxes are placed
    // from each label's right edge, so the boxes line up in one column.
    lblNFixedNbr_ = makeLabel(create, "lblNFixedNbr", "Numéros fixes", 1335, 255);
    lblChoosenNbr_ = makeLabel(create, "lblChoosenNbr", "Numéros choisis", 1335, 255);
    lblWinNbr_ = makeLabel(create, "lblWinNbr", "Numéros gagnants", 1335, 255);
    widenColumnOfTitles({lblNFixedNbr_, lblChoosenNbr_, lblWinNbr_});
    txtNFixedNbr_ = makeBox(create, "txtNFixedNbr", 400);
    txtChoosenNbr_ = makeBox(create, "txtChoosenNbr", 400);
    txtWinNbr_ = makeBox(create, "txtWinNbr", 400);
    // Ranges, buddies and start values are set in layoutDesignTabs, after the boxes are placed.
    updnNFixed_ = makeCounter(create, "updnNFixed");
    updnNChoosen_ = makeCounter(create, "updnNChoosen");
    updnNWin_ = makeCounter(create, "updnNWin");
    lblnGameDefComb_ = makeValueLabel(create, "lblnGameDefComb");
    lblCost_ = makeValueLabel(create, "lblCost");
}

// Runs once from the constructor, after layoutGameTab, because it reads the "Jeux" frame's
// geometry and the w3_ and w4_ widths that layoutGameTab sets.
void GameTab::layoutDesignTabs() {
    // 1 and 2: the strip fills the "Jeux" frame; the six frames share one box below it.
    const QRect jeux = frameGameTab_[kJeux]->rect();
    // The body starts one pixel above the strip's bottom, so its border meets the tabs' lower edge
    // with no gap.
    tabGameDesign_->setGeometry(0, 0, jeux.width(), tabGameDesign_->sizeHint().height());
    tabGameDesignBody_->setGeometry(0, tabGameDesign_->height() - 1, jeux.width(),
                                    jeux.height() - tabGameDesign_->height() + 1);
    const int frameTop = tw(600);
    // One box for all six frames: 600 twips down from the strip's top, 20 twips in on the left, 40
    // on the right and 30 above the bottom.
    const QRect box(tw(20), frameTop, jeux.width() - tw(60), jeux.height() - frameTop - tw(30));
    for (QFrame* frame : frameGameDef_) {
        frame->setGeometry(box);
        frame->setFrameShape(QFrame::NoFrame);
        frame->hide();
    }
    // 3 and 4: the first sub-tab shown, with its systems in the combo box.
    curGameDesignTab_ = tabGameDesign_->currentIndex();
    // With tabs added the strip's index is that of the first tab, so normally "Réduits" is shown
    // and its systems fill the combo box.
    frameGameDef_[static_cast<std::size_t>(curGameDesignTab_)]->show();
    if (curGameDesignTab_ == kReduced) frmListReducedGames();
    else if (curGameDesignTab_ == kFixed) frmListFixedGames();
    // The switch is connected only after the first frame is shown, so the setup does not run
    // tabGameDesign_Click.
    connect(tabGameDesign_, &QTabBar::currentChanged, this, &GameTab::tabGameDesign_Click);

    // 5 to 9: toolbar, combo box and list down the left, the grid centred to the right.
    const int columns = lvwGameDef_->setColumnWidthsWithin(w4_, w3_, 6 * w3_ + w4_);
    tbarGameDef_->move(tw(10), 0);
    // Both toolbars sit at the same place, each in its own frame, so "Créer" puts its list where
    // the other sub-tabs do.
    tbarCreateGame_->move(tw(10), 0);
    cmbGameType_->setGeometry(tw(10), bottom(tbarGameDef_) + tw(30), box.width() - tw(10), cmbGameType_->height());
    const int listTop = bottom(cmbGameType_) + tw(30);
    // The list runs from under the combo box down to the box's bottom.
    lvwGameDef_->setGeometry(tw(10), listTop, columns + tw(300), box.height() - listTop);
    // The grid is centred in the room between the list's right edge and the box's right edge.
    const int right = lvwGameDef_->x() + lvwGameDef_->width();
    // The desktop's larger toolbars leave the list less height than the grid's design
    // height: the grid then shrinks to the list's height, keeping its proportions.
    QSize grid = grdGameDef_->widget()->size();
    // Example: a 100 by 224 pixel grid beside a 180 pixel list becomes 100*180/224 = 80 (integer
    // division) by 180.
    if (grid.height() > lvwGameDef_->height())
        grid = QSize(grid.width() * lvwGameDef_->height() / grid.height(), lvwGameDef_->height());
    grdGameDef_->setGeometry(QRect(right + (box.width() - right - grid.width()) / 2,
                                   lvwGameDef_->y() + (lvwGameDef_->height() - grid.height()) / 2, grid.width(),
                                   grid.height()));

    // 10 and 11: the random grid count; the selection sources.
    lblNrandomGrid_->move(right + tw(60), bottom(tbarGameDef_) + tw(30));
    // The grid-count box follows its label on the same row.
    txtNrandomGrid_->move(lblNrandomGrid_->x() + lblNrandomGrid_->width(), lblNrandomGrid_->y());
    lblSelect_->move(tw(60), tw(60));
    // The check boxes are indented 240 twips and stacked 30 twips apart, the first 120 twips under
    // lblSelect.
    const int first = bottom(lblSelect_) + tw(120), step = chkSelect_[0]->height() + tw(30);
    for (int i = 0; i < 3; ++i) chkSelect_[static_cast<std::size_t>(i)]->move(tw(240), first + i * step);

    // 12 to 17: the counters of "Créer", label, box and up-down on a row each, then
    // the grid count and the cost under them.
    struct Row {
        QLabel* label;
        QLineEdit* box;
        UpDown* upDown;
        // The up-down's range and start value for that row.
        int min, max, start;
    };
    // Fixed numbers 0 to 5 from 0, chosen numbers 7 to 49 from 7, winning numbers 1 to 6 from 1.
    const Row rows[] = {{lblNFixedNbr_, txtNFixedNbr_, updnNFixed_, 0, 5, 0},
                        {lblChoosenNbr_, txtChoosenNbr_, updnNChoosen_, 7, 49, 7},
                        {lblWinNbr_, txtWinNbr_, updnNWin_, 1, 6, 1}};
    // Rows start 120 twips under the "Créer" toolbar, each label 120 twips under the previous one.
    int top = bottom(tbarCreateGame_) + tw(120);
    for (const Row& r : rows) {
        r.label->move(right + tw(30), top);
        top = bottom(r.label) + tw(120);
        r.box->move(r.label->x() + r.label->width(), r.label->y());
    }
    // Each up-down is tied to its box and given its range and start; each start lies within its
    // own range.
    for (const Row& r : rows) {
        r.upDown->setBuddy(r.box);
        r.upDown->setRange(r.min, r.max);
        r.upDown->setValue(r.start);
        r.upDown->setKeepValueOnNonNumber(true);
    }
    // After the buddies are set, every box is set back to 400 twips wide and its up-down is placed
    // 10 twips to its right on the label's row.
    for (const Row& r : rows) {
        r.box->resize(tw(400), r.box->height());
        r.upDown->move(r.box->x() + r.box->width() + tw(10), r.label->y());
    }
    // The grid count spans from the winning-number label's left edge to the winning up-down's
    // right edge, 120 twips under that row.
    lblnGameDefComb_->setGeometry(lblWinNbr_->x(), bottom(lblWinNbr_) + tw(120),
                                  updnNWin_->x() + updnNWin_->width() - lblWinNbr_->x(), tw(315));
    // The cost takes the same left edge and width, 120 twips lower.
    lblCost_->setGeometry(lblnGameDefComb_->x(), bottom(lblnGameDefComb_) + tw(120), lblnGameDefComb_->width(),
                          tw(315));
    // The fixed count is kept below the winning count by the "Créer" commands
    // (SystemCreator), which the main window wires to these counters.
}

// The systems are read 1-based, from 1 to nReducedGames(), in that order; the combo box is not
// cleared here, so placeDesignControls clears it before calling.
void GameTab::frmListReducedGames() {
    for (std::int32_t i = 1; i <= modGame::nReducedGames(); ++i)
        cmbGameType_->addItem(qtext(modGame::reducedGames()(i).label()));
    cmbGameType_->setCurrentIndex(0);
}

// Same as frmListReducedGames, for the fixed-position systems.
void GameTab::frmListFixedGames() {
    for (std::int32_t i = 1; i <= modGame::nFixedGames(); ++i)
        cmbGameType_->addItem(qtext(modGame::fixedGames()(i).label()));
    cmbGameType_->setCurrentIndex(0);
}

// Runs on currentChanged; -1 (a strip with no tab) and the tab already shown are ignored.
void GameTab::tabGameDesign_Click() {
    const int next = tabGameDesign_->currentIndex();
    if (next < 0 || next == curGameDesignTab_) return;
    // The new frame is shown before the old one is hidden; the index is updated before placing the
    // controls, and the hook runs last so it sees them in place.
    frameGameDef_[static_cast<std::size_t>(next)]->show();
    frameGameDef_[static_cast<std::size_t>(curGameDesignTab_)]->hide();
    curGameDesignTab_ = next;
    placeDesignControls(next);
    if (onDesignTabShown) onDesignTabShown(next);
}

// Moves the shared controls into the frame of the sub-tab shown and sets them up for it. Example:
// going from "Réduits" to "Pos. fixes" clears the combo box and leaves only the fixed-position
// systems in it.
void GameTab::placeDesignControls(int tab) {
    QFrame* frame = frameGameDef_[static_cast<std::size_t>(tab)];
    const int frameWidth = frame->width(), frameHeight = frame->height();
    switch (tab) {
    case kReduced:
    case kFixed:
        // Only "Réduits" and "Pos. fixes" take the combo box; on other sub-tabs it stays in
        // whichever of the two frames last held it, hidden with that frame.
        moveInto(cmbGameType_, frame);
        cmbGameType_->clear();
        if (tab == kReduced) frmListReducedGames();
        else frmListFixedGames();
        tbarGameDef_->move(tw(10), 0);
        cmbGameType_->setGeometry(tw(10), bottom(tbarGameDef_) + tw(30), frameWidth - tw(10), cmbGameType_->height());
        lvwGameDef_->move(tw(10), bottom(cmbGameType_) + tw(30));
        break;
    case kManual:
    case kRandom:
        // "Manuel" and "Aléatoire" have no combo box, so the list goes straight under the design
        // toolbar.
        tbarGameDef_->move(tw(10), 0);
        lvwGameDef_->move(tw(10), bottom(tbarGameDef_) + tw(30));
        break;
    // "Créer" has its own toolbar; the design toolbar and the grid are left in their hidden frame.
    case kCreate: lvwGameDef_->move(tw(10), bottom(tbarCreateGame_) + tw(30)); break;
    default: return;  // "Sélecteurs": the shared controls stay, hidden, where they are
    }
    // Positions are set before reparenting because moveInto keeps a widget's position; the list is
    // stretched down to the frame's bottom.
    lvwGameDef_->resize(lvwGameDef_->width(), frameHeight - lvwGameDef_->y());
    if (tab != kCreate) {
        moveInto(tbarGameDef_, frame);
        moveInto(grdGameDef_->widget(), frame);
    }
    // The list moves into every sub-tab except "Sélecteurs", which returns earlier.
    moveInto(lvwGameDef_, frame);
}

}  // namespace qv::ui
