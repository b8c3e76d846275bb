// Symbolic links in the program folder of an ordinary user, met by a run of the
// superuser there: a link of that user's is followed only where they could write
// themselves, so no file or folder of the superuser's or of a third user changes.
#include "drawFixtures.h"
#include "core/appState.h"
#include "core/fileFailureCause.h"
#include "core/platform/files.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "userFolders.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

const std::vector<Draw> kDraws = {{2003, 10, 22, 1, {5, 12, 23, 34, 41, 45, 7}}};

// The places outside the program folder a link may lead to: a folder of the
// superuser's that all may read, one that only the superuser may open, and a third
// user's folder.
struct Outside {
    TempFolder rootOpen, rootClosed, third;
    Outside() {
        ::chmod(rootOpen.path().c_str(), 0755);
        ::chmod(rootClosed.path().c_str(), 0700);
        ::chmod(third.path().c_str(), 0755);
        ::chown(third.path().c_str(), kThirdUser, kThirdUser);
    }
    std::string content() const { return contentOf(rootOpen) + contentOf(rootClosed) + contentOf(third); }
};

struct LinkedAt {
    const char* name;
    // Makes the file the link leads to (or only its name) and gives its path.
    std::function<std::string(const Outside&)> target;
};

inline void PrintTo(const LinkedAt& c, std::ostream* os) { *os << c.name; }

const LinkedAt kTargets[] = {
    {"RootsDrawsFile", [](const Outside& o) { return o.rootOpen.write("tirages.dbl", dblBytes(kDraws)); }},
    {"RootsFileThatIsNoDrawsFile", [](const Outside& o) { return o.rootOpen.write("secret", "root's own bytes\n"); }},
    {"NewNameInRootsClosedFolder", [](const Outside& o) { return o.rootClosed.file("nouveau"); }},
    {"ThirdUsersFile",
     [](const Outside& o) {
         const std::string path = o.third.write("notes.txt", "a third user's notes\n");
         ::chown(path.c_str(), kThirdUser, kThirdUser);
         return path;
     }},
};

class SuperuserRunLinks : public ::testing::TestWithParam<std::tuple<const char*, LinkedAt>> {};

// The folder owner's link at the database's or the settings' name, to a file of the
// superuser's or of a third user, or to a new name in a folder closed to them: a draw
// added and a setting saved change nothing outside the program folder, the link stays,
// and a box names the link.
TEST_P(SuperuserRunLinks, AFolderOwnersLinkLeadsToNothingTheyMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const auto& [linkName, linked] = GetParam();
    FakeServices services;
    initIdentity();
    TempFolder program;
    Outside outside;
    const std::string target = linked.target(outside);
    program.write("tirages.dbl", dblBytes({}));
    program.write("quorvante.ini", "[partage]\r\n");
    ::unlink(program.file(linkName).c_str());
    ASSERT_EQ(::symlink(target.c_str(), program.file(linkName).c_str()), 0);
    for (const std::string& name : program.entries()) giveTo(program.file(name), kFolderOwner);
    giveTo(program.path(), kFolderOwner);
    const std::string before = outside.content();

    setProgramFolder(program.path());
    dbCombs db;
    pointAt(db, program);
    db.load();
    db.Add(day(2004, 1, 3), 1, oneToSeven(), true);
    saveSettings("partage", {{"k1", "1"}});

    EXPECT_EQ(outside.content(), before);
    EXPECT_EQ(program.kindOf(linkName), S_IFLNK);
    // A link to nothing at the database's name is refused when it is read (the box says
    // where it leads is missing); every other is named with its owner and target.
    const bool refusedWhenRead = std::string(linkName) == "tirages.dbl" && !files::entryExists(target);
    int named = 0;
    for (const ShownMessage& shown : services.messages.shown)
        named += shown.text.find(program.file(linkName)) != std::string::npos &&
                 shown.text.find("lien symbolique") != std::string::npos &&
                 (refusedWhenRead || (shown.text.find(userName(kFolderOwner)) != std::string::npos &&
                                      shown.text.find(target) != std::string::npos));
    EXPECT_GE(named, 1) << (services.messages.shown.empty() ? std::string() : services.messages.shown.back().text);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SuperuserRunLinks,
    ::testing::Combine(::testing::Values("tirages.dbl", "quorvante.ini"), ::testing::ValuesIn(kTargets)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) == "tirages.dbl" ? std::string("Draws_") + std::get<1>(info.param).name
                                                                     : std::string("Settings_") + std::get<1>(info.param).name;
    });

// The folder that the owner's link leads to, a folder of theirs, replaced by them with a
// link to a folder only the superuser may open, between the check of the link and the
// save's new file: nothing is made, renamed or changed in the superuser's folder (which
// holds a file of the name the save writes), neither while the save runs nor after it;
// the save is refused with a box naming the folder that changed and the link's owner,
// and the link stays a link. The database and the settings are saved under their lock,
// an export without one.
class SuperuserRunSwappedFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(SuperuserRunSwappedFolder, AFolderReplacedBeforeTheSaveLeadsItNowhereElse) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const std::string linkName = GetParam();
    FakeServices services;
    initIdentity();
    TempFolder program, data, rootClosed;
    ::chmod(rootClosed.path().c_str(), 0700);
    for (const char* name : {"tirages.dbl", "quorvante.ini", "export.txt"}) rootClosed.write(name, "root's own bytes\n");
    program.write("tirages.dbl", dblBytes({}));
    program.write("quorvante.ini", "[partage]\r\n");
    program.write("export.txt", "an earlier export\r\n");
    const std::string kept = program.read(linkName);
    ::unlink(program.file(linkName).c_str());
    data.write(linkName, kept);
    ASSERT_EQ(::symlink(data.file(linkName).c_str(), program.file(linkName).c_str()), 0);
    for (const TempFolder* folder : {&program, &data}) {
        for (const std::string& name : folder->entries()) giveTo(folder->file(name), kFolderOwner);
        giveTo(folder->path(), kFolderOwner);
    }
    const std::string before = contentOf(rootClosed);
    setProgramFolder(program.path());
    dbCombs db;
    pointAt(db, program);
    db.load();

    // The owner's move, made at the save's first step: their folder goes aside, and a
    // link to the superuser's folder takes its name. The superuser's folder is looked at
    // again just before the rename.
    const std::string aside = data.path() + ".aside";
    bool swapped = false;
    std::string atRename = before;
    files::setWriteHook([&](files::WriteStep step, const std::string&) {
        if (step == files::WriteStep::Create && !swapped)
            swapped = ::rename(data.path().c_str(), aside.c_str()) == 0 &&
                      ::symlink(rootClosed.path().c_str(), data.path().c_str()) == 0;
        if (step == files::WriteStep::Rename) atRename = contentOf(rootClosed);
        return 0;
    });
    if (linkName == "tirages.dbl") {
        db.Add(day(2004, 1, 3), 1, oneToSeven(), true);
    } else if (linkName == "quorvante.ini") {
        saveSettings("partage", {{"k1", "1"}});
    } else {
        services.fileDialogs.answers.push_back(program.file(linkName));
        db.ExportDB();
    }
    files::setWriteHook({});
    const std::string after = contentOf(rootClosed);
    ::unlink(data.path().c_str());
    ::rename(aside.c_str(), data.path().c_str());

    EXPECT_TRUE(swapped);
    EXPECT_EQ(atRename, before);
    EXPECT_EQ(after, before);
    EXPECT_EQ(program.kindOf(linkName), S_IFLNK);
    EXPECT_EQ(data.read(linkName), kept);
    EXPECT_EQ(data.countStartingWith(linkName + ".~new."), 0);
    EXPECT_EQ(data.countStartingWith(linkName + ".savelock"), 0);  // the lock let go of in its own folder
    int named = 0;
    for (const ShownMessage& shown : services.messages.shown)
        named += shown.text.find("remplacé ou déplacé pendant l'enregistrement") != std::string::npos &&
                 shown.text.find(data.path()) != std::string::npos &&
                 shown.text.find(userName(kFolderOwner)) != std::string::npos;
    EXPECT_EQ(named, 1) << (services.messages.shown.empty() ? std::string() : services.messages.shown.back().text);
}

INSTANTIATE_TEST_SUITE_P(Links, SuperuserRunSwappedFolder,
                         ::testing::Values("tirages.dbl", "quorvante.ini", "export.txt"), [](const auto& info) {
                             const std::string name = info.param;
                             return name == "tirages.dbl" ? std::string("Draws")
                                                          : name == "quorvante.ini" ? "Settings" : "Export";
                         });

// The cause said of another user's link that a save does not follow advises only what
// can work: the owner of the folder the link leads into (or, for a folder not there, of
// the one it would be made in) named, and asked to give the link's owner the right to
// write there, or the link replaced by the file itself. Never running the program as
// the link's owner, who may not write there either.
TEST(SuperuserRunLinks, TheCauseOfARefusedLinkAsksWhoeverMayWriteWhereItLeads) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    initIdentity();
    struct Case {
        const char* name;
        uid_t saver;
        uid_t folderOwner;
        mode_t folderMode;
        const char* leadsTo;  // in the folder
        const char* whose;
        const char* advice;
    };
    const Case cases[] = {
        {"the saver's folder", 0, 0, 0700, "secret", "Le dossier de ce fichier vous appartient",
         "Donnez à l'utilisateur « nobody » le droit d'écrire dans ce dossier"},
        {"a third user's folder", 0, kThirdUser, 0755, "secret", "Le dossier de ce fichier appartient à l'utilisateur n° 4242",
         "Demandez à l'utilisateur n° 4242 ou à l'administrateur de cet ordinateur de donner à l'utilisateur « nobody » le "
         "droit d'écrire dans ce dossier"},
        {"the link owner's own folder", 0, kFolderOwner, 0555, "secret",
         "Le dossier de ce fichier appartient à cet utilisateur",
         "Demandez à cet utilisateur de se donner le droit d'écrire dans ce dossier"},
        {"the superuser's folder, for an ordinary user", kFolderOwner, 0, 0755, "secret",
         "Le dossier de ce fichier appartient à l'utilisateur « root »",
         "Demandez à l'administrateur de cet ordinateur de donner à l'utilisateur n° 4242 le droit d'écrire dans ce "
         "dossier"},
        {"a folder not there", 0, kThirdUser, 0755, "absent/nouveau",
         "Le dossier de ce fichier n'existe pas, et celui où il serait créé appartient à l'utilisateur n° 4242",
         "Demandez à l'utilisateur n° 4242 ou à l'administrateur de cet ordinateur de donner à l'utilisateur « nobody » le "
         "droit d'écrire dans ce dossier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder program, target;
        const uid_t linkOwner = c.saver == 0 ? kFolderOwner : kThirdUser;
        const std::string leadsTo = target.file(c.leadsTo);
        if (std::string(c.leadsTo) == "secret") target.write("secret", "bytes\n");
        ASSERT_EQ(::chmod(program.path().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(target.path().c_str(), c.folderMode), 0);
        giveTo(target.path(), c.folderOwner);
        const std::string link = program.file("notes.txt");
        ASSERT_EQ(::symlink(leadsTo.c_str(), link.c_str()), 0);
        giveTo(link, linkOwner);

        const std::optional<std::string> said = saidByChild([&]() -> std::string {
            if (c.saver != 0 && !becomeOrdinaryUser()) return "not another user";
            return fileFailureCause(files::kLinkRefused, link);
        });

        EXPECT_EQ(said, "Ce nom est un lien symbolique, de l'utilisateur " + userName(linkOwner) + ", qui mène à\u00A0:\r\n" +
                            leadsTo + "\r\nCet utilisateur n'a pas lui-même le droit d'y écrire\u00A0: le programme, "
                            "lancé sous un autre compte que le sien, ne suit pas ce lien et n'a rien écrit. " + c.whose +
                            "\u00A0:\r\n" + target.path() + "\r\n" + c.advice +
                            ", ou remplacez le lien par le fichier lui-même.");
    }
}

// The folder owner's own link to a database kept in another folder of theirs, a file
// the program refused at start-up: a save, by the owner or by the superuser, goes through
// the link, keeps the refused file aside beside itself and says in which folder, and
// leaves the link a link and the new file the owner's.
TEST(SuperuserRunLinks, TheOwnersLinkToTheirOtherFolderIsSavedThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    initIdentity();
    for (const bool asOwner : {true, false}) {
        SCOPED_TRACE(asOwner ? "the owner" : "the superuser");
        TempFolder program, data;
        const std::string foreign = dblBytes(kDraws, "Autre logiciel");
        const std::string base = data.write("base.dbl", foreign);
        ASSERT_EQ(::symlink(base.c_str(), program.file("tirages.dbl").c_str()), 0);
        for (const std::string& path : {program.path(), data.path(), base, program.file("tirages.dbl")})
            giveTo(path, kFolderOwner);

        const std::optional<std::string> said = saidByChild([&]() -> std::string {
            if (asOwner && !becomeOrdinaryUser()) return "not the owner";
            FakeServices services;
            dbCombs db;
            pointAt(db, program);
            db.load();
            if (!db.Add(day(2004, 1, 3), 1, oneToSeven(), true)) return "not saved";
            return services.messages.shown.empty() ? std::string() : services.messages.shown.back().text;
        });

        EXPECT_EQ(program.kindOf("tirages.dbl"), S_IFLNK);
        EXPECT_EQ(data.read("base.dbl.bak"), foreign);
        EXPECT_EQ(data.entry("base.dbl").st_uid, kFolderOwner);
        EXPECT_EQ(said, "Le fichier tirages.dbl n'a pas pu être chargé au démarrage. Il a été conservé sous le nom "
                        "base.dbl.bak dans le répertoire " + data.path() +
                            " avant l'enregistrement de la base de données.");
        dbCombs again;
        pointAt(again, program);
        again.load();
        EXPECT_EQ(again.Count(), 1);
    }
}

}  // namespace
}  // namespace qv::test
