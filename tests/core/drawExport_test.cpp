// Text export of the draw database.
#include "core/appState.h"
#include "drawFixtures.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Two draws go in and come out in the order they are held, each as day/month/year, draw number,
// the six numbers as stored (41 before 3, not sorted) and the complementary number, separated by
// semicolons, with a heading first and a carriage return and line feed after every line.
TEST(DrawExport, WritesOneLinePerDrawInCodePage1252WithCrLf) {
    initIdentity();
    TempFolder folder;
    FakeServices services;
    dbCombs db;
    pointAt(db, folder);
    folder.write("tirages.dbl", dblBytes({{1977, 1, 6, 1, {3, 14, 21, 30, 39, 45, 27}},
                                          {2004, 1, 3, 2, {41, 3, 18, 7, 29, 33, 12}}}));
    db.load();
    // The current folder is set to a known value so that the check below can show which folder the
    // save dialog opened in.
    curFolder() = "/";
    // The fake dialog answers with the queued path, as if the user had chosen that file.
    services.fileDialogs.answers.push_back(folder.file("export"));
    ASSERT_TRUE(db.ExportDB());
    EXPECT_EQ(folder.read("export"),
              "Date;Tirage;N1;N2;N3;N4;N5;N6;Compl\xE9mentaire\r\n"
              "06/01/1977;1;3;14;21;30;39;45;27\r\n"
              "03/01/2004;2;41;3;18;7;29;33;12\r\n");
    // The dialog opened in the current folder, and choosing a file then moved the current folder
    // to that file's folder.
    EXPECT_EQ(services.fileDialogs.folders, std::vector<std::string>{"/"});
    EXPECT_EQ(curFolder(), folder.path());
}

// Draws of before 1900 that the file holds (the date dialog gives days from 1753) are
// exported and printed with their dates.
TEST(DrawExport, DrawsOfBefore1900AreExportedAndPrintedWithTheirDates) {
    initIdentity();
    TempFolder folder;
    FakeServices services;
    dbCombs db;
    pointAt(db, folder);
    // These days all come before the serial day zero of 30/12/1899, so their serials are negative;
    // 1753 is the first year the date dialog offers.
    folder.write("tirages.dbl", dblBytes({{1753, 1, 1, 1, {3, 14, 21, 30, 39, 45, 27}},
                                          {1800, 6, 15, 2, {41, 3, 18, 7, 29, 33, 12}},
                                          {1899, 12, 30, 1, {1, 2, 3, 4, 5, 6, 7}}}));
    db.load();
    services.fileDialogs.answers.push_back(folder.file("export"));
    ASSERT_TRUE(db.ExportDB());
    EXPECT_EQ(folder.read("export"),
              "Date;Tirage;N1;N2;N3;N4;N5;N6;Compl\xE9mentaire\r\n"
              "01/01/1753;1;3;14;21;30;39;45;27\r\n"
              "15/06/1800;2;41;3;18;7;29;33;12\r\n"
              "30/12/1899;1;1;2;3;4;5;6;7\r\n");
    // The printout puts three draws on each line, joined by " --- ", with four-digit positions and
    // two-digit numbers.
    EXPECT_EQ(db.printLines(), std::vector<std::string>{
                                   "0001) 01/01/1753 - (1) 03 14 21 30 39 45 (27) --- "
                                   "0002) 15/06/1800 - (2) 41 03 18 07 29 33 (12) --- "
                                   "0003) 30/12/1899 - (1) 01 02 03 04 05 06 (07)"});
}

TEST(DrawExport, CancellingTheDialogWritesNothing) {
    FakeServices services;
    dbCombs db;
    // No answer is queued, so the dialog comes back empty, as on cancel, and the export reports
    // failure.
    EXPECT_FALSE(db.ExportDB());
}

}  // namespace
}  // namespace qv::test
