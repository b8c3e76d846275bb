// The "Créer" commands on their own controls: the three counters clamp and keep the
// fixed count below the winning count; a computed system is listed with its count and
// cost; "Ajouter" stores it as rgame-N.gam / fgame-N.gam under the name typed in the
// input box; "Ajouter" before any computation does nothing.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/gridConfig.h"
#include "core/modMaths.h"
#include "core/platform/profile.h"
#include "games/modGame.h"
#include "gamesWindowFixture.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/UpDown.h"
#include "ui/models/GridListModel.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/SystemCreator.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace qv::ui {
namespace {

class SystemCreatorTest : public test::GamesWindowFixture {
protected:
    void SetUp() override {
        auto counter = [this](QLineEdit*& box, UpDown*& updn, const char* name, int min, int max, int top) {
            box = new QLineEdit(&window);
            box->setObjectName(name);
            box->setGeometry(10, top, 40, 20);
            updn = new UpDown(&window);
            updn->setGeometry(52, top, 16, 20);
            updn->setBuddy(box);
            updn->setRange(min, max);
            updn->setValue(min);
        };
        counter(txtNFixedNbr, controls.updnNFixed, "txtNFixedNbr", 0, 5, 10);
        counter(txtChoosenNbr, controls.updnNChoosen, "txtChoosenNbr", 7, 49, 40);
        counter(txtWinNbr, controls.updnNWin, "txtWinNbr", 1, 6, 70);
        other = new QLineEdit(&window);
        other->setGeometry(10, 100, 40, 20);
        controls.lvwGameDef = new GridListView(&window);
        controls.lvwGameDef->setGeometry(100, 10, 300, 300);
        controls.lblnGameDefComb = new QLabel(&window);
        controls.lblCost = new QLabel(&window);
        creator.emplace(controls);
        window.resize(420, 320);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void type(QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        other->setFocus();
        QApplication::processEvents();
    }
    std::array<int, 3> counts() const {
        return {controls.updnNFixed->Value(), controls.updnNWin->Value(), controls.updnNChoosen->Value()};
    }

    QWidget window;
    QLineEdit *txtNFixedNbr = nullptr, *txtChoosenNbr = nullptr, *txtWinNbr = nullptr, *other = nullptr;
    SystemCreator::Controls controls;
    std::optional<SystemCreator> creator;
};

struct CounterStep {
    const char* box;  // object name of the text box typed into
    const char* typed;
    const char* text;  // that box's text afterwards
    std::array<int, 3> counts;  // fixed, winning, chosen afterwards
};

// One sequence: each step starts from the counts the step before left.
const CounterStep kSteps[] = {
    {"txtNFixedNbr", "9", "5", {5, 6, 7}},
    {"txtWinNbr", "0", "1", {0, 1, 7}},
    {"txtWinNbr", "4", "4", {0, 4, 7}},
    {"txtNFixedNbr", "4", "4", {4, 5, 7}},
    {"txtChoosenNbr", "60", "49", {4, 5, 49}},
    {"txtChoosenNbr", "3", "7", {4, 5, 7}},
    {"txtWinNbr", "2", "2", {1, 2, 7}},
};

TEST_F(SystemCreatorTest, CountersClampAndKeepTheFixedCountBelowTheWinningCount) {
    EXPECT_EQ(counts(), (std::array<int, 3>{0, 1, 7}));
    for (const CounterStep& step : kSteps) {
        SCOPED_TRACE(std::string(step.box) + " <- " + step.typed);
        auto* box = window.findChild<QLineEdit*>(step.box);
        type(box, step.typed);
        EXPECT_EQ(box->text(), QString(step.text));
        EXPECT_EQ(counts(), step.counts);
    }
}

TEST(SystemCreatorText, CountAndCostFollowTheGridPrice) {
    EXPECT_EQ(SystemCreator::combCountText(18), "18 combinaisons");
    EXPECT_EQ(SystemCreator::costText(0.6f, 18, "euro"), "10.8 euros");
    EXPECT_EQ(SystemCreator::costText(0.0f, 18, "euro"), "0 euro");
    EXPECT_EQ(SystemCreator::costText(0.6f, 1, "euro"), ".6 euros");
}

TEST_F(SystemCreatorTest, AddBeforeAnyComputationDoesNothing) {
    const int before = modGame::nReducedGames();
    creator->add();
    EXPECT_EQ(modGame::nReducedGames(), before);
    EXPECT_TRUE(fakes.messages.prompts.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("rgame-0.gam")));
}

TEST_F(SystemCreatorTest, ComputedSystemIsListedCostedAndAddedUnderTheNextFreeKey) {
    curGridConfig().setPrice(0.6f);
    curGridConfig().setMonneyUnit("euro");
    type(txtWinNbr, "3");
    type(txtChoosenNbr, "8");
    ASSERT_TRUE(creator->compute());
    const gameDef* def = creator->createdGameDef();
    ASSERT_NE(def, nullptr);
    const int n = def->nComb();
    ASSERT_GT(n, 0);
    EXPECT_EQ(controls.lblnGameDefComb->text(), QString::number(n) + " combinaisons");
    EXPECT_EQ(controls.lblCost->text(), SystemCreator::costText(0.6f, n, "euro"));
    QAbstractItemModel* list = controls.lvwGameDef->model();
    ASSERT_EQ(list->rowCount(), n);
    EXPECT_EQ(list->index(0, 0).data().toString(), "1)");
    // Positions among the chosen numbers, plain.
    EXPECT_EQ(list->index(0, 1).data().toString(), QString::number(def->gameComb(1)->num(1)));

    int changes = 0;
    creator->onSystemsChanged = [&] { ++changes; };
    for (const char* name : {"premier", "second"}) {
        fakes.messages.inputs.push_back(std::string(name));
        creator->add();
    }
    EXPECT_EQ(changes, 2);
    const auto& reduced = modGame::reducedGames();
    ASSERT_EQ(reduced.nUser(), 2);
    EXPECT_EQ(reduced(reduced.count() - 1).label(), "premier");
    EXPECT_EQ(reduced(reduced.count()).label(), "second");
    const ProfileFile settings = settingsFile();
    EXPECT_EQ(settings.getString("jeux reduits", "jeu0", "rien"), "rgame-0.gam");
    EXPECT_EQ(settings.getString("jeux reduits", "jeu1", "rien"), "rgame-1.gam");
    EXPECT_TRUE(std::filesystem::exists(folder.file("rgame-1.gam")));
}

TEST_F(SystemCreatorTest, SystemWithFixedNumbersGoesToItsOwnList) {
    type(txtWinNbr, "3");
    type(txtNFixedNbr, "1");
    type(txtChoosenNbr, "8");
    ASSERT_TRUE(creator->compute());
    fakes.messages.inputs.push_back(std::string("fixe"));
    creator->add();
    EXPECT_EQ(modGame::fixedGames().nUser(), 1);
    EXPECT_EQ(modGame::reducedGames().nUser(), 0);
    EXPECT_EQ(settingsFile().getString("jeux a positions fixes", "jeu0", "rien"), "fgame-0.gam");
}

// The real input box for the first name asked; every box after it is recorded, and a
// name asked again is cancelled, so that a refusal leaves no window open.
class FirstNameTypedInTheRealBox final : public MessageService {
public:
    MsgResult messageBox(const std::string& text, const std::string&, MsgButtons, MsgIcon) override {
        shown.push_back(text);
        return MsgResult::Ok;
    }
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override {
        if (asked++ > 0) return std::nullopt;
        return QtMessages().inputBox(prompt, title, defaultText);
    }
    std::vector<std::string> shown;
    int asked = 0;
};

// A name typed with its accents as separate marks ("e" then U+0300, as some systems
// paste them) is kept as the composed letters the file holds: no refusal, and the name
// listed and read back from the file is the one typed.
TEST_F(SystemCreatorTest, ANameWithACombiningAccentIsKeptAsTheComposedLetter) {
    FirstNameTypedInTheRealBox boxes;
    Services s = installedServices();
    s.messages = &boxes;
    const ScopedServices scope(s);
    type(txtWinNbr, "3");
    type(txtChoosenNbr, "8");
    ASSERT_TRUE(creator->compute());
    const QString typed = QString("Syste") + QChar(0x0300) + "me re" + QChar(0x0301) + "duit";
    QString inTheBox;
    test::whenShown("inputBox", [&](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>();
        for (const QChar character : typed)  // each character as a key sends it, the marks too
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
        inTheBox = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    creator->add();
    EXPECT_EQ(inTheBox, typed);  // the marks were typed apart
    for (const std::string& box : boxes.shown) ADD_FAILURE() << box;
    EXPECT_EQ(boxes.asked, 1);
    const auto& reduced = modGame::reducedGames();
    ASSERT_EQ(reduced.nUser(), 1);
    EXPECT_EQ(reduced(reduced.count()).label(), "Système réduit");
    modGame::initGames();
    modGame::loadGameDefs();
    ASSERT_EQ(modGame::reducedGames().nUser(), 1);
    EXPECT_EQ(modGame::reducedGames()(modGame::reducedGames().count()).label(), "Système réduit");
}

}  // namespace
}  // namespace qv::ui
