// Text export of the draw database.
#include "core/appState.h"
#include "drawFixtures.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(DrawExport, WritesOneLinePerDrawInCodePage1252WithCrLf) {
    initIdentity();
    TempFolder folder;
    FakeServices services;
    dbCombs db;
    pointAt(db, folder);
    folder.write("tirages.dbl", dblBytes({{1977, 1, 6, 1, {3, 14, 21, 30, 39, 45, 27}},
                                          {2004, 1, 3, 2, {41, 3, 18, 7, 29, 33, 12}}}));
    db.load();
    curFolder() = "/";
    services.fileDialogs.answers.push_back(folder.file("export"));
    ASSERT_TRUE(db.ExportDB());
    EXPECT_EQ(folder.read("export"),
              "Date;Tirage;N1;N2;N3;N4;N5;N6;Compl\xE9mentaire\r\n"
              "06/01/1977;1;3;14;21;30;39;45;27\r\n"
              "03/01/2004;2;41;3;18;7;29;33;12\r\n");
    EXPECT_EQ(services.fileDialogs.folders, std::vector<std::string>{"/"});
    EXPECT_EQ(curFolder(), folder.path());
}

TEST(DrawExport, CancellingTheDialogWritesNothing) {
    FakeServices services;
    dbCombs db;
    EXPECT_FALSE(db.ExportDB());
}

}  // namespace
}  // namespace qv::test
