// The games tab's own controls (current game, sub-tab strip, "Vérifications",
// "Performances", "Rapports"), their one-time layout and the sub-tab switch.
#include "ui/tabs/GameTab.h"

#include "core/draws/dbCombs.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/ValueLabel.h"
#include "ui/shell/twips.h"
#include "ui/tabs/GameTabInternal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

// The rank rows' height, in twips.
constexpr double kRankRowHeight = 315;

// Rank captions, index i for rank row i; titleWidthWithin also measures them all.
constexpr const char* kRankTitles[GameTab::kRanks] = {
    "1 numéro",  "1 numéro + complémentaire",  "2 numéros", "2 numéros + complémentaire",
    "3 numéros", "3 numéros + complémentaire", "4 numéros", "4 numéros + complémentaire",
    "5 numéros", "5 numéros + complémentaire", "6 numéros",
};

// The print menu's entries; the hook gets 1 to 3 in this order.
constexpr const char* kPrintEntries[] = {
    "Imprimer la liste des combinaisons",
    "Imprimer les grilles de la française des jeux",
    "Imprimer les grilles à partir d'un canevas",
};

// Example: ("lblVerComb", 3) gives "lblVerComb3".
QString indexed(const char* name, int i) { return QString("%1%2").arg(name).arg(i); }

// The width of the rank titles that lets a row of `rowWidth` fit in `room`: their own
// width, less what the row exceeds the room by, but never less than the longest title
// needs with a blank's room after it.
int titleWidthWithin(const QLabel* title, int rowWidth, int room) {
    // Example: a 161 pixel title in a 540 pixel row with 500 pixels of room has an excess of 40,
    // giving 121 pixels, unless the longest caption plus a blank needs more, say 140, which is
    // then kept.
    const int excess = rowWidth - room;
    if (excess <= 0) return title->width();
    int needs = 0;
    for (const char* caption : kRankTitles)
        needs = std::max(needs, widthForText(title, QString::fromUtf8(caption) + ' '));
    return std::max(needs, title->width() - excess);
}

}  // namespace

// The steps depend on their order: the controls are created before connectResults wires them, and
// layoutGameTab runs before layoutDesignTabs, which uses the widths and the "Jeux" frame geometry
// it sets. scan_ is allocated here, so it is never null.
GameTab::GameTab(QWidget* frame) : QWidget(frame), scan_(std::make_unique<ScanResults>()) {
    setObjectName("GameTab");
    setGeometry(frame->rect());
    createGameControls();
    createDesignControls();
    connectResults();
    layoutGameTab();
    layoutDesignTabs();
}

GameTab::~GameTab() = default;

// Tabs are added in list order, and tab i gets the i-th tooltip.
QTabBar* makeTabStrip(QWidget* parent, const char* name, std::initializer_list<TabSpec> tabs) {
    auto* strip = new QTabBar(parent);
    strip->setObjectName(name);
    for (const TabSpec& t : tabs) {
        const int i = strip->addTab(QString::fromUtf8(t.caption));
        strip->setTabToolTip(i, QString::fromUtf8(t.tooltip));
    }
    return strip;
}

// The widget keeps the same local position in its new parent; a widget already in the frame is
// left untouched.
void moveInto(QWidget* w, QWidget* frame) {
    if (w->parentWidget() == frame) return;
    const QPoint at = w->pos();
    w->setParent(frame);
    w->move(at);
    w->show();
}

// Design sizes are in twips and converted to pixels by tw.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int widthTwips, int heightTwips) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label->resize(tw(widthTwips), tw(heightTwips));
    return label;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int widthTwips) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->resize(tw(widthTwips), tw(315));
    return box;
}

// Creates the tab's own controls, sized but not placed. The current game's toolbar, list and check
// box, the strip and its body are children of the tab; each sub-tab's controls are children of its
// frame. The rank titles, counts and prices start in "Vérifications", and TabGame_Click moves
// them.
void GameTab::createGameControls() {
    tbarGame_ = makeToolbar(this, "tbarGame",
                            {{"Charger", "Charger un jeu existant", "import"},
                             {"Effacer", "Effacer toutes les combinaisons du jeu en cours", "modify"},
                             {"Supprimer", "Supprimer la combinaison sélectionner", "delete"},
                             {"Eliminer", "Utiliser les éliminateur pour éliminer des combinaisons", "elimin"},
                             {"Sauver", "Sauvegarder le jeu", "file"},
                             {"Imprimer", "Imprimer le jeu courant", "print"}},
                            [this](int position) {
                                if (onGameButton) onGameButton(position);
                            });
    printMenu_ = new QMenu(this);
    printMenu_->setObjectName("tbarGame_6_menu");
    // Only the sixth toolbar action, "Imprimer", becomes a split button carrying the print menu,
    // whose entries are added in layoutGameTab; if the action's widget is not a QToolButton, the
    // menu is not attached.
    if (auto* print = qobject_cast<QToolButton*>(tbarGame_->widgetForAction(tbarGame_->actions().at(5)))) {
        print->setPopupMode(QToolButton::MenuButtonPopup);
        print->setMenu(printMenu_);
    }
    // The toolbar is resized after the popup mode is set, since the split button is wider.
    tbarGame_->adjustSize();

    lvwGame_ = new GridListView(this);
    lvwGame_->setObjectName("lvwGame");

    chkUpdateList_ = new QCheckBox("Mise à jour de la liste", this);
    chkUpdateList_->setObjectName("chkUpdateList");
    chkUpdateList_->setGeometry(tw(120), 0, tw(1815), tw(255));
    connect(chkUpdateList_, &QCheckBox::clicked, this, [this] {
        if (onUpdateListClick) onUpdateListClick();
    });

    // The body is created before the strip and the frames, so they are stacked above it.
    TabGameBody_ = new QFrame(this);
    TabGameBody_->setObjectName("TabGameBody");
    TabGameBody_->setFrameShape(QFrame::StyledPanel);
    TabGame_ = makeTabStrip(
        this, "TabGame",
        {{"Vérifications", "Permet de vérifier les gains du jeu courant "},
         {"Performances", "Permet d'évaluer les performances du jeu à partir de simulations de tirages"},
         {"Rapports", "Permet de définir les sommes gagnées pour chaque rang"},
         {"Jeux", "Définition de jeux à partir de méthodes prédéfinies"}});
    for (int i = 0; i < kGameTabs; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(indexed("frameGameTab", i));
        frameGameTab_[static_cast<std::size_t>(i)] = frame;
    }

    // "Vérifications"
    QFrame* verif = frameGameTab_[kVerif];
    lblVerifCombTitle_ = makeLabel(verif, "lblVerifCombTitle", "Tirage", 795, 315);
    txtVerifComb_ = makeBox(verif, "txtVerifComb", 855);
    updVerifComb_ = new UpDown(verif);
    updVerifComb_->setObjectName("updVerifComb");
    updVerifComb_->resize(tw(240), tw(315));
    lblVerifComb_ = makeValueLabel(verif, "lblVerifComb");
    lblVerifComb_->resize(lblVerifComb_->width(), tw(315));
    // Number labels are 480 twips apart from 600 twips: i = 5 sits at 3000, and the complementary
    // number follows at 3720.
    for (int i = 0; i < 6; ++i) {
        QLabel* number = makeValueLabel(verif, indexed("lblNumDB", i).toUtf8().constData());
        number->setGeometry(tw(600 + 480 * i), 0, tw(435), tw(255));
        lblNumDB_[static_cast<std::size_t>(i)] = number;
    }
    lblCompDB_ = makeValueLabel(verif, "lblCompDB", kValueLightGreen);
    lblCompDB_->setGeometry(tw(3720), 0, tw(435), tw(255));
    lblVerWinTot_ = makeValueLabel(verif, "lblVerWinTot", kValueGreen);
    lblVerWinTot_->resize(lblVerWinTot_->width(), tw(315));
    // Each rank gets a title, a count and a price; count and price are widened for their longest
    // text, and titles stay blank until layoutGameTab has fixed their width.
    for (int i = 0; i < kRanks; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* title = makeLabel(verif, indexed("lblVerWinTitle", i), QString(), 2415, kRankRowHeight);
        title->setFrameStyle(QFrame::Panel | QFrame::Raised);
        lblVerWinTitle_[k] = title;
        lblVerComb_[k] = makeValueLabel(verif, indexed("lblVerComb", i).toUtf8().constData());
        lblVerComb_[k]->resize(tw(1005), tw(315));
        widenForValue(lblVerComb_[k], widestCountText());
        lblVerPrice_[k] = makeValueLabel(verif, indexed("lblVerPrice", i).toUtf8().constData());
        lblVerPrice_[k]->resize(tw(975), tw(315));
        widenForValue(lblVerPrice_[k], widestAmountText());
    }

    // "Performances"
    QFrame* perfo = frameGameTab_[kPerfo];
    tbarPerfo_ = makeToolbar(perfo, "tbarPerfo",
                             {{"Balayage", "Effectue un balayage de toutes le combinaisons de la base de données", "OK"},
                              {"Aléatoire",
                               "Evalue la performance du jeu d'après un tirage aléatoire de N combinaisons", "random"}},
                             [this](int position) { tbarPerfo_ButtonClick(position); });
    // One date button per rank on "Performances"; layoutGameTab places it at the end of the rank
    // row.
    for (int i = 0; i < kRanks; ++i) {
        auto* button = new QPushButton(perfo);
        button->setObjectName(indexed("cmdPerfDate", i));
        button->setToolTip("Affiche les dates des tirages gagnants du rang sélectionné");
        button->resize(tw(375), tw(315));
        cmdPerfDate_[static_cast<std::size_t>(i)] = button;
    }
    pgrScanDB_ = new QProgressBar(perfo);
    pgrScanDB_->setObjectName("pgrScanDB");
    pgrScanDB_->setTextVisible(false);
    pgrScanDB_->setRange(0, 100);
    pgrScanDB_->setValue(0);
    pgrScanDB_->resize(pgrScanDB_->width(), tw(255));

    // "Rapports"
    QFrame* rapp = frameGameTab_[kRapp];
    tbarRapp_ = makeToolbar(rapp, "tbarRapp",
                            {{"Charger", "Charger un fichier de données de rapports", "import"},
                             {"Sauver", "Sauvegarder un fichier de données de rapport", "export"},
                             {"Défaut", "Faire du jeu de rapport de gain courant, le jeu de rapport de gain par défaut", "edit"}},
                            [this](int position) { tbarRapp_ButtonClick(position); });
    // The payout boxes are widened for the longest amount; layoutGameTab places them in the count
    // column of the rank rows.
    for (int i = 0; i < kRanks; ++i) {
        txtRapPrice_[static_cast<std::size_t>(i)] = makeBox(rapp, indexed("txtRapPrice", i), 975);
        widenForText(txtRapPrice_[static_cast<std::size_t>(i)], widestAmountText());
    }
}

// Runs once from the constructor; it also computes w3_ and w4_ for layoutDesignTabs and reads the
// draw count for the verification up-down.
void GameTab::layoutGameTab() {
    // 1. The widths of " 000 " and " 0000 " in the window's font.
    const QFontMetrics metrics(font());
    w3_ = metrics.horizontalAdvance(" 000 ");
    w4_ = metrics.horizontalAdvance(" 0000 ");
    const int frameWidth = width(), frameHeight = height();

    // 2 to 6: the current game's list under its toolbar, the sub-tab strip to its right.
    const int columns = lvwGame_->setColumnWidthsWithin(w4_, w3_, 6 * w3_ + w4_);
    tbarGame_->move(tw(10), 0);
    const int listTop = tbarGame_->y() + tbarGame_->height() + tw(10);
    // The list's height leaves room under it for the check box and 20 twips.
    lvwGame_->setGeometry(tw(10), listTop, columns + tw(300),
                          frameHeight - listTop - chkUpdateList_->height() - tw(20));
    // Only the left edge and top of this rectangle are used: 60 twips right of the list, level
    // with the list's top.
    const QRect strip(lvwGame_->x() + lvwGame_->width() + tw(60), listTop, 0, 0);
    const int stripWidth = frameWidth - strip.left() - tw(10);
    const int stripHeight = frameHeight - strip.top() - tw(10);
    TabGame_->setGeometry(strip.left(), strip.top(), stripWidth, TabGame_->sizeHint().height());
    // As in the design strip, the body overlaps the tabs by one pixel.
    TabGameBody_->setGeometry(strip.left(), strip.top() + TabGame_->height() - 1, stripWidth,
                              stripHeight - TabGame_->height() + 1);
    chkUpdateList_->move(chkUpdateList_->x(), lvwGame_->y() + lvwGame_->height() + tw(10));
    // setChecked does not emit clicked, so onUpdateListClick is not run by this start state.
    chkUpdateList_->setChecked(true);

    // 7 to 9: the sub-tab toolbars, the four frames in one box, the first one shown.
    tbarPerfo_->move(tw(10), 0);
    tbarRapp_->move(tw(10), 0);
    // The frames take one box 50 twips inside the body on each side and 400 twips under the
    // strip's top, and all are hidden but the current one.
    const QRect box(strip.left() + tw(50), strip.top() + tw(400), stripWidth - tw(100), stripHeight - tw(500));
    for (QFrame* frame : frameGameTab_) {
        frame->setGeometry(box);
        frame->setFrameShape(QFrame::NoFrame);
        frame->hide();
    }
    curGameTab_ = TabGame_->currentIndex();
    frameGameTab_[static_cast<std::size_t>(curGameTab_)]->show();
    // Connected after the first frame is shown, so the setup does not run TabGame_Click.
    connect(TabGame_, &QTabBar::currentChanged, this, &GameTab::TabGame_Click);

    // 10. The print menu of the current game's toolbar.
    for (int e = 0; e < 3; ++e) {
        QAction* entry = printMenu_->addAction(QString::fromUtf8(kPrintEntries[e]));
        // The entries are named tbarGame_6_1 to tbarGame_6_3, matching the value the hook gets.
        entry->setObjectName(QString("tbarGame_6_%1").arg(e + 1));
        connect(entry, &QAction::triggered, this, [this, e] {
            if (onGamePrintMenu) onGamePrintMenu(e + 1);
        });
    }

    // 11. The draw up-down: 1 to the number of draws, on the latest one.
    const int count = drawDB().Count();
    updVerifComb_->setBuddy(txtVerifComb_);
    updVerifComb_->setMin(1);
    updVerifComb_->setMax(count);
    updVerifComb_->setValue(count);

    // 12 and 13: the header row, four controls side by side, then the draw's numbers.
    lblVerifCombTitle_->move(0, 0);
    txtVerifComb_->move(lblVerifCombTitle_->x() + lblVerifCombTitle_->width(), 0);
    updVerifComb_->move(txtVerifComb_->x() + txtVerifComb_->width(), 0);
    // The draw description fills the row from the up-down's right edge to the box's right edge.
    const int descLeft = updVerifComb_->x() + updVerifComb_->width();
    lblVerifComb_->setGeometry(descLeft, 0, box.width() - descLeft, lblVerifComb_->height());
    const int numbersTop = lblVerifComb_->y() + lblVerifComb_->height() + tw(150);
    // The number labels keep the x set in createGameControls and only take the new top.
    for (QLabel* number : lblNumDB_) number->move(number->x(), numbersTop);
    lblCompDB_->move(lblCompDB_->x(), numbersTop);

    // 14. The rank rows, one under the other. The counts and amounts are wide enough
    // for their longest values; where that would bring the date buttons nearer the
    // frame's right edge than the titles are to its left one, the titles give up the
    // room their captions leave.
    const int rowWidth = lblVerWinTitle_[0]->width() + lblVerComb_[0]->width() + tw(60) + lblVerPrice_[0]->width() +
                         tw(40) + cmdPerfDate_[0]->width();
    // The room is the box width less a 50 twip margin on each side, the same margin the titles
    // keep on the left.
    const int titleWidth = titleWidthWithin(lblVerWinTitle_[0], rowWidth, box.width() - 2 * tw(50));
    for (QLabel* title : lblVerWinTitle_) title->resize(titleWidth, title->height());
    // Each row's edges are its design places scaled, so that rows rounded up do not
    // add up past the frame's bottom at a factor below 1.
    const int designRow = static_cast<int>(std::lround(kRankRowHeight / kMainWindowTwipsPerPixel));
    const int firstRow = lblNumDB_[0]->y() + lblNumDB_[0]->height() + tw(150);
    for (int i = 0; i < kRanks; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Each row runs from the scaled top of its design place to the scaled top of the next, so
        // rows meet with no gap or overlap and together take exactly scaledPixels(kRanks *
        // designRow).
        const int top = firstRow + picture::scaledPixels(i * designRow);
        const int rowHeight = firstRow + picture::scaledPixels((i + 1) * designRow) - top;
        QLabel* title = lblVerWinTitle_[k];
        title->setGeometry(tw(50), top, title->width(), rowHeight);
        const int countLeft = title->x() + title->width();
        lblVerComb_[k]->setGeometry(countLeft, top, lblVerComb_[k]->width(), rowHeight);
        const int priceLeft = countLeft + lblVerComb_[k]->width() + tw(60);
        lblVerPrice_[k]->setGeometry(priceLeft, top, lblVerPrice_[k]->width(), rowHeight);
        // The payout box takes the count's place in the same row, but in the "Rapports" frame.
        txtRapPrice_[k]->setGeometry(countLeft, top, txtRapPrice_[k]->width(), rowHeight);
        txtRapPrice_[k]->clear();
        // The date button follows the price 40 twips to its right.
        cmdPerfDate_[k]->setGeometry(priceLeft + lblVerPrice_[k]->width() + tw(40), top, cmdPerfDate_[k]->width(),
                                     rowHeight);
    }

    // 15 to 17: the total under the last row, the titles, the scan bar at the bottom.
    // The design leaves the total a pixel above the frame's bottom; a factor below 1
    // may round that pixel away, and the total then gives up a pixel of its height.
    QLabel* last = lblVerWinTitle_[kRanks - 1];
    // The total goes 100 twips under the last row and spans the count and price columns; its
    // height is cut to what remains above the box's bottom.
    const int totalTop = last->y() + last->height() + tw(100);
    lblVerWinTot_->setGeometry(lblVerComb_[0]->x(), totalTop,
                               lblVerPrice_[0]->width() + lblVerComb_[0]->width() + tw(60),
                               std::min(lblVerWinTot_->height(), box.height() - totalTop));
    // The captions are set only now, after titleWidthWithin has measured them and the titles have
    // their final width.
    for (int i = 0; i < kRanks; ++i) lblVerWinTitle_[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(kRankTitles[i]));
    // The scan bar fills the bottom of the box with 10 twips on each side.
    pgrScanDB_->setGeometry(tw(10), box.height() - pgrScanDB_->height(), box.width() - tw(20), pgrScanDB_->height());
}

// The rank labels belong to one frame at a time: "Vérifications" and "Performances" take titles,
// counts and prices, "Rapports" only the titles, and "Jeux" leaves them where they are. The payout
// boxes are committed on every switch.
void GameTab::TabGame_Click() {
    const int next = TabGame_->currentIndex();
    if (next < 0 || next == curGameTab_) return;
    frameGameTab_[static_cast<std::size_t>(next)]->show();
    frameGameTab_[static_cast<std::size_t>(curGameTab_)]->hide();
    curGameTab_ = next;

    // The payout boxes go into the table first, so that a verification shown by this
    // switch already prices with what the user typed on "Rapports".
    commitPayoutBoxes();

    QFrame* frame = frameGameTab_[static_cast<std::size_t>(next)];
    switch (next) {
    case kVerif:
    case kPerfo:
        for (int i = 0; i < kRanks; ++i) {
            const auto k = static_cast<std::size_t>(i);
            moveInto(lblVerWinTitle_[k], frame);
            moveInto(lblVerComb_[k], frame);
            moveInto(lblVerPrice_[k], frame);
        }
        // "Performances" shows empty rows until a run, while "Vérifications" recomputes the shown
        // draw at once.
        if (next == kPerfo) clearResultRows();
        else updVerifComb_Change();
        break;
    case kRapp:
        // On "Rapports" the counts and prices stay in their hidden frame, and the payout boxes
        // stand in their column.
        for (QLabel* title : lblVerWinTitle_) moveInto(title, frame);
        break;
    default: break;
    }
}

}  // namespace qv::ui
