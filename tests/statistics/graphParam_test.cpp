// The graph settings in section "graphique" of the settings file.
#include "core/appState.h"
#include "statistics/graphParam.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Checks how the graph settings are read from and written to the graphique section of the settings
// file. Each case gives the file's text, or "-" for no file, and the type, grid and axes values
// expected after init. A separate test shows which fields a save writes and which return to their
// defaults.
struct GraphCase {
    std::string ini;  // the file's content; "-" for no file
    int type;
    bool grid, axes;
};

void PrintTo(const GraphCase& c, std::ostream* os) { *os << '"' << c.ini << '"'; }

class GraphParamTest : public ::testing::TestWithParam<GraphCase> {
protected:
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override { setProgramFolder("."); }
    test::TempFolder folder;
};

TEST_P(GraphParamTest, ReadsTheSavedSettings) {
    const GraphCase& c = GetParam();
    if (c.ini != "-") folder.write("quorvante.ini", c.ini);
    // Cleared first, so the check shows that init sets the grid switch itself instead of keeping
    // the earlier value.
    modStats::graphParam().graphShowGrid = false;
    modStats::initGraphParam();
    const auto& p = modStats::graphParam();
    EXPECT_EQ(p.graphType, c.type);
    EXPECT_EQ(p.graphShowGrid, c.grid);
    EXPECT_EQ(p.graphShowAxes, c.axes);
    EXPECT_TRUE(p.graphAutoRange);
    EXPECT_FLOAT_EQ(p.graphYMax, 100);
}

// Other sections are ignored and type names match in any case. Without a type key the type stays
// 1, while lignes and camembert both give 0. Only off, in any case, turns a switch off; no or an
// empty value leaves it on.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphParamTest,
    ::testing::Values(GraphCase{"-", 1, true, true}, GraphCase{"[autre]\r\ntype=Croix\r\n", 1, true, true},
                      GraphCase{"[graphique]\r\ntype=CROIX\r\n", 3, true, true},
                      GraphCase{"[graphique]\r\ntype=lignes\r\n", 0, true, true},
                      GraphCase{"[graphique]\r\ntype=Points\r\nvisualisation_grille=OFF\r\n", 2, false, true},
                      GraphCase{"[graphique]\r\ntype=camembert\r\nvisualisation_axes=Off\r\n", 0, true, false},
                      GraphCase{"[graphique]\r\nvisualisation_axes=no\r\nvisualisation_grille=\r\n", 1, true, true}));

TEST_F(GraphParamTest, SavesTheTypeNameAndSwitchesButNotTheRanges) {
    modStats::initGraphParam();
    auto& p = modStats::graphParam();
    p.graphType = 1;
    p.graphShowGrid = false;
    p.graphAutoRange = false;
    p.graphXMax = 50;
    ASSERT_TRUE(modStats::saveGraphParam());
    // Type 1 is written by its name and the switches as on or off; neither the auto-range flag nor
    // any range appears in the file.
    EXPECT_EQ(folder.read("quorvante.ini"),
              "[graphique]\r\ntype=Barres\r\nvisualisation_grille=off\r\nvisualisation_axes=on\r\n");
    modStats::initGraphParam();
    EXPECT_EQ(p.graphType, 1);
    EXPECT_FALSE(p.graphShowGrid);
    EXPECT_TRUE(p.graphAutoRange);
    // Reading the file back restores the type and the grid switch, but the ranges return to their
    // defaults.
    EXPECT_FLOAT_EQ(p.graphXMax, 10);
}

}  // namespace
}  // namespace qv
