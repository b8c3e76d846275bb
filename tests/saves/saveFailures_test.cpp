// Every save of the program's files goes through the file layer's replacement: a
// folder that refuses the new file, a full disk, a flush or a rename that fails each
// leave the old file whole, leave no temporary file behind and say so in a box.
#include "../core/drawFixtures.h"
#include "core/appState.h"
#include "core/gameComb.h"
#include "core/gridConfig.h"
#include "core/payout/rapport.h"
#include "core/platform/fileStamp.h"
#include "core/platform/files.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/gameDef.h"
#include "statistics/pronostics.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

struct Fault {
    const char* name;
    files::WriteStep step;
    int error;
    const char* title;  // the system error box it shows
};

const Fault kFaults[] = {
    {"ReadOnlyFolder", files::WriteStep::Create, EROFS, "Quorvante Erreur système N° 70"},
    {"DiskFull", files::WriteStep::Write, ENOSPC, "Quorvante Erreur système N° 61"},
    {"FileSizeLimit", files::WriteStep::Write, EFBIG, "Quorvante Erreur système N° 61"},
    {"FlushFails", files::WriteStep::Sync, EIO, "Quorvante Erreur système N° 57"},
    {"RenameFails", files::WriteStep::Rename, EIO, "Quorvante Erreur système N° 57"},
    {"FolderGone", files::WriteStep::Create, ENOENT, "Quorvante Erreur système N° 76"},
    {"RenameRefused", files::WriteStep::Rename, EACCES, "Quorvante Erreur système N° 70"},
};

// One save: the file it writes (in the program's folder), a change that makes the
// next save write other bytes, and the save itself (whether the command counts it
// as made).
struct SaveCase {
    const char* name;
    std::string file;
    std::function<void(int round)> change;
    std::function<bool(const std::string& path)> save;
};

std::vector<SaveCase> saveCases() {
    static dbCombs db;
    static rapport table;
    static game grids;
    static gameDef definition;
    return {
        {"Draws", "tirages.dbl", [](int) {},
         [](const std::string& path) {
             db.dbFile().setFullName(path);
             lotoComb comb;
             for (int i = 1; i <= 6; ++i) comb.setNum(i, static_cast<std::int16_t>(7 * i));
             comb.compl_ = 3;
             comb.updateSums();
             return db.Add(day(2004, 1, 3), 1, comb, true) != nullptr;
         }},
        {"Payouts", "essai.rap", [](int round) { table.setValue(3, 2.5f * static_cast<float>(round)); },
         [](const std::string& path) { return table.save(path); }},
        {"GameDefinition", "rgame-0.gam",
         [](int round) {
             definition.setNWin(3);
             definition.setNSelect(7);
             definition.setLabel("essai " + std::to_string(round));
             definition.addStrComb("01 / 02 / 03 / 04 / 05 / 06");
         },
         // Stored again under its own name: a first store never takes a name a file has.
         [](const std::string&) {
             definition.setFileName("rgame-0.gam");
             return definition.save(-1, -1);
         }},
        {"Game", "essai.lst", [](int) { grids.Add(gameComb()); },
         [](const std::string& path) { return grids.saveFile(path); }},
        {"Eliminators", "essai.elm", [](int) { curEliminators().init(); },
         [](const std::string& path) { return curEliminators().saveFile(path); }},
        {"Predictions", "essai.pro", [](int) {}, [](const std::string& path) { return curPronostics().save(path); }},
        {"Settings", "quorvante.ini", [](int round) { curGridConfig().setPrice(0.5f + static_cast<float>(round)); },
         [](const std::string&) { return curGridConfig().save(); }},
    };
}

// The saves of one test go to a folder of their own.
class SavesInFolder : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        setProgramFolder(folder.path());
        modMain::initPronos();
    }
    void TearDown() override { files::setWriteHook(nullptr); }
    // The boxes shown with `icon`.
    std::vector<ShownMessage> shownWith(MsgIcon icon) const {
        std::vector<ShownMessage> boxes;
        for (const auto& shown : services.messages.shown)
            if (shown.icon == icon) boxes.push_back(shown);
        return boxes;
    }
    // The error boxes shown (a payout table first asks before replacing its file).
    std::vector<ShownMessage> errorsShown() const { return shownWith(MsgIcon::Critical); }
    TempFolder folder;
    FakeServices services;
};

class SaveFailure : public SavesInFolder, public ::testing::WithParamInterface<std::tuple<std::size_t, Fault>> {};

TEST_P(SaveFailure, KeepsTheOldFileAndSaysSo) {
    const auto& [index, fault] = GetParam();
    const SaveCase save = saveCases()[index];
    const std::string path = folder.file(save.file);
    save.change(1);
    save.save(path);
    ASSERT_TRUE(files::exists(path)) << save.name;
    const std::string before = folder.read(save.file);
    ASSERT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;

    files::setWriteHook([&, fault = fault](files::WriteStep step, const std::string& target) {
        return step == fault.step && target == path ? fault.error : 0;
    });
    save.change(2);
    save.save(path);
    files::setWriteHook(nullptr);

    EXPECT_EQ(folder.read(save.file), before);
    EXPECT_EQ(folder.countStartingWith(save.file + ".~new"), 0);
    // One error box.
    const std::vector<ShownMessage> errors = errorsShown();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, fault.title);
    EXPECT_NE(errors[0].text.find(path), std::string::npos) << errors[0].text;
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFailure,
                         ::testing::Combine(::testing::Range<std::size_t>(0, saveCases().size()),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(saveCases()[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The folder's flush fails after the rename: the new content bears the name, so the
// command counts its save as made (the draws stay, for one), and a warning says that
// a crash of the system may yet bring back the old file.
class SaveUnflushed : public SavesInFolder, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SaveUnflushed, CountsAsMadeAndWarns) {
    const SaveCase save = saveCases()[GetParam()];
    const std::string path = folder.file(save.file);
    save.change(1);
    ASSERT_TRUE(save.save(path)) << save.name;
    const auto saved = files::FileStamp::of(path);  // the save must put a new file in its place
    services.messages.shown.clear();

    files::setWriteHook([&](files::WriteStep step, const std::string& target) {
        return step == files::WriteStep::SyncFolder && target == path ? EIO : 0;
    });
    save.change(2);
    EXPECT_TRUE(save.save(path));
    files::setWriteHook(nullptr);

    EXPECT_NE(files::FileStamp::of(path), saved);
    EXPECT_EQ(folder.countStartingWith(save.file + ".~new"), 0);
    EXPECT_TRUE(errorsShown().empty()) << errorsShown()[0].text;
    const std::vector<ShownMessage> warnings = shownWith(MsgIcon::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const ShownMessage& warning = warnings[0];
    EXPECT_EQ(warning.title, "Quorvante");
    EXPECT_EQ(warning.text,
              "Le fichier a été enregistré, mais le système n'a pas pu confirmer l'écriture de son dossier sur le "
              "disque (Erreur d'entrée/sortie de périphérique).\r\n" +
                  path + "\r\nAprès un arrêt brutal du système, le fichier pourrait reprendre son ancien contenu.");
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveUnflushed, ::testing::Range<std::size_t>(0, saveCases().size()),
                         [](const auto& info) { return std::string(saveCases()[info.param].name); });

// What the user did to a saved file: made it read-only, or moved it to another folder
// and left a symbolic link in its place.
class SaveOverUsersFile : public SavesInFolder, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The file saved once, as it is before the user touches it.
    std::string firstSave(const SaveCase& save) {
        save.change(1);
        save.save(folder.file(save.file));
        EXPECT_TRUE(files::exists(folder.file(save.file))) << save.name;
        return folder.read(save.file);
    }

    // The title and text of the one box a save of `path` shows, made by an ordinary user
    // (nobody) in a child.
    std::optional<std::string> boxOfASaveByNobody(const SaveCase& save, const std::string& path) {
        return saidByChild([&]() -> std::string {
            if (!becomeOrdinaryUser()) return "not another user";
            services.messages.shown.clear();
            save.change(2);
            save.save(path);
            const std::vector<ShownMessage> errors = errorsShown();
            if (errors.size() != 1) return "boxes: " + std::to_string(errors.size());
            return errors[0].title + '\n' + errors[0].text;
        });
    }
};

// A read-only file is kept as it is, even for the superuser, and the box says why: the
// file is read-only, with how to make it writable; the change was not kept.
TEST_P(SaveOverUsersFile, AReadOnlyFileIsRefused) {
    const SaveCase save = saveCases()[GetParam()];
    const std::string before = firstSave(save);
    const std::string path = folder.file(save.file);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    save.change(2);
    save.save(path);
    EXPECT_EQ(folder.read(save.file), before);
    const std::vector<ShownMessage> errors = errorsShown();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Quorvante Erreur système N° 70");
    EXPECT_EQ(errors[0].text, "Permission refusée\r\n" + path +
                                  "\r\nCe fichier est en lecture seule. Donnez-vous le droit d'écrire dans ce fichier "
                                  "(dans ses propriétés), puis réessayez.\r\nLa modification n'a pas été conservée.");
}

// A file reached through a link is written where the link leads; the link stays.
TEST_P(SaveOverUsersFile, ALinkedFileIsWrittenAtItsTarget) {
    const SaveCase save = saveCases()[GetParam()];
    firstSave(save);
    const std::string path = folder.file(save.file);
    ASSERT_EQ(::mkdir(folder.file("volume").c_str(), 0755), 0);
    ASSERT_EQ(::rename(path.c_str(), folder.file("volume/" + save.file).c_str()), 0);
    ASSERT_EQ(::symlink(("volume/" + save.file).c_str(), path.c_str()), 0);
    // The file the save must replace, as the save read it: a new file has a new inode.
    const auto moved = files::FileStamp::of(folder.file("volume/" + save.file));
    save.change(2);
    save.save(path);
    EXPECT_EQ(folder.kindOf(save.file), S_IFLNK);
    EXPECT_NE(files::FileStamp::of(folder.file("volume/" + save.file)), moved);
    EXPECT_EQ(folder.countStartingWith(save.file + ".~new"), 0);
    for (const auto& shown : services.messages.shown) EXPECT_NE(shown.icon, MsgIcon::Critical) << shown.text;
}

// A link to a place that is not there (a volume not mounted) is not written through,
// and the box says the name is such a link.
TEST_P(SaveOverUsersFile, ALinkToAMissingPlaceIsNamedInTheBox) {
    const SaveCase save = saveCases()[GetParam()];
    firstSave(save);
    const std::string path = folder.file(save.file);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(("volume/" + save.file).c_str(), path.c_str()), 0);
    save.change(2);
    save.save(path);
    EXPECT_EQ(folder.kindOf(save.file), S_IFLNK);
    EXPECT_EQ(folder.kindOf("volume"), 0);
    const std::vector<ShownMessage> errors = errorsShown();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(path), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find("lien symbolique vers"), std::string::npos) << errors[0].text;
}

// A place this user may not write, its owner named in the box as the cause with what to
// do: ask the owner or the administrator for the right to write there, or, in one's
// own, take that right. A folder of mode 0555 where the file is writable by all (no new
// file can be made beside it nor renamed over it); a file this user may not write in a
// folder they may write. Saved by an ordinary user (nobody) when the tests run as the
// superuser.
TEST_P(SaveOverUsersFile, APlaceThisUserMayNotWriteIsNamedWithItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    struct Case {
        bool folderRefuses;  // else the file itself
        uid_t owner;
        const char* whose;
        const char* advice;
    };
    const Case cases[] = {
        {true, 0, "qui appartient à l'utilisateur « root »",
         "Demandez à l'administrateur de cet ordinateur de vous donner le droit d'écrire dans ce dossier."},
        {true, 65534, "qui vous appartient",  // the ordinary user's own
         "Donnez-vous le droit d'écrire dans ce dossier (dans ses propriétés), puis réessayez."},
        {false, 0, "qui appartient à l'utilisateur « root »",
         "Demandez à l'administrateur de cet ordinateur de vous donner le droit d'écrire dans ce fichier."},
        {false, 65534, "qui vous appartient",  // the ordinary user's own, its write bit taken for the owner only
         "Donnez-vous le droit d'écrire dans ce fichier (dans ses propriétés), puis réessayez."},
    };
    const SaveCase save = saveCases()[GetParam()];
    const std::string before = firstSave(save);
    const std::string path = folder.file(save.file);
    for (const Case& c : cases) {
        const std::string& refusing = c.folderRefuses ? folder.path() : path;
        ASSERT_EQ(::chmod(c.folderRefuses ? path.c_str() : folder.path().c_str(), c.folderRefuses ? 0666 : 0777), 0);
        ASSERT_EQ(::chown(refusing.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(refusing.c_str(), c.folderRefuses ? 0555 : c.owner == 0 ? 0644 : 0464), 0);
        const std::optional<std::string> box = boxOfASaveByNobody(save, path);
        for (const std::string& place : {folder.path(), path}) {
            ASSERT_EQ(::chown(place.c_str(), 0, static_cast<gid_t>(-1)), 0);
            ASSERT_EQ(::chmod(place.c_str(), place == path ? 0644 : 0755), 0);
        }
        EXPECT_EQ(folder.read(save.file), before) << c.whose;
        const std::string cause =
            c.folderRefuses
                ? "Vous n'avez pas le droit d'écrire dans son dossier, " + std::string(c.whose) + "\u00A0:\r\n" +
                      folder.path() +
                      "\r\nUn fichier ne peut pas y être remplacé sans ce droit, même quand le fichier lui-même "
                      "peut être écrit. "
                : "Vous n'avez pas le droit d'écrire dans ce fichier, " + std::string(c.whose) + ". ";
        EXPECT_EQ(box, "Quorvante Erreur système N° 70\nPermission refusée\r\n" + path + "\r\n" + cause + c.advice +
                           "\r\nLa modification n'a pas été conservée.");
    }
}

// A file chosen in a folder another user may write (all may, without the sticky bit),
// replaced there by that user's link to a file they may not write, in a folder closed
// to them: the superuser's file, for the superuser's save, or the file of the ordinary
// user (nobody) who saves, for a third user's link. The save leaves that file as it
// was, the link stays, and the box names the link's owner and where it leads. Each save
// runs in a child, as the user who saves.
TEST_P(SaveOverUsersFile, AnotherUsersLinkIsNotFollowedWhereTheyMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    struct Case {
        uid_t saver;
        uid_t linkOwner;
        const char* ownerName;
    };
    const Case cases[] = {{0, 65534, "« nobody »"}, {65534, 4242, "n° 4242"}};
    const SaveCase save = saveCases()[GetParam()];
    firstSave(save);
    const std::string path = folder.file(save.file);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownerName);
        TempFolder closed;
        const std::string secret = closed.write("secret", "the saver's own bytes\n");
        for (const std::string& place : {closed.path(), secret}) ASSERT_EQ(::chown(place.c_str(), c.saver, c.saver), 0);
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::symlink(secret.c_str(), path.c_str()), 0);
        ASSERT_EQ(::lchown(path.c_str(), c.linkOwner, c.linkOwner), 0);
        const std::optional<std::string> said = saidByChild([&]() -> std::string {
            if (c.saver != 0 && !becomeOrdinaryUser()) return "not another user";
            services.messages.shown.clear();
            save.change(2);
            save.save(path);
            // The one error box; else the last box (a payout table asks first).
            const std::vector<ShownMessage> errors = errorsShown();
            if (errors.size() > 1) return "error boxes: " + std::to_string(errors.size());
            if (errors.size() == 1) return errors[0].title + '\n' + errors[0].text;
            return services.messages.shown.empty() ? std::string("no box") : services.messages.shown.back().text;
        });
        EXPECT_EQ(closed.read("secret"), "the saver's own bytes\n");
        EXPECT_EQ(closed.entries(), std::set<std::string>{"secret"});
        EXPECT_EQ(folder.kindOf(save.file), S_IFLNK);
        ASSERT_TRUE(said);
        // The database finds first that its name leads to another file than the one it
        // read, and says so: no save is made over a file it did not read.
        if (std::string(save.name) == "Draws") {
            EXPECT_NE(said->find("a changé depuis que le programme l'a lu"), std::string::npos) << *said;
            continue;
        }
        EXPECT_EQ(*said, "Quorvante Erreur système N° 70\nPermission refusée\r\n" + path +
                             "\r\nCe nom est un lien symbolique, de l'utilisateur " + c.ownerName +
                             ", qui mène à\u00A0:\r\n" + secret +
                             "\r\nCet utilisateur n'a pas lui-même le droit d'y écrire\u00A0: le programme, lancé "
                             "sous un autre compte que le sien, ne suit pas ce lien et n'a rien écrit. Le dossier de "
                             "ce fichier vous appartient\u00A0:\r\n" + closed.path() +
                             "\r\nDonnez à l'utilisateur " + c.ownerName + " le droit d'écrire dans ce dossier, ou "
                             "remplacez le lien par le fichier lui-même.\r\nLa modification n'a pas été conservée.");
    }
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveOverUsersFile, ::testing::Range<std::size_t>(0, saveCases().size()),
                         [](const auto& info) { return std::string(saveCases()[info.param].name); });

// Mounts the file `source` over the file `name`, in a mount namespace of this process's
// own (nothing seen outside it, nothing left when it ends), as sandboxes mount a
// single file.
bool mountedOver(const std::string& name, const std::string& source) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(source.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// The title and text (apart by a NUL) of the one box a draw added to the draws file
// `path` shows, its save's `step` made to fail with `error` (none when 0); or what
// happened instead.
std::string boxOfADrawSave(const FakeServices& services, const std::string& path, files::WriteStep failing,
                           int error) {
    files::setWriteHook([&](files::WriteStep step, const std::string& target) {
        return step == failing && target == path ? error : 0;
    });
    dbCombs db;
    db.dbFile().setFullName(path);
    db.load();
    if (db.Add(day(2004, 1, 3), 1, oneToSeven(), true)) return "saved";
    if (services.messages.shown.size() != 1) return "boxes: " + std::to_string(services.messages.shown.size());
    return services.messages.shown[0].title + '\0' + services.messages.shown[0].text;
}

// Mounts a small volume of its own (a tmpfs of 64 KiB) on the folder `name`, in a mount
// namespace of this process's own.
bool smallVolumeOn(const std::string& name) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", name.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// Fills the volume that holds `folder` with a file: nothing more can be written there.
bool filled(const std::string& folder) {
    const int fd = ::open((folder + "/remplissage").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// A volume with no room left, and a quota spent on one, are named by the folder they
// are mounted on, with how to free room there, whichever file met it first (the save's
// lock, or the new file). The draws are saved on a small volume
// mounted in a child's own mount namespace (the superuser's), on a folder whose name
// holds a space: really full, or with a quota said spent. Saved through a link from
// outside the volume, the box names the file on the volume the link leads to.
TEST(SaveFailureCause, AFullVolumeIsNamedWithHowToFreeRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "a volume of the test's own needs the superuser";
    struct Case {
        int writeError;  // made to fail so; 0: the volume is full
        const char* cause;
        bool throughLink = false;  // saved through a link beside the volume's folder
    };
    const char* const full = "Il n'y a plus de place sur le volume monté sur « VOLUME ». Libérez-y de la place "
                             "(supprimez ou déplacez des fichiers, videz la corbeille), puis réessayez.";
    const Case cases[] = {
        {0, full},
        {EDQUOT, "Vous avez atteint votre quota d'espace sur le volume monté sur « VOLUME ». Libérez-y de la place "
                 "(supprimez ou déplacez certains de vos fichiers, videz la corbeille) ou demandez à l'administrateur "
                 "de cet ordinateur d'agrandir votre quota, puis réessayez."},
        {ENOSPC, full, true},
    };
    for (const Case& c : cases) {
        FakeServices services;
        initIdentity();
        TempFolder folder;
        ASSERT_EQ(::mkdir(folder.file("mon volume").c_str(), 0755), 0);
        const std::string onVolume = folder.file("mon volume/tirages.dbl");
        const std::string path = c.throughLink ? folder.file("tirages.dbl") : onVolume;
        if (c.throughLink) {
            ASSERT_EQ(::symlink(onVolume.c_str(), path.c_str()), 0);
        }
        const std::optional<std::string> box = saidByChild([&]() -> std::string {
            if (!smallVolumeOn(folder.file("mon volume"))) return "not mounted";
            folder.write("mon volume/tirages.dbl", dblBytes({}));
            if (c.writeError == 0 && !filled(folder.file("mon volume"))) return "not filled";
            return boxOfADrawSave(services, path, files::WriteStep::Write, c.writeError);
        });
        std::string cause = c.cause;
        cause.replace(cause.find("VOLUME"), 6, folder.file("mon volume"));
        if (c.throughLink)
            cause = "Disque plein\r\n" + path + "\r\nCe nom mène, par un lien symbolique, au fichier\u00A0:\r\n" +
                    onVolume + "\r\n" + cause;
        ASSERT_TRUE(box.has_value()) << c.writeError;
        EXPECT_NE(box->find("Disque plein"), std::string::npos) << *box;
        EXPECT_NE(box->find(cause + "\r\nLa modification n'a pas été conservée."), std::string::npos) << *box;
    }
}

// A save refused for a cause the system's description does not tell says that cause: a
// network share that refuses the rename for now (a file busy, a handle gone stale),
// with "Réessayez"; a file mounted on its own name (as sandboxes do), which no rename
// replaces, without "Réessayez"; a folder with the sticky bit where the file, writable
// by all, is another user's, with the owner named. Each save runs in a child, the
// sticky one as an ordinary user (nobody) when the tests run as the superuser, the
// mounted one in a mount namespace of its own.
TEST(SaveFailureCause, TheBoxSaysTheCause) {
    struct Case {
        const char* name;
        int renameError;  // made to fail so; 0: the save meets the folder as it is
        bool stickyFolder;
        const char* title;
        const char* description;
        const char* cause;
        bool mountedFile = false;  // another file mounted over it
    };
    const Case cases[] = {
        {"busy", EBUSY, false, "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier",
         "Le fichier est occupé : le système de fichiers (un partage réseau, le plus souvent) le refuse pour "
         "l'instant, sans doute parce qu'un autre programme le tient ouvert. Réessayez quand ce programme l'aura "
         "fermé."},
        {"stale", ESTALE, false, "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier",
         "Le partage réseau qui porte ce fichier ne le reconnaît plus pour l'instant : le fichier ou son dossier a "
         "été remplacé ou déplacé sur le serveur entre-temps. Réessayez dans un instant."},
        {"sticky folder", 0, true, "Quorvante Erreur système N° 70", "Permission refusée",
         "Ce fichier appartient à l'utilisateur « root », et son dossier porte le « sticky bit » : dans un tel "
         "dossier, seul le propriétaire d'un fichier (ou celui du dossier) peut le remplacer. Demandez à "
         "l'administrateur de cet ordinateur de vous en donner la propriété."},
        {"mounted file", 0, false, "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier",
         "Ce fichier est un point de montage\u00A0: il est monté seul sur ce nom (comme le font les bacs à sable et "
         "les conteneurs), et le système ne laisse pas le remplacer. Montez plutôt le dossier qui le contient.",
         true},
    };
    for (const Case& c : cases) {
        // Another user's file, and a mount, need the superuser.
        if ((c.stickyFolder || c.mountedFile) && ::geteuid() != 0) continue;
        FakeServices services;
        initIdentity();
        TempFolder folder;
        const std::string path = folder.write("tirages.dbl", dblBytes({}));
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        if (c.stickyFolder) {
            ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
        }
        const std::optional<std::string> box = saidByChild([&]() -> std::string {
            if (c.stickyFolder && !becomeOrdinaryUser()) return "not another user";
            if (c.mountedFile && !mountedOver(path, folder.write("monté", dblBytes({})))) return "not mounted";
            return boxOfADrawSave(services, path, files::WriteStep::Rename, c.renameError);
        });
        EXPECT_EQ(folder.read("tirages.dbl"), dblBytes({})) << c.name;
        EXPECT_EQ(box, std::string(c.title) + '\0' + c.description + "\r\n" + path + "\r\n" + c.cause +
                           "\r\nLa modification n'a pas été conservée.")
            << c.name;
    }
}

}  // namespace
}  // namespace qv::test
