// Printout of the draw database on the recording canvas.
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "drawFixtures.h"
#include "support/FakeServices.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {
namespace {

class DrawPrintTest : public ::testing::Test {
protected:
    // One installed printer, which is also the default, so printing has a printer to choose.
    void SetUp() override {
        initIdentity();
        setProgramFolder(folder.path());
        services.printers.installed = {"pdf"};
        services.printers.defaultName = "pdf";
        pointAt(db, folder);
    }
    void TearDown() override { modPrinter::releasePrinter(); }

    void loadDraws(int count) {
        std::vector<Draw> draws;
        // Draw k is dated 6 January of 1977+k, is numbered 1 or 2 by turns, and has 48-k as its
        // sixth number; for k = 6 that is 06/01/1983, draw 1, sixth number 42.
        for (int k = 0; k < count; ++k) draws.push_back({1977 + k, 1, 6, 1 + k % 2, {3, 14, 21, 30, 39, 48 - k, 7}});
        folder.write("tirages.dbl", dblBytes(draws));
        db.load();
    }

    TempFolder folder;
    FakeServices services;
    dbCombs db;
};

TEST_F(DrawPrintTest, PrintsHeadingDateAndThreeDrawsALine) {
    loadDraws(7);
    db.PrintDB();
    const RecordingCanvas& printed = *services.printers.lastCanvas;
    // Seven draws at three per line make three lines (3, 3 and 1).
    ASSERT_EQ(printed.lines.size(), 4u + 2 + 3);  // heading (4 lines), date, empty line, draws
    EXPECT_EQ(printed.lines[0], std::string(40, '*'));
    EXPECT_EQ(printed.lines[4], "Base de données imprimée le " + oledate::formatDdMmYyyy(oledate::today()));
    EXPECT_EQ(printed.lines[5], "");
    EXPECT_EQ(printed.lines[6],
              "0001) 06/01/1977 - (1) 03 14 21 30 39 48 (07) --- 0002) 06/01/1978 - (2) 03 14 21 30 39 47 (07) --- "
              "0003) 06/01/1979 - (1) 03 14 21 30 39 46 (07)");
    // The seventh draw is alone on the last line.
    EXPECT_EQ(printed.lines[8], "0007) 06/01/1983 - (1) 03 14 21 30 39 42 (07)");
    const auto texts = printed.all("text");
    // Draw lines are printed at size 8 and the date line at size 10.
    EXPECT_EQ(texts.back().font.size, 8);
    const auto dateLine = std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text.rfind("Base", 0) == 0; });
    ASSERT_NE(dateLine, texts.end());
    EXPECT_EQ(dateLine->font.size, 10);
    EXPECT_EQ(printed.documents, 1);
}

TEST_F(DrawPrintTest, AnEmptyDatabasePrintsOnlyTheHeadingAndTheDate) {
    loadDraws(0);
    db.PrintDB();
    // Four heading lines, the date and the empty line make six, with no draw line.
    EXPECT_EQ(services.printers.lastCanvas->lines.size(), 6u);
}

TEST_F(DrawPrintTest, PositionsBeyond9999TakeTheirDigits) {
    loadDraws(0);
    const std::vector<std::string> lines = [] {
        dbCombs big;
        lotoComb comb;
        for (int k = 1; k <= 6; ++k) comb.setNum(k, static_cast<std::int16_t>(k));
        // Days 1000 to 11000 give 10001 draws; the complementary number is never set, so it prints
        // as 00.
        for (int i = 0; i < 10001; ++i) big.Add(1000 + i, 1, comb, false);
        return big.printLines();
    }();
    // 10001 draws make 3333 full lines plus one line holding the last two draws, 3334 in all.
    ASSERT_EQ(lines.size(), 3334u);
    // Positions 10000 and 10001 keep all five digits rather than being cut to four; serials 10999
    // and 11000 are 10/02/1930 and 11/02/1930.
    EXPECT_EQ(lines.back(), "10000) 10/02/1930 - (1) 01 02 03 04 05 06 (00) --- 10001) 11/02/1930 - (1) 01 02 03 04 05 06 (00)");
}

TEST_F(DrawPrintTest, NoPrinterPrintsNothing) {
    loadDraws(2);
    services.printers.installed.clear();
    db.PrintDB();
    // With no printer installed, no canvas is made and error 2301 is shown.
    EXPECT_EQ(services.printers.lastCanvas, nullptr);
    ASSERT_FALSE(services.messages.shown.empty());
    EXPECT_EQ(services.messages.shown.back().title, "Quorvante: Erreur N° 2301");
}

}  // namespace
}  // namespace qv::test
