// The random combination generator: the count typed, the rows it draws, OK, Annuler
// and the title bar's close box.
#include "ui/windows/frmRandomComb.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <set>

namespace qv::ui {
namespace {

// One count typed in the dialog's box and the row count expected after "Calculer".
struct CountCase {
    const char* typed;
    int rows;  // also what the box shows afterwards
};
// Names each parameterised case by the text typed, quoted.
inline void PrintTo(const CountCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class RandomCombCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RandomCombCount, CalculerMakesTheRowsTheBoxAsksFor) {
    frmRandomComb dialog;
    dialog.show();
    auto* box = dialog.findChild<QLineEdit*>("txtnComb");
    auto* list = dialog.findChild<QTreeWidget*>("lvWComb");
    EXPECT_EQ(box->text(), "100");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    box->setText(GetParam().typed);
    auto* compute = dialog.findChild<QPushButton*>("cmdCompute");
    QTest::mouseClick(compute, Qt::LeftButton);
    // The second click must replace the first click's rows, not add to them: 100 stays 100, not
    // 200.
    QTest::mouseClick(compute, Qt::LeftButton);  // a second click replaces the rows
    EXPECT_EQ(list->topLevelItemCount(), GetParam().rows);
    EXPECT_EQ(box->text(), QString::number(GetParam().rows));
}

// Traced: "12abc" keeps its leading 12; "2.5" gives 2 and "2.6" gives 3; "12,5" stops at the
// comma; text, empty or negative gives 0; 99999 is capped at 32767, the largest 16-bit signed
// value.
INSTANTIATE_TEST_SUITE_P(Counts, RandomCombCount,
                         ::testing::Values(CountCase{"100", 100}, CountCase{"12abc", 12}, CountCase{"2.5", 2},
                                           CountCase{"2.6", 3}, CountCase{"abc", 0}, CountCase{"", 0},
                                           CountCase{"-4", 0}, CountCase{"12,5", 12},
                                           CountCase{"99999", 32767}));

TEST(RandomComb, RowsHoldSevenDistinctNumbersTheFirstSixAscending) {
    frmRandomComb dialog;
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>("lvWComb");
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"N°1", "N°2", "N°3", "N°4", "N°5", "N°6", "C"}));
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCompute"), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 100);
    for (int r = 0; r < 100; ++r) {
        std::set<int> seen;
        int previous = 0;
        for (int c = 0; c < 7; ++c) {
            const QString text = list->topLevelItem(r)->text(c);
            // Two characters each: numbers below 10 are shown with a leading zero, e.g. "07".
            ASSERT_EQ(text.size(), 2) << text.toStdString();
            const int n = text.toInt();
            EXPECT_TRUE(n >= 1 && n <= 49);
            seen.insert(n);
            // Only the first six columns are ascending; the seventh, "C", may be any unused
            // number.
            if (c < 6) {
                EXPECT_GT(n, previous);
                previous = n;
            }
        }
        EXPECT_EQ(seen.size(), 7u);
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>("CMD_OK"), Qt::LeftButton);
    ASSERT_EQ(dialog.randomCombs().size(), 100u);
    const lotoComb& first = dialog.randomCombs().front();
    // num counts from 1 here: num(1) is the first column.
    EXPECT_EQ(first.num(1), list->topLevelItem(0)->text(0).toInt());
    EXPECT_EQ(first.compl_, list->topLevelItem(0)->text(6).toInt());
    EXPECT_EQ(first.sumtot, first.sum + first.compl_);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(RandomComb, EveryNumberLeftInThePoolIsEquallyLikely) {
    // After 1..6 are drawn (fraction 0), 43 numbers are left: the fraction (j + 0.5) / 43
    // at the seventh draw falls in the middle of the j-th of 43 equal intervals.
    for (int j = 0; j < 43; ++j) {
        int call = 0;
        // The first six calls return 0; the seventh returns (j + 0.5) / 43, e.g. j = 0 gives 7, j
        // = 42 gives 49.
        const auto numbers = randomCombNumbers([&] { return ++call <= 6 ? 0.0 : (j + 0.5) / 43.0; });
        EXPECT_EQ(numbers[6], 7 + j);
        EXPECT_EQ(numbers[0], 1);
    }
    // The edges of an interval stay in it.
    int call = 0;
    // 42 / 43 is the lower edge of the last interval, so it gives 49, not 48.
    EXPECT_EQ(randomCombNumbers([&] { return ++call <= 6 ? 0.0 : 42.0 / 43.0; })[6], 49);
    call = 0;
    // A fraction just below 1 must still give 49, never a number past the pool.
    EXPECT_EQ(randomCombNumbers([&] { return ++call <= 6 ? 0.0 : 0.9999999999; })[6], 49);
}

TEST(RandomComb, OkWithoutRowsStaysOpenAndClosingIsCancelling) {
    frmRandomComb dialog;
    dialog.show();
    // With no rows computed, OK neither closes the dialog nor accepts it.
    QTest::mouseClick(dialog.findChild<QPushButton*>("CMD_OK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCompute"), Qt::LeftButton);
    dialog.close();  // the title bar's close box
    EXPECT_FALSE(dialog.isVisible());
    // Rows computed but the dialog closed: no combinations are handed back, and the result is
    // Rejected.
    EXPECT_TRUE(dialog.randomCombs().empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace qv::ui
