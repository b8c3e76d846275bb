// The data-file header in its record and text forms, and the data-file check.
#include "core/appInfo.h"
#include "core/fileHead.h"
#include "core/platform/cp1252.h"
#include "core/platform/oledate.h"
#include "core/xFile.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class FileHeadTest : public ::testing::Test {
protected:
    // Each test starts from the same application info and from fresh fakes that collect message
    // boxes.
    void SetUp() override { curAppInfo().init("d", "a", "c", 2003); }
    test::FakeServices fakes;
};

TEST_F(FileHeadTest, InitializeFillsThisProgramTodayAndTheTypesLength) {
    // The data length for each file type: types 4 and 6 use 256, type 7 uses 0, and the others use
    // 128.
    const std::pair<std::int16_t, std::int16_t> lengths[] = {{1, 128}, {2, 128}, {3, 128}, {4, 256},
                                                             {5, 128}, {6, 256}, {7, 0}};
    for (auto [type, length] : lengths) {
        fileHead h;
        h.initialize(type);
        EXPECT_EQ(h.fileLen(), length) << type;
        EXPECT_EQ(h.software(), cp1252::fixedField("Quorvante", 32));
        EXPECT_EQ(h.version(), cp1252::fixedField("4.0.3", 32));
        EXPECT_EQ(h.createDate(), oledate::formatDdMmYyyy(oledate::today()));
    }
}

TEST_F(FileHeadTest, TextFormIsExact) {
    fileHead h;
    h.convert("Quorvante", "4.0.3", 6, "01/02/2003", "04/05/2006");
    // The text form is 256 characters long: keys between # signs, 32-character fields, a two-digit
    // type, the two dates and a six-digit length, then padded with spaces.
    const std::string text = h.saveBinary();
    ASSERT_EQ(text.size(), 256u);
    const std::string expected = "#SOFTWARE#" + cp1252::fixedField("Quorvante", 32) + "#VERSION#" +
                                 cp1252::fixedField("4.0.3", 32) + "#TYPE#06#CREATEDATE#01/02/2003" +
                                 "#MODIFYDATE#04/05/2006#DATALEN#000256";
    // 10+32 for the software, 9+32 for the version, 8 for the type, 12+10 twice for the dates and
    // 9+6 for the length make 150, so 106 spaces of padding follow.
    EXPECT_EQ(expected.size(), 150u);
    EXPECT_EQ(text, expected + std::string(106, ' '));

    fileHead five;
    five.initialize(5);
    // Type 5 is written as 05, with the 128 length from the table above.
    EXPECT_NE(five.saveBinary().find("#TYPE#05#"), std::string::npos);
    EXPECT_NE(five.saveBinary().find("#DATALEN#000128"), std::string::npos);
}

TEST_F(FileHeadTest, RecordFormIs86BytesAndRoundTrips) {
    fileHead h;
    // A 40-character name is cut to the 32 characters of the field.
    h.convert(std::string(40, 'n'), "4.0.3", 1, "01/02/2003", "04/05/2006");
    EXPECT_EQ(h.software(), std::string(32, 'n'));
    files::Bytes bytes;
    files::ByteWriter out(bytes);
    h.writeRecord(out);
    // The record is 32+32 bytes of text, 2 bytes of type and two 10-character dates, 86 bytes in
    // all.
    ASSERT_EQ(bytes.size(), fileHead::kRecordBytes);
    // The type is stored low byte first.
    EXPECT_EQ(bytes[64], 1);
    EXPECT_EQ(bytes[65], 0);

    files::ByteReader in(bytes);
    fileHead back;
    ASSERT_TRUE(back.readRecord(in));
    EXPECT_EQ(back.software(), h.software());
    EXPECT_EQ(back.typ(), 1);
    EXPECT_EQ(back.fileLen(), 128);
    EXPECT_EQ(back.modifydate(), "04/05/2006");

    // Reading only 80 of the 86 bytes fails.
    files::ByteReader truncated(bytes.data(), 80);
    EXPECT_FALSE(fileHead().readRecord(truncated));
}

TEST_F(FileHeadTest, ParsingTheTextForm) {
    fileHead h;
    // Values may be short or surrounded by spaces; they are trimmed or padded back to their field
    // width.
    ASSERT_TRUE(h.parseText("#SOFTWARE#Quorvante#VERSION# 4.0.3 #TYPE#  06#CREATEDATE#01/02/2003"
                            "#MODIFYDATE#04/05/2006#DATALEN#000256   "));
    EXPECT_EQ(h.typ(), 6);
    EXPECT_EQ(h.fileLen(), 256);
    EXPECT_EQ(h.version(), cp1252::fixedField("4.0.3", 32));
    // A good parse shows no message.
    EXPECT_TRUE(fakes.messages.shown.empty());
}

struct BadHeader {
    const char* text;
    const char* item;
};
inline void PrintTo(const BadHeader& c, std::ostream* os) { *os << c.item; }

class BadHeaderText : public FileHeadTest, public ::testing::WithParamInterface<BadHeader> {};

TEST_P(BadHeaderText, ReportsError3001WithTheMissingItem) {
    fileHead h;
    // Each case fails at one item, and the message names that item after a fixed first line.
    EXPECT_FALSE(h.parseText(GetParam().text));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    const auto& box = fakes.messages.shown[0];
    EXPECT_EQ(box.title, "Quorvante: Erreur N° 3001");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.text, std::string("Lecture de l'en-tête du fichier impossible!\r\n") + GetParam().item +
                            " est manquant.");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadHeaderText,
    ::testing::Values(BadHeader{"", "Clef Nom du logiciel"},
                      BadHeader{"#SOFTWARE#Quorvante", "Nom du logiciel"},
                      BadHeader{"#SOFTWARE#Quorvante#TYPE#01#", "Clef version"},
                      BadHeader{"#SOFTWARE#Q#VERSION#4.0.3#TYPE#01#CREATEDATE#x#MODIFYDATE#y#", "Clef longueur du champ de données"},
                      BadHeader{"#SOFTWARE#Q#VERSION#4.0.3#TYPE#99999#", "type de fichier"},
                      BadHeader{"#SOFTWARE#Q#VERSION#4.0.3#TYPE#01#CREATEDATE#x#MODIFYDATE#y#DATALEN#70000",
                                "Clef longueur du champ de données"}));

TEST_F(FileHeadTest, AFailedParseKeepsWhatWasParsedBefore) {
    fileHead h;
    // The version key is missing, so parsing stops before the type: the software read so far is
    // kept and the type stays 0.
    h.parseText("#SOFTWARE#Autre#TYPE#01#");
    EXPECT_EQ(h.software(), cp1252::fixedField("Autre", 32));
    EXPECT_EQ(h.typ(), 0);
}

TEST_F(FileHeadTest, XFileKeepsFullNamePathAndNameInStep) {
    xFile f;
    // Setting the full name splits it at the last slash into path and name.
    f.setFullName("/data/loto/a.rap");
    EXPECT_EQ(f.path(), "/data/loto");
    EXPECT_EQ(f.name(), "a.rap");
    EXPECT_EQ(f.fullName(), "/data/loto/a.rap");
    f.setFullName("b.rap");
    EXPECT_EQ(f.path(), "");
    EXPECT_EQ(f.name(), "b.rap");

    xFile g;
    // A path ending in a slash is joined to the name without a second slash.
    g.setPath("/data/");
    g.setName("c.rap");
    EXPECT_EQ(g.fullName(), "/data/c.rap");
    xFile h;
    h.setName("c.rap");
    // With no path set, the full name stays empty until a path is given.
    EXPECT_EQ(h.fullName(), "");
    h.setPath("/data");
    EXPECT_EQ(h.fullName(), "/data/c.rap");

    test::TempFolder dir;
    dir.write("x.dbl", "x");
    xFile onDisk;
    onDisk.setPath(dir.path());
    onDisk.setName("x.dbl");
    EXPECT_TRUE(onDisk.exist());
    onDisk.Remove();
    EXPECT_FALSE(onDisk.exist());
}

struct VerifyCase {
    const char* software;
    const char* version;
    std::int16_t type;
    int error;  // 0: accepted
    const char* reason;
};
inline void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.software << " " << c.version << " type " << c.type; }

class VerifyHead : public FileHeadTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyHead, ChecksSoftwareTypeAndMajorVersion) {
    xFile f;
    f.setPath("/data");
    f.setName("tirages.dbl");
    f.head().convert(GetParam().software, GetParam().version, GetParam().type, "", "");
    // The file must be of type 1; any refusal shows one information box that names the file and
    // folder and gives the reason.
    const bool accepted = f.verifyHead(1);
    EXPECT_EQ(accepted, GetParam().error == 0);
    if (GetParam().error == 0) {
        EXPECT_TRUE(fakes.messages.shown.empty());
        return;
    }
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° " + std::to_string(GetParam().error));
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(fakes.messages.shown[0].text,
              std::string("Impossible de charger le fichier tirages.dbl du répertoire /data\r\n") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, VerifyHead,
    ::testing::Values(
        VerifyCase{"Quorvante   ", "4.0.3", 1, 0, ""}, VerifyCase{"Quorvante", "4.9.9", 1, 0, ""},
        VerifyCase{"Quorvante", "1.0.0", 1, 0, ""},
        VerifyCase{"QUORVANTE", "4.0.3", 1, 4401, "Il ne s'agit pas d'un fichier au format reconnu par Quorvante"},
        VerifyCase{"Quorvante", "4.0.3", 2, 4402, "Le type de fichier n'est pas correct!"},
        VerifyCase{"Quorvante", "5.0.0", 1, 4403, "Le fichier ne peut être lu qu'à partir de la version 5!"},
        VerifyCase{"Quorvante", "4", 1, 4403, "Le fichier ne peut être lu qu'à partir de la version 999!"},
        VerifyCase{"Quorvante", "99999.0", 1, 4403, "Le fichier ne peut être lu qu'à partir de la version 99999!"},
        VerifyCase{"Quorvante", "-99999.0", 1, 4403, "Le fichier ne peut être lu qu'à partir de la version -99999!"}));

}  // namespace
}  // namespace qv
