// The predictions tab driven through the real main window: its texts, computing the
// points (refused rules, disabled boxes, a sorted list), loading and saving a
// prediction file through the real file dialog, and opening the tester.
#include "pronoFixture.h"

#include <QHeaderView>
#include <QLabel>

#include <array>
#include <vector>

namespace qv::test {
namespace {

using Boxes = std::array<std::array<const char*, 3>, 4>;  // N, P, points of each row; "-" a disabled box

// Rule 1 marks 30..33, rule 2 and rule 3 every number not in draws 5 and 6, rule 4
// every number but 2, 5 and 9 (each twice in draws 5 and 6).
const Boxes kValid = {{{"2", "1", "1"}, {"1", "-", "10"}, {"1", "-", "100"}, {"1", "1", "1000"}}};
// Rule 2 looking back two draws more: 30..33 leave it.
const Boxes kRule2N2 = {{{"2", "1", "1"}, {"2", "-", "10"}, {"1", "-", "100"}, {"1", "1", "1000"}}};
const Boxes kEmpty = {{{"", "", ""}, {"", "-", ""}, {"", "-", ""}, {"", "", ""}}};

struct ComputeCase {
    const char* name;
    std::optional<Boxes> first;  // computed before, when given
    bool sortByPoints;           // a click on "Points" before the last computation
    Boxes boxes;
    const char* error;  // the error box's text; nullptr for none
    const char* title;
    std::vector<std::pair<int, const char*>> points;  // number, text of its points
};

const ComputeCase kCompute[] = {
    {"EmptyBoxesRefuseRule1",
     std::nullopt,
     false,
     kEmpty,
     "Impossible d'initialiser le pronostique numéro 1.\r\nN n'a pas été défini!!!",
     "Quorvante: Erreur N° 4501",
     {{1, "0"}, {30, "0"}, {49, "0"}}},
    {"EveryRuleScores", std::nullopt, false, kValid, nullptr, nullptr,
     {{1, "1110"}, {2, "0000"}, {9, "0000"}, {30, "1111"}, {40, "1000"}}},
    {"NewNOfRule2ChangesTheSums", kValid, false, kRule2N2, nullptr, nullptr, {{1, "1110"}, {30, "1101"}, {2, "0000"}}},
    {"SortedListGetsEachNumbersPointsOnItsRow", kValid, true, kRule2N2, nullptr, nullptr,
     {{1, "1110"}, {30, "1101"}, {2, "0000"}, {40, "1000"}}},
    {"WindowBeforeDraw1IsRefusedAndShowsNoPoints",
     kValid,
     false,
     {{{"2", "1", "1"}, {"6", "-", "10"}, {"1", "-", "100"}, {"1", "1", "1000"}}},
     "Impossible de calculer le pronostique numéro 2.\r\nN dépasse le premier tirage de la base de données\u00A0: au plus 5 "
     "pour le tirage N° 6\u00A0!!!",
     "Quorvante: Erreur N° 4505",
     {{1, "1110"}, {30, "1111"}}},
    {"TextReadsAsZeroPoints",
     std::nullopt,
     false,
     {{{"2", "1", "1"}, {"1", "-", "10"}, {"1", "-", "100"}, {"1", "1", "abc"}}},
     "Impossible d'initialiser le pronostique numéro 4.\r\nLe nombre de points à attribuer n'a pas été défini!!!",
     "Quorvante: Erreur N° 4503",
     {{1, "0"}}},
    {"NumberPast16BitsReadsAsZero",
     std::nullopt,
     false,
     {{{"40000", "1", "1"}, {"1", "-", "10"}, {"1", "-", "100"}, {"1", "1", "1"}}},
     "Impossible d'initialiser le pronostique numéro 1.\r\nN n'a pas été défini!!!",
     "Quorvante: Erreur N° 4501",
     {{1, "0"}}},
};

class PronoTabTest : public PronoWindowTest {
protected:
    QLineEdit* box(const char* kind, int row) const { return child(tab(), QString("%1%2").arg(kind).arg(row)); }
    void fill(const Boxes& boxes) {
        const char* kinds[] = {"txtN", "txtP", "txtPoints"};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k)
                if (std::string(boxes[r][k]) != "-") type(box(kinds[k], r), boxes[r][k]);
    }
    QTreeWidget* list() const { return tab()->results(); }
    QTreeWidgetItem* rowOf(int number) const {
        const auto found = list()->findItems(QString::asprintf("%02d", number), Qt::MatchExactly, 0);
        return found.size() == 1 ? found.front() : nullptr;
    }
};

TEST_F(PronoTabTest, ShowsTheRulesTheToolbarAndTheNumbers) {
    QStringList captions, tooltips;
    for (QAction* a : tab()->toolbar()->actions()) captions << a->text(), tooltips << a->toolTip();
    EXPECT_EQ(tab()->toolbar()->objectName(), "tBarPronos");
    EXPECT_EQ(captions, (QStringList{"Charger", "Sauver", "Calculer", "Tester"}));
    EXPECT_EQ(tooltips, (QStringList{"Charger une configuration", "Sauvegarder la configuration",
                                     "Calculer les pronostiques", "Tester les pronostiques"}));
    const char* titles[] = {
        "Le numéro est sorti au cours de N derniers tirages, mais pas dans les P derniers précédents",
        "Le numéro n'est pas sorti depuis plus de N tirages",
        "Le numéro appartient à un couple qui n'est pas sorti depuis N tirages",
        "Le numéro est sorti moins de N fois au cours de P derniers tirages"};
    const bool pEnabled[] = {true, false, false, true};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(child<QLabel>(tab(), QString("lblPronoTitle%1").arg(r))->text(), QString::fromUtf8(titles[r]));
        EXPECT_EQ(child<QLabel>(tab(), QString("lblN%1").arg(r))->text(), "N");
        EXPECT_EQ(child<QLabel>(tab(), QString("lblP%1").arg(r))->text(), "P");
        EXPECT_EQ(child<QLabel>(tab(), QString("lblPoints%1").arg(r))->text(), "Points");
        EXPECT_TRUE(box("txtN", r)->isEnabled());
        EXPECT_EQ(box("txtP", r)->isEnabled(), pEnabled[r]);
        EXPECT_TRUE(box("txtPoints", r)->isEnabled());
        EXPECT_TRUE(box("txtN", r)->text().isEmpty());
    }
    // Rows follow one another down the frame, the boxes under their headings.
    EXPECT_LT(child<QLabel>(tab(), "lblPronoTitle0")->geometry().bottom(),
              child<QLabel>(tab(), "lblPronoTitle1")->geometry().top());
    EXPECT_EQ(box("txtN", 0)->y(), child<QLabel>(tab(), "lblN0")->geometry().bottom() + 1);

    EXPECT_EQ(list()->objectName(), "lvwPronoResults");
    EXPECT_EQ(list()->headerItem()->text(0), "Numéro");
    EXPECT_EQ(list()->headerItem()->text(1), "Points");
    ASSERT_EQ(list()->topLevelItemCount(), 49);
    EXPECT_EQ(list()->topLevelItem(0)->text(0), "01");
    EXPECT_EQ(list()->topLevelItem(48)->text(0), "49");
    for (int r = 0; r < 49; ++r) {
        EXPECT_EQ(list()->topLevelItem(r)->text(1), "0");
        EXPECT_EQ(list()->topLevelItem(r)->checkState(0), Qt::Unchecked);
    }
    EXPECT_GT(list()->x(), child<QLabel>(tab(), "lblPoints0")->geometry().right());
}

TEST_F(PronoTabTest, ComputeWritesEachNumbersSumOrKeepsTheList) {
    for (const ComputeCase& c : kCompute) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.first) {
            fill(*c.first);
            click(tab(), "tBarPronos_compute");
            ASSERT_TRUE(messages.shown.empty());
        }
        if (c.sortByPoints) {
            QHeaderView* header = list()->header();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
            ASSERT_EQ(list()->topLevelItem(0)->text(1), "0000");  // sorted by points
        }
        // The disabled P boxes hold text the rules must never see.
        curPronostics().Item(2).p = 7;
        curPronostics().Item(3).p = 7;
        box("txtP", 1)->setText("99");
        box("txtP", 2)->setText("abc");
        fill(c.boxes);
        list()->topLevelItem(3)->setCheckState(0, Qt::Checked);
        const QString ticked = list()->topLevelItem(3)->text(0);
        click(tab(), "tBarPronos_compute");

        if (c.error) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.error);
            EXPECT_EQ(messages.shown[0].title, c.title);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        for (const auto& [number, points] : c.points) {
            QTreeWidgetItem* row = rowOf(number);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->text(1), points) << number;
        }
        EXPECT_EQ(curPronostics().Item(2).p, 7);
        EXPECT_EQ(curPronostics().Item(3).p, 7);
        EXPECT_EQ(list()->topLevelItem(3)->text(0), ticked);  // rows keep their order and ticks
        EXPECT_EQ(list()->topLevelItem(3)->checkState(0), Qt::Checked);
    }
}

// Space ticks the row clicked, whichever of its cells the click fell on, and a second
// Space takes the tick away; the other rows keep theirs.
TEST_F(PronoTabTest, SpaceTicksTheRowWhicheverCellWasClicked) {
    QHeaderView* header = list()->header();
    for (int column = 0; column < list()->columnCount(); ++column) {
        SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        QTreeWidgetItem* row = list()->topLevelItem(4);
        // The cell's right end, away from the tick box of the first column.
        const QPoint cell(header->sectionViewportPosition(column) + header->sectionSize(column) - 4,
                          list()->visualItemRect(row).center().y());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell);
        ASSERT_EQ(list()->currentItem(), row);
        ASSERT_EQ(row->checkState(0), Qt::Unchecked);
        QTest::keyClick(list(), Qt::Key_Space);
        EXPECT_EQ(row->checkState(0), Qt::Checked);
        EXPECT_EQ(tab()->tickedNumbers(), std::vector<std::int16_t>{5});
        QTest::keyClick(list(), Qt::Key_Space);
        EXPECT_EQ(row->checkState(0), Qt::Unchecked);
        EXPECT_TRUE(tab()->tickedNumbers().empty());
    }
}

// Types the path into the next file dialog and accepts it.
void answerFileDialog(const std::string& path, const char* expectedTitle) {
    whenShown("comDiag", [path, expectedTitle](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(expectedTitle));
        auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
        edit->setText(QString::fromStdString(path));
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// "Calculer" takes each box's leading number and the box then shows it.
TEST_F(PronoTabTest, ComputeShowsTheValuesTakenInTheBoxes) {
    fill({{{"2,9", "1.5", "1e1"}, {" 1 ", "-", "10abc"}, {"1", "-", "100"}, {"1", "3.5", "1000"}}});
    click(tab(), "tBarPronos_compute");
    const char* kinds[] = {"txtN", "txtP", "txtPoints"};
    const char* shown[4][3] = {{"2", "2", "10"}, {"1", nullptr, "10"}, {"1", nullptr, "100"}, {"1", "4", "1000"}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k)
            if (shown[r][k]) {
                EXPECT_EQ(box(kinds[k], r)->text(), shown[r][k]) << r << kinds[k];
            }
    EXPECT_EQ(curPronostics().Item(1).p, 2);
    EXPECT_EQ(curPronostics().Item(4).p, 4);
}

TEST_F(PronoTabTest, SaveThenLoadPutsTheSavedValuesBack) {
    fill({{{"12", "3", "5"}, {"7", "-", "2"}, {"4", "-", "1"}, {" 2.5 ", "9", "008"}}});
    const std::string path = folder.file("config.pro");
    answerFileDialog(path, "Sauvegarde du pronostique");
    click(tab(), "tBarPronos_save");
    ASSERT_FALSE(folder.read("config.pro").empty());

    fill({{{"1", "1", "1"}, {"1", "-", "1"}, {"1", "-", "1"}, {"1", "1", "1"}}});
    box("txtP", 1)->setText("untouched");
    answerFileDialog(path, "Chargement d'un pronostique");
    click(tab(), "tBarPronos_load");
    const char* expected[4][3] = {{"12", "3", "5"}, {"7", "untouched", "2"}, {"4", "", "1"}, {"2", "9", "8"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(box("txtN", r)->text(), expected[r][0]);
        EXPECT_EQ(box("txtP", r)->text(), expected[r][1]);
        EXPECT_EQ(box("txtPoints", r)->text(), expected[r][2]);
    }
    EXPECT_EQ(curPronostics().Item(1).n, 12);
    EXPECT_EQ(rowOf(1)->text(1), "0");  // loading computes nothing
    EXPECT_TRUE(messages.shown.empty());

    // A cancelled dialog changes nothing.
    whenShown("comDiag", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    type(box("txtN", 0), "44");
    click(tab(), "tBarPronos_load");
    EXPECT_EQ(box("txtN", 0)->text(), "44");
}

TEST_F(PronoTabTest, TesterOpensOnceModelessAndWorksWithTheRulesAsHeld) {
    fill(kValid);
    ui::frmTestProno* tester = openTester();
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(tester->isVisible());
    EXPECT_TRUE(tester->isWindow());
    EXPECT_EQ(tester->windowTitle(), "Test de Pronostiques");
    EXPECT_EQ(openTester(), tester);
    // The boxes were never computed nor saved: the collection still holds zeros.
    type(child(tester, "txtTirBefore"), "1");
    type(child(tester, "txtTirAfter"), "0");
    type(child(tester, "txtNbrCount"), "6");
    click(tester, "toolBar_compute");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Quorvante: Erreur N° 4501");

    // Yes to the exit question closes the tester with the main window.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab()->tester(), nullptr);
}

}  // namespace
}  // namespace qv::test
