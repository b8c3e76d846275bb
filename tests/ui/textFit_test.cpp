// Every text of every window and dialog shows whole at the desktop's default font (and,
// run again by CTest, at larger font resolutions, in other families and on smaller
// screens), and every window lies within the screen's available area:
// each window is opened over the long values it can meet (the real history's 4,858
// draws, eight-digit row numbers, ten-digit payouts, the eleven-digit counts and
// amounts of a scan, the longest labels), each of its tabs and sub-tabs is shown in
// turn, and no caption, label, button, tab, heading, list item, box or up-down may
// need more room than its widget gives it.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/payout/rapport.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/gameDef.h"
#include "games/gameFixtures.h"
#include "games/gamesFixture.h"
#include "gameTabFixture.h"
#include "games/modGame.h"
#include "games/workTables.h"
#include "statistics/modStats.h"
#include "statistics/pronostics.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/TextFit.h"
#include "ui/kit/GridListView.h"
#include "ui/models/GridListModel.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/StatTab.h"
#include "ui/tabs/SystemCreator.h"
#include "uiDriver.h"
#include "ui/windows/frmAbout.h"
#include "ui/windows/frmDisplayGame.h"
#include "ui/windows/frmGameList.h"
#include "ui/windows/frmGraph.h"
#include "ui/windows/frmGraphParam.h"
#include "ui/windows/frmGridParam.h"
#include "ui/windows/frmMain.h"
#include "ui/windows/frmNbrSelector.h"
#include "ui/windows/frmPrint.h"
#include "ui/windows/frmPrintServerWait.h"
#include "ui/windows/frmPrintGridPreview.h"
#include "ui/windows/frmProgress.h"
#include "ui/windows/frmRandomComb.h"
#include "ui/windows/frmSelDate.h"
#include "ui/windows/frmSplash.h"
#include "ui/windows/frmTestProno.h"
#include "ui/windows/frmWinDate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace qv::test {
namespace {

// The real history's size: 4,858 draws from May 1976, two a week.
constexpr int kHistoryDraws = 4858;

void fillHistory() {
    drawDB().clear();
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    double day = 27899;  // 19/05/1976
    for (int k = 0; k < kHistoryDraws; ++k) {
        std::array<std::int16_t, 6> nums{};
        std::set<int> taken;
        for (auto& n : nums) {
            int v;
            do v = 1 + next(49);
            while (!taken.insert(v).second);
            n = static_cast<std::int16_t>(v);
        }
        int c;
        do c = 1 + next(49);
        while (taken.count(c));
        drawDB().Add(day, 1, draw(nums, static_cast<std::int16_t>(c)), false);
        day += k % 2 ? 4 : 3;
    }
}

// Gathers the texts that do not fit in the window shown (the table's window, or one
// that it opened).
using Check = std::function<void(QWidget*)>;

// Shows every tab of every tab bar of `window` in turn (sub-tabs within tabs) and
// runs `check` in each state.
void walkTabs(QWidget* window, std::set<QTabBar*>& open, const Check& check) {
    QApplication::processEvents();
    check(window);
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(window) || open.count(bar)) continue;
        open.insert(bar);
        const int was = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            walkTabs(window, open, check);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(was).center());
        open.erase(bar);
        return;  // the other bars were walked within each of this bar's tabs
    }
}

void everyTab(QWidget* window, const Check& check) {
    std::set<QTabBar*> open;
    walkTabs(window, open, check);
}

// A window of the table: how to open it over long values, and how to bring it into
// each of its states; `check` gathers the texts that do not fit in the state shown.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget*, const Check&)> tour = everyTab;
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// Ten million grids: the list of a game that big numbers its rows on eight digits.
const std::vector<gameComb>& bigGame() {
    static const std::vector<gameComb> grids(10'000'000, gameComb::make({44, 45, 46, 47, 48, 49}, 279));
    return grids;
}
// A grid list shows the big game, scrolled to its last row.
void showBigGame(ui::GridListView* list) {
    static_cast<ui::GridListModel*>(list->model())->show(bigGame());
    list->scrollTo(static_cast<int>(bigGame().size()) - 1);
}

// The longest amount a payout can show: ten digits as single precision writes them.
const float kBigAmount = 5.104074e9f;
// The largest count a scan of the real history gives: the 5,104,008 grids that hold
// one number of a draw, over every draw; eleven digits. Its amount at one unit a grid
// takes eleven digits too.
constexpr long long kBigScanCount = 5'104'008LL * kHistoryDraws;
const float kBigScanAmount = static_cast<float>(kBigScanCount);

template <typename T = QWidget>
T* child(QWidget* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
// Answers the next number selector with the first `count` numbers and OK.
void pickNumbers(int count) {
    whenShown("frmNbrSelector", [count](QWidget* dialog) {
        for (auto* cell : dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
            if (cell->property("index").toInt() <= count) QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QToolButton*>("cmdOK"), Qt::LeftButton);
    });
}

// The rank rows (and the total) as a scan of the whole history fills them.
void showScanResults(QWidget* window) {
    const auto results = window->findChildren<QLabel*>(QRegularExpression("^lblVer(WinTot|Price\\d+|Comb\\d+)$"));
    EXPECT_EQ(results.size(), 2 * ui::GameTab::kRanks + 1);
    for (QLabel* label : results)
        label->setText(label->objectName().startsWith("lblVerComb") ? QString::number(kBigScanCount)
                                                                    : ui::GameTab::amountText(kBigScanAmount));
}

void tourMain(QWidget* w, const Check& check) {
    auto* window = static_cast<ui::frmMain*>(w);
    // Per-draw analysis: every kind of analysis at once, the longest labels among them.
    auto* kinds = child<QListWidget>(window, "lstStatTirType");
    for (int k = 0; k < kinds->count(); ++k) kinds->item(k)->setCheckState(Qt::Checked);
    // Games: payouts of ten digits, the eleven-digit counts and amounts of a scan of
    // the whole history, lists of eight-digit row numbers.
    for (int i = 0; i < rapport::kRanks; ++i) curRapport().setValue(static_cast<std::int16_t>(i), kBigAmount);
    window->frmShowRapport();
    ui::GameTab* games = window->gameTab();
    showScanResults(window);
    child<QLabel>(window, "lblnGameDefComb")->setText(ui::SystemCreator::combCountText(13'983'816));
    child<QLabel>(window, "lblCost")->setText(ui::SystemCreator::costText(3.0f, 13'983'816, "Euro"));
    showBigGame(games->lvwGame());
    showBigGame(games->lvwGameDef());
    // Predictions: every rule with large points, computed.
    QTest::mouseClick(window->tabStrip(), Qt::LeftButton, {}, window->tabStrip()->tabRect(5).center());
    for (int i = 0; i < 4; ++i) {
        const std::pair<const char*, const char*> boxes[] = {{"txtN", "20"}, {"txtP", "2"}, {"txtPoints", "9999"}};
        for (const auto& [name, text] : boxes)
            if (auto* box = child<QLineEdit>(window, QString("%1%2").arg(name).arg(i)); box->isEnabled()) box->setText(text);
    }
    auto* prono = child<QToolBar>(window, "tBarPronos");
    for (QAction* action : prono->actions())
        if (action->objectName() == "tBarPronos_compute") QTest::mouseClick(prono->widgetForAction(action), Qt::LeftButton);
    EXPECT_GE(child<QTreeWidget>(window, "lvwPronoResults")->topLevelItem(0)->text(1).size(), 4);  // computed
    everyTab(window, check);

    // "Performances" after a scan of the whole history.
    QTest::mouseClick(window->tabStrip(), Qt::LeftButton, {}, window->tabStrip()->tabRect(4).center());
    QTest::mouseClick(games->TabGame(), Qt::LeftButton, {}, games->TabGame()->tabRect(ui::GameTab::kPerfo).center());
    showScanResults(window);
    check(window);

    // Statistics: each type computed over the whole history, with its graph.
    QTest::mouseClick(window->tabStrip(), Qt::LeftButton, {}, window->tabStrip()->tabRect(1).center());
    ui::StatTab* stats = window->statTab();
    stats->toolbar()->actions().at(1)->trigger();  // "Graphique" down: the graph window opens
    for (int type = 1; type <= static_cast<int>(stats->typeMenu()->actions().size()); ++type) {
        stats->typeMenu()->actions().at(type - 1)->trigger();
        const int picks = modStats::statTypes()[static_cast<std::size_t>(type - 1)].nSelect;
        if (picks > 0) pickNumbers(picks);
        clickTool(stats->toolbar(), 1);
        check(window);
        if (stats->graphWindow() && stats->graphWindow()->isVisible()) check(stats->graphWindow());
    }
}

std::unique_ptr<QWidget> openGameList() { return std::make_unique<ui::frmGameList>(); }

std::unique_ptr<QWidget> openDisplayGame() {
    gameDef def;
    def.setLabel("Réduit 10 numéros garantie 3 si 4");
    def.addStrComb("44 / 45 / 46 / 47 / 48 / 49");
    auto dialog = std::make_unique<ui::frmDisplayGame>(def);
    showBigGame(dialog->findChild<ui::GridListView*>("lvwGame"));
    return dialog;
}

std::unique_ptr<QWidget> openWinDate() {
    std::vector<gameWin> wins;
    for (int k = 1; k <= kHistoryDraws; ++k) wins.push_back({k, 1'234'567});
    return std::make_unique<ui::frmWinDate>(11, wins);
}

std::unique_ptr<QWidget> openRandomComb() {
    auto dialog = std::make_unique<ui::frmRandomComb>();
    child<QLineEdit>(dialog.get(), "txtnComb")->setText("32767");
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdCompute"), Qt::LeftButton);
    return dialog;
}

std::unique_ptr<QWidget> openPrintPreview() {
    auto dialog = std::make_unique<ui::frmPrintGridPreview>();
    for (const char* name : {"lblBeg", "lblEnd"}) child<QLabel>(dialog.get(), name)->setText("13983816");
    return dialog;
}

std::unique_ptr<QWidget> openSplash() {
    SplashTexts texts;
    texts.productName = "Quorvante";
    texts.version = "Version 4.0.3";
    texts.platform = "Linux";
    texts.company = identity::kCompany;
    texts.copyright = std::string("Copyright © ") + std::to_string(identity::kYear) + " " + identity::kAuthor;
    texts.warning = identity::kDisclaimer;
    return std::make_unique<ui::frmSplash>(texts);
}

std::unique_ptr<QWidget> openPrint() {
    PrinterSettingsView view;
    view.printers = {"quorvante-pdf", "Laser"};
    view.currentPrinter = "quorvante-pdf";
    view.offsetX = -12.5f;
    view.offsetY = -12.5f;
    return std::make_unique<ui::frmPrint>(view);
}

// The tester over the whole history: every draw before the latest tested, all 49 numbers.
void tourTester(QWidget* tester, const Check& check) {
    const std::pair<const char*, QString> fields[] = {{"txtTirBefore", QString::number(kHistoryDraws - 1)},
                                                      {"txtTirAfter", "0"},
                                                      {"txtNbrCount", "49"},
                                                      {"txtNumTir", QString::number(kHistoryDraws)}};
    for (const auto& [name, text] : fields) child<QLineEdit>(tester, name)->setText(text);
    auto* toolbar = child<QToolBar>(tester, "toolBar");
    clickTool(toolbar, 1);
    check(tester);
}

// The progress dialog with the longest line a command writes in it: the elimination
// by the list of numbers.
void tourProgress(QWidget* dialog, const Check& check) {
    auto* progress = static_cast<ui::frmProgress*>(dialog);
    progress->setCaption("Elimination des combinaisons");
    progress->setInfo("Combinaisons contenant au moins l'un des numéros de la liste définie");
    check(dialog);
}

template <typename W>
std::unique_ptr<QWidget> plain() {
    return std::make_unique<W>();
}

const WindowCase kWindows[] = {
    {"frmMain", plain<ui::frmMain>, tourMain},
    {"frmAbout", plain<ui::frmAbout>},
    {"frmGridParam", plain<ui::frmGridParam>},
    {"frmGraphParam", plain<ui::frmGraphParam>},
    {"frmGraph", plain<ui::frmGraph>},
    {"frmNbrSelector", plain<ui::frmNbrSelector>},
    {"frmProgress", plain<ui::frmProgress>, tourProgress},
    {"frmRandomComb", openRandomComb},
    {"frmGameList", openGameList},
    {"frmDisplayGame", openDisplayGame},
    {"frmWinDate", openWinDate},
    {"frmPrint", openPrint},
    {"frmPrintGridPreview", openPrintPreview},
    // An office's print server with a long name, with its port.
    {"frmPrintServerWait",
     [] {
         return std::unique_ptr<QWidget>(
             std::make_unique<ui::frmPrintServerWait>("impression-comptabilite-batiment-b.siege.exemple.fr:631"));
     }},
    {"frmTestProno", plain<ui::frmTestProno>, tourTester},
    {"frmSelDate", [] { return std::unique_ptr<QWidget>(std::make_unique<ui::frmSelDate>(DrawDate{})); }},
    {"frmSplash", openSplash},
};

class TextFitTest : public ::testing::TestWithParam<WindowCase> {
protected:
    static void SetUpTestSuite() {
        modMaths::initCnk();
        modStats::initStatTypes();
        modGame::buildWorkTables();
    }
    void SetUp() override {
        modGame::initGames();
        Services s = WindowTestScene::useFolder(folder, messages, fileDialogs);
        s.numbers = &numbers;  // the real number selector dialog
        scope.emplace(s);
        pointAt(drawDB(), folder);
        fillHistory();
        // The eliminators and the prediction rules as the start-up loads them.
        curEliminators() = eliminators{};
        curEliminators().init();
        modMain::initPronos();
        // A system of the user's own, for the created-games manager.
        gameDef def;
        def.setNSelect(10);
        def.setNWin(3);
        def.setNCond(4);
        def.addStrComb("44 / 45 / 46 / 47 / 48 / 49");
        addUsersSystem(modGame::reducedGames(), def, messages, "Réduit 10 numéros garantie 3 si 4");
    }
    void TearDown() override {
        WindowTestScene::clearDrawsAndGames();
        curEliminators() = eliminators{};
        modGame::initGames();
        setProgramFolder(".");
    }

    TempFolder folder;
    ui::QtServices qt;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    ui::QtNumbers numbers;
    std::optional<ScopedServices> scope;
};

TEST_P(TextFitTest, EveryTextShowsWhole) {
    std::unique_ptr<QWidget> window = GetParam().open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList faults;
    const QString shots = qEnvironmentVariable("QV_TEXTFIT_SHOTS");
    int state = 0;
    const Check check = [&](QWidget* shown) {
        QApplication::processEvents();
        QStringList found = clippedTexts(shown);
        // Grown with the font, or shrunk to the screen, the window lies within the
        // screen's available area.
        const QRect frame = shown->window()->frameGeometry(), room = shown->screen()->availableGeometry();
        if (!room.contains(frame))
            found << QString("%1: %2 x %3 at %4, %5 lies outside the screen's available %6 x %7 at %8, %9")
                         .arg(shown->window()->objectName())
                         .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                         .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y());
        for (const QString& f : found)
            if (!faults.contains(f)) faults << f;
        // A picture of each state for a look by eye, where the environment asks for them.
        if (!shots.isEmpty())
            shown->grab().save(QDir(shots).filePath(QString("%1-%2.png").arg(GetParam().name).arg(++state, 2, 10, QChar('0'))));
    };
    GetParam().tour(window.get(), check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The windows are measured in the face the program gets on a Debian desktop: Qt's
// default "Sans Serif" at 9 points, which fontconfig resolves to DejaVu Sans.
TEST(TextFitFont, WindowsUseTheDesktopsDefaultFace) {
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
    EXPECT_EQ(QApplication::font().pointSize(), 9);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
