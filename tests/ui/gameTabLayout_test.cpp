// The games tab's layout: names, captions, tooltips and places of its controls, the
// sub-tab switch moving the rank rows, the design sub-tabs and the "Créer" counters.
#include "gameTabFixture.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/shell/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace qv::test {
namespace {

using ui::GameTab;
using ui::tw;

// Adds two helpers that turn a toolbar or a tab strip into one "text|tooltip" string per entry, so
// a whole strip is checked with a single comparison.
class GameTabLayoutTest : public GameTabFixture {
protected:
    // Finds the toolbar by object name in the main window and walks its actions in toolbar order;
    // the "Charger" action with tooltip "Charger un jeu existant" becomes "Charger|Charger un jeu
    // existant".
    QStringList captions(const char* toolbar) const {
        QStringList texts;
        for (QAction* a : window->findChild<QToolBar*>(toolbar)->actions()) texts << a->text() + "|" + a->toolTip();
        return texts;
    }
    // Gives the same "text|tooltip" form as `captions`, one entry per tab from index 0 to count -
    // 1.
    static QStringList tabs(QTabBar* strip) {
        QStringList texts;
        for (int i = 0; i < strip->count(); ++i) texts << strip->tabText(i) + "|" + strip->tabToolTip(i);
        return texts;
    }
};

// Texts are grouped into cases of actual and expected lists, so a wrong caption shows its whole
// group in the failure output.
TEST_F(GameTabLayoutTest, TextsOfEveryToolbarStripAndRow) {
    struct Case {
        QStringList actual;
        QStringList expected;
    };
    // The titles come from a lambda that is called at once, so the list can be const.
    const QStringList titles = [this] {
        QStringList t;
        for (int i = 0; i < GameTab::kRanks; ++i) t << tab->lblVerWinTitle(i)->text();
        return t;
    }();
    // Only the menu texts are compared, because the print menu items carry no tooltips in the
    // expected list.
    QStringList menu;
    for (QAction* a : tab->tbarGamePrintMenu()->actions()) menu << a->text();
    const Case cases[] = {
        {captions("tbarGame"),
         {"Charger|Charger un jeu existant", "Effacer|Effacer toutes les combinaisons du jeu en cours",
          "Supprimer|Supprimer la combinaison sélectionner",
          "Eliminer|Utiliser les éliminateur pour éliminer des combinaisons", "Sauver|Sauvegarder le jeu",
          "Imprimer|Imprimer le jeu courant"}},
        {menu,
         {"Imprimer la liste des combinaisons", "Imprimer les grilles de la française des jeux",
          "Imprimer les grilles à partir d'un canevas"}},
        {tabs(tab->TabGame()),
         {"Vérifications|Permet de vérifier les gains du jeu courant ",
          "Performances|Permet d'évaluer les performances du jeu à partir de simulations de tirages",
          "Rapports|Permet de définir les sommes gagnées pour chaque rang",
          "Jeux|Définition de jeux à partir de méthodes prédéfinies"}},
        {captions("tbarPerfo"),
         {"Balayage|Effectue un balayage de toutes le combinaisons de la base de données",
          "Aléatoire|Evalue la performance du jeu d'après un tirage aléatoire de N combinaisons"}},
        {captions("tbarRapp"),
         {"Charger|Charger un fichier de données de rapports", "Sauver|Sauvegarder un fichier de données de rapport",
          "Défaut|Faire du jeu de rapport de gain courant, le jeu de rapport de gain par défaut"}},
        {titles,
         {"1 numéro", "1 numéro + complémentaire", "2 numéros", "2 numéros + complémentaire", "3 numéros",
          "3 numéros + complémentaire", "4 numéros", "4 numéros + complémentaire", "5 numéros",
          "5 numéros + complémentaire", "6 numéros"}},
        {tabs(tab->tabGameDesign()),
         {"Réduits|Création de grilles à partir de système de jeux réduits",
          "Pos. fixes|Création de grilles à partir d'un système à positions fixes",
          "Manuel|Création de grilles manuellement", "Aléatoire|Création de grilles au contenu aléatoire",
          "Sélecteurs|Permet de définir une méthode de sélection de numéros pour les jeux",
          "Créer|Créer des systèmes de jeux à partir d'algorithles ittératifs"}},
        {captions("tbarGameDef"),
         {"Ajouter|Ajouter le jeu composé au jeu courant", "Sélection|Sélectionner les numéros",
          "Effacer|Effacer le jeu composé", "Calculer|Effectue le calcul du jeu sélectionné"}},
        {captions("tbarCreateGame"),
         {"Ajouter|Ajoute le jeu défini à la liste des jeux réduits ou à positions fixes",
          "Liste|Gère la liste des jeux créés", "Calculer|Calculer le jeu"}},
        {{tab->chkUpdateList()->text(), tab->lblVerifCombTitle()->text(), tab->lblNrandomGrid()->text(),
          tab->lblSelect()->text(), tab->chkSelect(0)->text(), tab->chkSelect(1)->text(), tab->chkSelect(2)->text(),
          tab->lblNFixedNbr()->text(), tab->lblChoosenNbr()->text(), tab->lblWinNbr()->text(),
          tab->cmdPerfDate(10)->toolTip(), tab->cmdPerfDate(0)->text()},
         {"Mise à jour de la liste", "Tirage", "Nombre de grilles", "Sélectionner les numéros",
          "sélectionnés lors de l'analyse statistique", "des triplets non sortis", "issus des pronostiques",
          "Numéros fixes", "Numéros choisis", "Numéros gagnants",
          "Affiche les dates des tirages gagnants du rang sélectionné", ""}},
    };
    // One comparison per case: a single wrong or missing entry fails the whole group and prints
    // both lists.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_TRUE(tab->chkUpdateList()->isChecked());
    // The list of the current game is found by object name; its column 0 header is the grid
    // number.
    EXPECT_EQ(window->findChild<ui::GridListView*>("lvwGame")->model()->headerData(0, Qt::Horizontal).toString(), "N°");
    // Seven columns: the row index and six numbers, as in the composed-game test below.
    EXPECT_EQ(tab->lvwGameDef()->model()->columnCount(), 7);
    // The print button carries the menu.
    auto* print = qobject_cast<QToolButton*>(tab->tbarGame()->widgetForAction(tab->tbarGame()->actions().at(5)));
    EXPECT_EQ(print->menu(), tab->tbarGamePrintMenu());
}

// Positions are written in twips and turned into pixels by `tw`, so the rules hold at any screen
// scale.
TEST_F(GameTabLayoutTest, RankRowsSitWhereTheRulesPutThem) {
    // The header row is 315 high, the numbers start at 465, the first rank row at 870,
    // the count column at 2465, the amounts at 3530, the date buttons at 4545.
    EXPECT_EQ(tab->lblNumDB(0)->y(), tw(315) + tw(150));
    // 465 + 255 + 150 = 870 twips, the first rank row.
    EXPECT_EQ(tab->lblVerWinTitle(0)->y(), tab->lblNumDB(0)->y() + tw(255) + tw(150));
    // The counts are 1005 twips wide and the amounts 975, or as wide as the longest
    // count or amount needs with room; the titles give up what the row then lacks.
    EXPECT_EQ(tab->lblVerComb(0)->x(), tw(50) + tab->lblVerWinTitle(0)->width());
    // The title may shrink below 2415 when wider counts or amounts need the room.
    EXPECT_LE(tab->lblVerWinTitle(0)->width(), tw(2415));
    // A 60-twip gap after the counts: 2465 + 1005 + 60 = 3530 at the smallest widths.
    EXPECT_EQ(tab->lblVerPrice(3)->x(), tab->lblVerComb(3)->x() + tab->lblVerComb(3)->width() + tw(60));
    EXPECT_GE(tab->lblVerComb(3)->width(), tw(1005));
    EXPECT_GE(tab->lblVerPrice(3)->width(), tw(975));
    // A 40-twip gap after the amounts: 3530 + 975 + 40 = 4545.
    EXPECT_EQ(tab->cmdPerfDate(3)->x(), tab->lblVerPrice(3)->x() + tab->lblVerPrice(3)->width() + tw(40));
    // `right()` is x + width - 1, so the date button must end inside frame 1.
    EXPECT_LE(tab->cmdPerfDate(3)->geometry().right(), tab->frameGameTab(1)->width() - 1);
    // On "Rapports" the payout box takes the place of the count label; rank index 7 stands for all
    // rows.
    EXPECT_EQ(tab->txtRapPrice(7)->geometry().topLeft(), tab->lblVerComb(7)->geometry().topLeft());
    // The rows follow each other with no gap, each one row-0 height lower.
    for (int i = 1; i < GameTab::kRanks; ++i)
        EXPECT_EQ(tab->lblVerWinTitle(i)->y(), tab->lblVerWinTitle(i - 1)->y() + tab->lblVerWinTitle(0)->height());
    QLabel* last = tab->lblVerWinTitle(10);
    // The total sits 100 twips below the last rank row, index 10.
    EXPECT_EQ(tab->lblVerWinTot()->y(), last->y() + last->height() + tw(100));
    // The total spans the counts, the 60-twip gap and the amounts.
    EXPECT_EQ(tab->lblVerWinTot()->width(), tab->lblVerComb(0)->width() + tab->lblVerPrice(0)->width() + tw(60));
    // The draw label starts where the up-down ends and reaches the right edge of frame 0.
    EXPECT_EQ(tab->lblVerifComb()->x(), tab->updVerifComb()->x() + tab->updVerifComb()->width());
    EXPECT_EQ(tab->lblVerifComb()->x() + tab->lblVerifComb()->width(), tab->frameGameTab(0)->width());
    // The progress bar ends flush with the bottom of the "Performances" frame.
    EXPECT_EQ(tab->pgrScanDB()->y() + tab->pgrScanDB()->height(), tab->frameGameTab(1)->height());
    EXPECT_EQ(tab->lblCompDB()->palette().color(QPalette::Window), QColor(192, 255, 192));
    EXPECT_EQ(tab->lblVerWinTot()->palette().color(QPalette::Window), QColor(128, 255, 128));
    EXPECT_EQ(tab->lblVerComb(0)->palette().color(QPalette::Window), QColor(255, 255, 192));
}

// Each step names the frame that must host the titles and the frame that must host the counts and
// amounts after a click.
TEST_F(GameTabLayoutTest, RankLabelsFollowTheSubTabAndStayVisible) {
    struct Step {
        int subTab;
        int titlesIn;
        int valuesIn;
    };
    // The order shows that "Rapports" moves only the titles, so the values stay in frame 0 or
    // frame 1, wherever the last step left them. "Jeux" moves nothing, and "Vérifications" and
    // "Performances" move both.
    const Step steps[] = {{2, 2, 0}, {1, 1, 1}, {3, 1, 1}, {2, 2, 1}, {0, 0, 0}};
    for (const Step& s : steps) {
        showSubTab(s.subTab);
        ASSERT_EQ(tab->curGameTab(), s.subTab);
        for (int i = 0; i < GameTab::kRanks; ++i) {
            EXPECT_EQ(tab->lblVerWinTitle(i)->parentWidget(), tab->frameGameTab(s.titlesIn));
            EXPECT_EQ(tab->lblVerComb(i)->parentWidget(), tab->frameGameTab(s.valuesIn));
            EXPECT_EQ(tab->lblVerPrice(i)->parentWidget(), tab->frameGameTab(s.valuesIn));
            // Labels count as visible only when their host frame is shown. The titles hide on
            // "Jeux", and the counts show only on sub-tabs 0 and 1.
            EXPECT_EQ(tab->lblVerWinTitle(i)->isVisible(), s.subTab != 3);
            EXPECT_EQ(tab->lblVerComb(i)->isVisible(), s.subTab <= 1);
        }
        // Only the frame of the current sub-tab is shown.
        for (int f = 0; f < GameTab::kGameTabs; ++f) EXPECT_EQ(tab->frameGameTab(f)->isVisible(), f == s.subTab);
    }
}

TEST_F(GameTabLayoutTest, EachDesignSubTabShowsItsControls) {
    showSubTab(3);
    auto* create = tab->txtWinNbr();
    const std::vector<std::pair<const char*, QWidget*>> controls = {
        {"tbarGameDef", tab->tbarGameDef()},       {"cmbGameType", tab->cmbGameType()},
        {"lvwGameDef", tab->lvwGameDef()},         {"grdGameDef", tab->grdGameDef()->widget()},
        {"lblNrandomGrid", tab->lblNrandomGrid()}, {"txtNrandomGrid", tab->txtNrandomGrid()},
        {"chkSelect0", tab->chkSelect(0)},         {"tbarCreateGame", tab->tbarCreateGame()},
        {"txtWinNbr", create},                     {"lblCost", tab->lblCost()},
    };
    // Visible controls per design sub-tab, in the order of `controls`.
    const char* table[] = {
        "1111000000",  // Réduits
        "1111000000",  // Pos. fixes
        "1011000000",  // Manuel
        "1011110000",  // Aléatoire
        "0000001000",  // Sélecteurs
        "0010000111",  // Créer
    };
    // Every design sub-tab is visited, then 5, 3 and 1 again after others, so visibility must not
    // depend on the first visit.
    for (int t : {1, 2, 3, 4, 5, 0, 5, 3, 1}) {
        clickTab(tab->tabGameDesign(), t);
        ASSERT_EQ(tab->curGameDesignTab(), t);
        for (std::size_t c = 0; c < controls.size(); ++c)
            EXPECT_EQ(controls[c].second->isVisible(), table[t][c] == '1') << "sub-tab " << t << " " << controls[c].first;
        // Sub-tab 4 (Sélecteurs) hides the list, so the bottom-edge rule applies only to the other
        // five.
        if (t != 4) {
            EXPECT_EQ(tab->lvwGameDef()->y() + tab->lvwGameDef()->height(), tab->frameGameDef(t)->height());
        }
    }
    // "Pos. fixes" lists the one fixed-number system, "Réduits" the nine reduced ones.
    EXPECT_EQ(tab->cmbGameType()->count(), modGame::nFixedGames());
    clickTab(tab->tabGameDesign(), 0);
    EXPECT_EQ(tab->cmbGameType()->count(), 9);
    EXPECT_EQ(tab->cmbGameType()->currentIndex(), 0);
    // `reducedGames()` is read from index 1 for the first combo item.
    EXPECT_EQ(tab->cmbGameType()->itemText(0), QString::fromStdString(modGame::reducedGames()(1).label()));
    clickTab(tab->tabGameDesign(), 5);
    // On "Créer" the list starts 30 twips below the create toolbar.
    EXPECT_EQ(tab->lvwGameDef()->y(), tab->tbarCreateGame()->y() + tab->tbarCreateGame()->height() + tw(30));
    EXPECT_GT(tab->lblNFixedNbr()->x(), tab->lvwGameDef()->x() + tab->lvwGameDef()->width());
}

// The composed game is listed only while the design sub-tab equals `composedGameTab()`, here 2
// (Manuel).
TEST_F(GameTabLayoutTest, TheComposedGameShowsOnlyOnItsSubTab) {
    composedGame().Add(gameComb::make({7, 8, 9, 10, 11, 12}, 57));
    modGame::composedGameTab() = 2;
    showSubTab(3);
    clickTab(tab->tabGameDesign(), 2);
    QAbstractItemModel* list = tab->lvwGameDef()->model();
    ASSERT_EQ(list->rowCount(), 1);
    QStringList row;
    for (int c = 0; c < 7; ++c) row << list->index(0, c).data().toString();
    // The row index is written as "1)" and the numbers as two digits.
    EXPECT_EQ(row, (QStringList{"1)", "07", "08", "09", "10", "11", "12"}));
    // Sub-tab 3 is not the composed game's sub-tab, so the same list is empty.
    clickTab(tab->tabGameDesign(), 3);
    EXPECT_EQ(tab->lvwGameDef()->model()->rowCount(), 0);
}

TEST_F(GameTabLayoutTest, CreerCountersClampAndKeepFixedBelowWinning) {
    showSubTab(3);
    clickTab(tab->tabGameDesign(), 5);
    auto values = [this] {
        return QStringList{tab->txtNFixedNbr()->text(), tab->txtChoosenNbr()->text(), tab->txtWinNbr()->text()};
    };
    // The initial values are 0 fixed, 7 chosen and 1 winning.
    EXPECT_EQ(values(), (QStringList{"0", "7", "1"}));
    struct Case {
        QLineEdit* box;
        const char* typed;
        QStringList after;  // fixed, chosen, winning
    };
    // Each row is traced from the state the previous row left. Fixed is raised to 5 and pulls
    // winning to 6. Winning is forced to at least 1 and pushes fixed to 0. Chosen is held within 7
    // to 49. Fixed 4 raises winning to 5. Text that is not a number, or an empty box, keeps the
    // last value.
    const Case cases[] = {
        {tab->txtNFixedNbr(), "9", {"5", "7", "6"}},   // above 5: 5, and six winning numbers
        {tab->txtWinNbr(), "0", {"0", "7", "1"}},      // below 1: 1, and no fixed number
        {tab->txtChoosenNbr(), "60", {"0", "49", "1"}},
        {tab->txtChoosenNbr(), "3", {"0", "7", "1"}},
        {tab->txtWinNbr(), "4", {"0", "7", "4"}},
        {tab->txtNFixedNbr(), "4", {"4", "7", "5"}},
        {tab->txtChoosenNbr(), "abc", {"4", "7", "5"}},  // not a number: the value stays
        {tab->txtWinNbr(), "", {"4", "7", "5"}},
    };
    for (const Case& c : cases) {
        // Leaving the box with Tab is what makes the typed value count.
        type(c.box, c.typed);
        EXPECT_EQ(values(), c.after) << c.typed;
    }
    // The up-down controls follow the boxes.
    EXPECT_EQ(tab->updnNFixed()->Value(), 4);
    EXPECT_EQ(tab->updnNWin()->Value(), 5);
    // Winning goes from 5 to 4, and fixed must stay below it, so fixed drops from 4 to 3.
    QTest::mouseClick(tab->updnNWin()->downButton(), Qt::LeftButton);
    EXPECT_EQ(values(), (QStringList{"3", "7", "4"}));
    EXPECT_EQ(tab->updnNChoosen()->Min(), 7);
    EXPECT_EQ(tab->updnNChoosen()->Max(), 49);
}

// Each callback records which toolbar reported and the 1-based position of the button.
TEST_F(GameTabLayoutTest, ToolbarsOfTheBuildingCommandsReportTheirPositions) {
    std::vector<std::pair<char, int>> pressed;
    tab->onGameButton = [&](int p) { pressed.emplace_back('g', p); };
    tab->onGameDefButton = [&](int p) { pressed.emplace_back('d', p); };
    tab->onCreateGameButton = [&](int p) { pressed.emplace_back('c', p); };
    tab->onGamePrintMenu = [&](int p) { pressed.emplace_back('m', p); };
    // Position 3 on tbarGame is "Supprimer", on the toolbar outside the sub-tabs.
    press("tbarGame", 3);
    // tbarGameDef is shown only on "Jeux", and tbarCreateGame only on "Créer", so each one is
    // shown before it is pressed.
    showSubTab(3);
    press("tbarGameDef", 4);
    clickTab(tab->tabGameDesign(), 5);
    press("tbarCreateGame", 2);
    // The menu action at index 2 is triggered directly and reported as 3, because the positions
    // are 1-based.
    tab->tbarGamePrintMenu()->actions().at(2)->trigger();
    EXPECT_EQ(pressed, (std::vector<std::pair<char, int>>{{'g', 3}, {'d', 4}, {'c', 2}, {'m', 3}}));
}

}  // namespace
}  // namespace qv::test
