// The payout table and its ".rap" files.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

// Fixture: every test gets a fresh temp program folder, fake services that record each message and
// dialog, and a table whose rank i holds 1.5 × i + 0.1. Rank 5 therefore holds 7.6, and tests
// check that value to show a table was left as it was.
class Payouts : public ::testing::Test {
protected:
    void SetUp() override {
        test::initIdentity();
        // The program folder is the temp folder, so the default file defrapp.rap is looked for
        // there, as the missing-file message's full path shows.
        setProgramFolder(folder.path());
        for (int i = 0; i < rapport::kRanks; ++i) table.setValue(static_cast<std::int16_t>(i), 1.5f * i + 0.1f);
    }
    TempFolder folder;
    FakeServices services;
    rapport table;
};

// There are 11 labels, indexes 0 to 10. Out of range, label gives an empty string and Value gives
// 0. Each bad index shows one message: a read error carries 4201 and a setValue error 4202, in
// call order.
TEST_F(Payouts, LabelsAndIndexErrors) {
    EXPECT_EQ(table.label(0), "1 numéro");
    EXPECT_EQ(table.label(1), "1 numéro + complémentaire");
    EXPECT_EQ(table.label(10), "6 numéros");
    EXPECT_EQ(table.label(11), "");
    EXPECT_EQ(table.Value(-1), 0.0f);
    table.setValue(11, 3);
    ASSERT_EQ(services.messages.shown.size(), 3u);
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante: Erreur N° 4201");
    EXPECT_EQ(services.messages.shown[0].text, "Tentative d'accès à l'élément 11 d'un objet rapport (Get Label)!");
    EXPECT_EQ(services.messages.shown[1].text, "Tentative d'accès à l'élément -1 d'un objet rapport (Get Value)!");
    EXPECT_EQ(services.messages.shown[2].title, "Quorvante: Erreur N° 4202");
}

TEST_F(Payouts, SaveThenLoadGivesThePayoutsBitForBit) {
    const std::string path = folder.file("essai.rap");
    ASSERT_TRUE(table.save(path));
    const std::string bytes = folder.read("essai.rap");
    // Layout: 11 records of 128 bytes and 4 more bytes, 1412 in all. The first record starts with
    // the program name, and rank i's float opens record i + 1. Rank 2 therefore sits at 3 × 128 =
    // 384 and holds 1.5 × 2 + 0.1 = 3.1.
    ASSERT_EQ(bytes.size(), 11u * 128 + 4);
    EXPECT_EQ(bytes.substr(0, 9), "Quorvante");
    float third;
    std::memcpy(&third, bytes.data() + 3 * 128, 4);  // rank index 2: record 4, at 3 x 128
    EXPECT_EQ(third, 1.5f * 2 + 0.1f);
    rapport loaded;
    ASSERT_TRUE(loaded.readFile(path));
    for (int i = 0; i < rapport::kRanks; ++i)
        EXPECT_EQ(loaded.Value(static_cast<std::int16_t>(i)), table.Value(static_cast<std::int16_t>(i)));
}

// save writes over the file in place without truncating. A 2000-byte file keeps its last 2000 −
// 1412 = 588 bytes, and replacing it asks one question.
TEST_F(Payouts, SavingOverAFileKeepsWhatItHeldBeyondTheTable) {
    folder.write("essai.rap", std::string(2000, 'x'));
    ASSERT_TRUE(table.save(folder.file("essai.rap")));
    const std::string bytes = folder.read("essai.rap");
    ASSERT_EQ(bytes.size(), 2000u);
    EXPECT_EQ(bytes.substr(11 * 128 + 4), std::string(2000 - 11 * 128 - 4, 'x'));
    EXPECT_EQ(services.messages.shown.size(), 1u);  // the replace question
}

// Only the exact name defrapp.rap is overwritten without asking. DEFRAPP.RAP is another file here:
// its first save makes it without a question, and the next one asks.
TEST_F(Payouts, OnlyAnotherFileThanTheDefaultOneAsksBeforeReplacing) {
    ASSERT_TRUE(table.save(folder.file("defrapp.rap")));
    ASSERT_TRUE(table.save(folder.file("defrapp.rap")));
    EXPECT_TRUE(services.messages.shown.empty());
    ASSERT_TRUE(table.save(folder.file("DEFRAPP.RAP")));
    // This queued No answers the replace question. save then returns false and the file stays byte
    // for byte as it was.
    services.messages.answers.push_back(MsgResult::No);
    const std::string before = folder.read("DEFRAPP.RAP");
    table.setValue(0, 99);
    EXPECT_FALSE(table.save(folder.file("DEFRAPP.RAP")));
    EXPECT_EQ(folder.read("DEFRAPP.RAP"), before);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text,
              "Le fichier DEFRAPP.RAP existe déjà. Etes-vous sûr de vouloir le remplacer?");
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante");
    EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Question);
}

// Three damaged default files: cut to 10 records gives 4204, cut to 60 bytes gives 4401, and byte
// 64 set to 2 gives 4402. Each shows exactly one error and keeps rank 5 at 7.6. The intact file
// then loads rank 5 as 42.
TEST_F(Payouts, AFailedLoadLeavesTheTableAsItWas) {
    rapport other;
    other.setValue(5, 42);
    ASSERT_TRUE(other.save(folder.file("defrapp.rap")));
    std::string good = folder.read("defrapp.rap");
    std::string wrongType = good;
    wrongType[64] = 2;
    struct Case {
        std::string bytes;
        const char* code;
    };
    for (const auto& c : std::vector<Case>{{good.substr(0, 10 * 128), "4204"},
                                           {good.substr(0, 60), "4401"},
                                           {wrongType, "4402"}}) {
        // The messages are cleared per case, so each case's count of one covers only its own load.
        services.messages.shown.clear();
        folder.write("defrapp.rap", c.bytes);
        table.loadDefFile();
        EXPECT_EQ(table.Value(5), 1.5f * 5 + 0.1f);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_EQ(services.messages.shown[0].title, std::string("Quorvante: Erreur N° ") + c.code);
    }
    folder.write("defrapp.rap", good);
    table.loadDefFile();
    EXPECT_EQ(table.Value(5), 42.0f);
}

TEST_F(Payouts, AMissingDefaultFileGives4204) {
    rapport fresh;
    // A new table starts at 0 everywhere and stays so when its default file is absent.
    fresh.loadDefFile();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, "Erreur lors de l'accès au fichier " + folder.file("defrapp.rap") + ".");
    EXPECT_EQ(fresh.Value(0), 0.0f);
}

// A table that is there but cannot be read says why, as the other readers do.
TEST_F(Payouts, AnUnreadableFileGivesItsCause) {
    const std::string path = folder.file("essai.rap");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string cause;
    };
    // Each case makes the path unreadable in its own way. The message is the usual access error,
    // then CRLF and the cause.
    const Case cases[] = {
        {"a link to a missing place", [&] { ASSERT_EQ(::symlink("volume/essai.rap", path.c_str()), 0); },
         "Fichier introuvable\r\nLe fichier est un lien symbolique vers un fichier absent (un volume qui n'est pas "
         "monté\u00A0?)."},
        {"no permission",
         [&] {
             std::filesystem::copy_file(folder.file("modele.rap"), path);
             // The hook makes reads of this one path fail with EACCES. It is removed right after
             // the read, so later cases and reads are unaffected.
             files::setReadHook([&](const std::string& p) { return p == path ? EACCES : 0; });
         },
         "Permission refusée"},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
         "Erreur d'accès au chemin/fichier\r\nCe n'est pas un fichier mais un dossier."},
    };
    // The model file is saved once before the loop, because the permission case copies it into
    // place.
    ASSERT_TRUE(rapport().save(folder.file("modele.rap")));
    for (const Case& c : cases) {
        // This clears whatever the previous case left at the path, whether a link, a file or a
        // folder, so each case starts from nothing.
        std::filesystem::remove_all(path);
        c.make();
        services.messages.shown.clear();
        EXPECT_FALSE(table.readFile(path)) << c.what;
        files::setReadHook(nullptr);
        EXPECT_EQ(table.Value(5), 1.5f * 5 + 0.1f) << c.what;
        ASSERT_EQ(services.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(services.messages.shown[0].title, "Quorvante: Erreur N° 4204") << c.what;
        EXPECT_EQ(services.messages.shown[0].text, "Erreur lors de l'accès au fichier " + path + ".\r\n" + c.cause)
            << c.what;
    }
}

TEST_F(Payouts, LoadAsksForTheFile) {
    // No dialog answer is queued, so the file dialog counts as cancelled and load returns false.
    EXPECT_FALSE(table.load());  // cancelled
    ASSERT_TRUE(table.save(folder.file("a.rap")));
    rapport other;
    services.fileDialogs.answers.push_back(folder.file("a.rap"));
    EXPECT_TRUE(other.load());
    EXPECT_EQ(other.Value(10), table.Value(10));
}

// The build's first "defrapp.rap": a new table, written only where no file is.
TEST_F(Payouts, ANewTableFileHoldsZeroPayoutsAndNeverReplacesAnExistingOne) {
    const std::string path = folder.file("defrapp.rap");
    ASSERT_TRUE(createNewPayoutFile(path));
    // loaded starts as a copy of the filled table, so reading zeros proves they came from the
    // file.
    rapport loaded = table;
    ASSERT_TRUE(loaded.readFile(path));
    for (int i = 0; i < rapport::kRanks; ++i) EXPECT_EQ(loaded.Value(static_cast<std::int16_t>(i)), 0.0f) << i;

    ASSERT_TRUE(table.save(path));
    const std::string kept = folder.read("defrapp.rap");
    // Over an existing file it still returns true, but leaves the bytes unchanged and asks
    // nothing.
    EXPECT_TRUE(createNewPayoutFile(path));
    EXPECT_EQ(folder.read("defrapp.rap"), kept);
    EXPECT_TRUE(services.messages.shown.empty());
}

// A payout that is no number (NaN, an infinity) cannot be a payout: the file is
// refused as a damaged one and the payouts stay as they were.
TEST_F(Payouts, NonFinitePayoutsAreRefused) {
    rapport other;
    ASSERT_TRUE(other.save(folder.file("essai.rap")));
    const std::string good = folder.read("essai.rap");
    for (const std::uint32_t bits : {0x7FC00000u, 0x7F800000u, 0xFF800000u}) {
        std::string bytes = good;
        // Each pattern is stored low byte first at byte 768, the start of the seventh record. That
        // record's float is rank index 5.
        for (int b = 0; b < 4; ++b) bytes[6 * 128 + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);  // rank 6
        folder.write("essai.rap", bytes);
        services.messages.shown.clear();
        EXPECT_FALSE(table.readFile(folder.file("essai.rap")));
        EXPECT_EQ(table.Value(5), 1.5f * 5 + 0.1f);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_EQ(services.messages.shown[0].title, "Quorvante: Erreur N° 4204");
    }
}

}  // namespace
}  // namespace qv::test
