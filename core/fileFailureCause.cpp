#include "core/fileFailureCause.h"

#include "core/platform/files.h"
#include "core/platform/mountPoint.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qv {
namespace {

// The target of `path` when it is a symbolic link that leads nowhere (its target, or
// a folder on the way there, is missing: a volume not mounted, a folder moved).
std::optional<std::string> danglingLinkTarget(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    if (::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return std::nullopt;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    return target;
}


// The owner of `file` when a refusal to replace or remove it comes from its folder's
// sticky bit: this user may write the folder (and the file, when `fileWritable`), yet
// owns neither (nor is the superuser), and in such a folder only the owner of a file,
// or of the folder, may replace or remove it.
std::optional<uid_t> stickyFolderOwner(const std::string& target, bool fileWritable) {
    const std::string folder = files::folderOf(target);
    struct stat file{}, dir{};
    if (::lstat(target.c_str(), &file) != 0 || ::stat(folder.c_str(), &dir) != 0 || !(dir.st_mode & S_ISVTX))
        return std::nullopt;
    const uid_t me = ::geteuid();
    if (me == 0 || file.st_uid == me || dir.st_uid == me) return std::nullopt;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 ||
        (fileWritable && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return std::nullopt;  // refused for want of a permission, said as such
    return file.st_uid;
}

// The sticky bit named, with the owner of the file, and what only that owner may `act`.
std::string stickyCause(uid_t owner, const char* act) {
    return "Ce fichier appartient à l'utilisateur " + userName(owner) +
           ", et son dossier porte le « sticky bit » : dans un tel dossier, seul le propriétaire d'un fichier "
           "(ou celui du dossier) peut le " + act + ".";
}

// The owner of the folder of `target` when this user may not write in it: a save makes
// its new file there and renames it over the old one, so a file writable by all is no
// help. None for the superuser, whom only a read-only volume refuses (said as such).
std::optional<uid_t> unwritableFolderOwner(const std::string& target) {
    const std::string folder = files::folderOf(target);
    struct stat dir{};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode) ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 || errno == EROFS)
        return std::nullopt;
    return dir.st_uid;
}

// The owner of the ordinary file `target` when this user may not write it though some
// may (a file with no write bit at all is read-only, said as such). None for the
// superuser, whom only the read-only mark refuses.
std::optional<uid_t> unwritableFileOwner(const std::string& target) {
    struct stat file{};
    if (::geteuid() == 0 || ::lstat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return std::nullopt;
    return file.st_uid;
}

// "qui vous appartient", or "qui appartient à l'utilisateur « alice »".
std::string whose(uid_t owner) {
    return owner == ::geteuid() ? std::string("qui vous appartient") : "qui appartient à l'utilisateur " + userName(owner);
}

// The folder of `target` that this user may not write, with its owner, and why the file
// cannot be replaced without that right. The folder goes on a line of its own, as the
// file does, whole.
std::string unwritableFolderCause(const std::string& target, uid_t owner) {
    return "Vous n'avez pas le droit d'écrire dans son dossier, " + whose(owner) + "\u00A0:\r\n" +
           files::folderOf(target) +
           "\r\nUn fichier ne peut pas y être remplacé sans ce droit, même quand le fichier lui-même peut être écrit.";
}

// What to do about a `place` ("ce dossier", "ce fichier") of `owner`'s that this user may
// not write: give oneself the right to write in one's own, else ask its owner or the
// administrator.
std::string writeRightAdvice(uid_t owner, const std::string& place) {
    if (owner == ::geteuid()) return "Donnez-vous le droit d'écrire dans " + place + " (dans ses propriétés), puis réessayez.";
    return askOwner(owner) + " de vous donner le droit d'écrire dans " + place + ".";
}

// Whether the file a save of `fullName` replaces is a mount point: a single file mounted
// over the name (a bind mount, as sandboxes and containers make), which the system
// never lets a rename replace. A file mounted from the same file system keeps its
// device; the system marks the root of a mount as such.
bool mountedFile(const std::string& fullName) {
    const std::string target = files::replacedOrNamed(fullName);
    struct statx file{};
    if (::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &file) != 0 || S_ISDIR(file.stx_mode))
        return false;
    if (file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (file.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat named{}, dir{};  // a system without the mark: a device of its own
    return ::lstat(target.c_str(), &named) == 0 && ::stat(files::folderOf(target).c_str(), &dir) == 0 &&
           dir.st_dev != named.st_dev;
}

// The owner of the file a save of `fullName` replaces when that file is read-only: no
// write permission for anyone (which the program respects, the superuser's copies
// included).
std::optional<uid_t> readOnlyFileOwner(const std::string& fullName) {
    struct stat st{};
    if (::lstat(files::replacedOrNamed(fullName).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    return st.st_uid;
}

// The volume that holds `path`, named by the folder it is mounted on.
std::string volumeOf(const std::string& path) {
    const auto point = files::mountPointOf(path);
    return point ? "le volume monté sur « " + *point + " »" : std::string("le volume qui porte ce fichier");
}

// The link of another user's on the way from `fullName`, and its owner: "Ce nom est un
// lien symbolique, de l'utilisateur « X »", or "Ce nom passe par le lien symbolique
// <link>, ..." for a link further on.
std::string linkOfUser(const files::RefusedLink& link, const std::string& fullName) {
    return (link.link == fullName ? std::string("Ce nom est un lien symbolique")
                                  : "Ce nom passe par le lien symbolique " + link.link) +
           ", de l'utilisateur " + userName(link.owner);
}

// The folder a save of `file` writes in, as the system finds it, with its owner: the
// file's folder or, where that folder is not there, the nearest one that is (where the
// missing ones would be made). Nothing when no folder on the way can be looked at.
struct FolderFound {
    std::string path;
    uid_t owner = 0;
    bool missing = false;  // the file's own folder is not there: `path` would hold it
};

std::optional<FolderFound> folderFound(const std::string& file) {
    FolderFound found;
    found.path = files::folderOf(file);
    for (;;) {  // each step up shortens the path
        struct stat st{};
        if (::stat(found.path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return std::nullopt;
            found.owner = st.st_uid;
            return found;
        }
        if (errno != ENOENT || found.path == "/" || found.path == ".") return std::nullopt;
        found.missing = true;
        found.path = files::folderOf(found.path);
    }
}

// What can make a save through the refused link work, as a sentence: having the owner
// of the folder it leads into (who may always write there, or give that right) give the
// link's owner the right to write in it, or replacing the link by the file itself. Its
// owner may not write there: a copy run under their account is refused as well.
std::string refusedLinkAdvice(const files::RefusedLink& refused) {
    const std::string linkOwner = userName(refused.owner);
    const std::string orReplace = ", ou remplacez le lien par le fichier lui-même.";
    const auto folder = folderFound(refused.leadsTo);
    if (!folder)
        return "Demandez à l'administrateur de cet ordinateur de donner à l'utilisateur " + linkOwner +
               " le droit d'écrire là où mène le lien" + orReplace;
    const uid_t owner = folder->owner;
    const std::string whose = owner == ::geteuid()     ? std::string("vous appartient")
                              : owner == refused.owner ? std::string("appartient à cet utilisateur")
                                                       : "appartient à l'utilisateur " + userName(owner);
    const std::string ask =
        owner == ::geteuid() ? "Donnez à l'utilisateur " + linkOwner + " le droit d'écrire dans ce dossier"
        : owner == refused.owner
            ? std::string("Demandez à cet utilisateur de se donner le droit d'écrire dans ce dossier")
            : askOwner(owner) + " de donner à l'utilisateur " + linkOwner + " le droit d'écrire dans ce dossier";
    return (folder->missing ? "Le dossier de ce fichier n'existe pas, et celui où il serait créé "
                            : "Le dossier de ce fichier ") +
           whose + "\u00A0:\r\n" + folder->path + "\r\n" + ask + orReplace;
}

// A link this process does not follow: the link (this name, or one it leads through),
// its owner and the file it leads to, each path on a line of its own, why (its owner may
// not write there, and a copy run under another account writes only where they may),
// and what can make the save work.
std::string refusedLinkCause(const files::RefusedLink& refused, const std::string& fullName) {
    return linkOfUser(refused, fullName) + ", qui mène à\u00A0:\r\n" + refused.leadsTo +
           "\r\nCet utilisateur n'a pas lui-même le droit d'y écrire\u00A0: le programme, lancé sous un autre compte "
           "que le sien, ne suit pas ce lien et n'a rien écrit. " + refusedLinkAdvice(refused);
}

// A full volume met saving `fullName`: the volume named by its mount point and, where
// the name leads through a link, the file it leads to named first: the volume that is
// full is that file's, which the link's own name does not tell.
std::string fullVolumeOfSave(int errnoValue, const std::string& fullName) {
    const std::string target = files::replacedOrNamed(fullName);
    const std::string leadsTo =
        target == fullName ? std::string() : "Ce nom mène, par un lien symbolique, au fichier\u00A0:\r\n" + target + "\r\n";
    return leadsTo + fullVolumeCause(errnoValue, target);
}

// The folder a save writes in, reached through a link of another user's, that was
// replaced or moved between the check of the link and the save: the folder and the link
// named, each path on a line of its own, and that nothing was written elsewhere.
std::string changedFolderCause(const std::string& fullName) {
    const auto link = files::otherUsersLink(fullName);
    const std::string leadsTo = link && !link->leadsTo.empty() ? link->leadsTo : fullName;
    std::string text = "Le dossier de ce fichier a été remplacé ou déplacé pendant l'enregistrement\u00A0:\r\n" +
                       files::folderOf(leadsTo) + "\r\n";
    if (link)
        text += linkOfUser(*link, fullName) + ", qui mène dans ce dossier. ";
    return text + "Le programme, lancé sous un autre compte que celui du propriétaire du lien, n'écrit que dans le "
                  "dossier qu'il a vérifié\u00A0: il n'a rien écrit ailleurs. Vérifiez ce dossier, puis réessayez.";
}

}  // namespace

std::string userName(uid_t uid) {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return std::string("« ") + found->pw_name + " »";
    return "n° " + std::to_string(uid);
}

std::string fileFailureCause(int errnoValue, const std::string& fullName) {
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        if (const auto target = danglingLinkTarget(fullName))
            return "Ce nom est un lien symbolique vers \"" + *target +
                   "\", un emplacement qui n'existe pas (un volume qui n'est pas monté\u00A0?).";
        return {};
    case EBUSY:
        if (mountedFile(fullName))
            return "Ce fichier est un point de montage : il est monté seul sur ce nom (comme le font les bacs "
                   "à sable et les conteneurs), et le système ne laisse pas le remplacer. Montez plutôt le dossier qui "
                   "le contient.";
        return "Le fichier est occupé : le système de fichiers (un partage réseau, le plus souvent) le refuse pour "
               "l'instant, sans doute parce qu'un autre programme le tient ouvert. Réessayez quand ce programme l'aura "
               "fermé.";
    case ESTALE:
        return "Le partage réseau qui porte ce fichier ne le reconnaît plus pour l'instant : le fichier ou son dossier "
               "a été remplacé ou déplacé sur le serveur entre-temps. Réessayez dans un instant.";
    case EACCES:
    case EPERM: {
        const std::string target = files::replacedOrNamed(fullName);
        if (const auto owner = stickyFolderOwner(target, true))
            return stickyCause(*owner, "remplacer") +
                   " Demandez à l'administrateur de cet ordinateur de vous en donner la propriété.";
        if (const auto owner = readOnlyFileOwner(fullName))
            return "Ce fichier est en lecture seule. " + writeRightAdvice(*owner, "ce fichier");
        if (const auto owner = unwritableFolderOwner(target))
            return unwritableFolderCause(target, *owner) + " " + writeRightAdvice(*owner, "ce dossier");
        if (const auto owner = unwritableFileOwner(target))
            return "Vous n'avez pas le droit d'écrire dans ce fichier, " + whose(*owner) + ". " +
                   writeRightAdvice(*owner, "ce fichier");
        return {};
    }
    case EROFS: return "Le volume qui porte ce fichier est en lecture seule.";
    case files::kLinkRefused:
        if (const auto refused = files::refusedLink(fullName)) return refusedLinkCause(*refused, fullName);
        return {};
    case files::kFolderChanged: return changedFolderCause(fullName);
    case ENOSPC:
    case EDQUOT: return fullVolumeOfSave(errnoValue, fullName);
    default: return {};
    }
}

std::string fullVolumeCause(int errnoValue, const std::string& path) {
    if (errnoValue != ENOSPC && errnoValue != EDQUOT) return {};
    const std::string volume = volumeOf(path);
    if (errnoValue == EDQUOT)
        return "Vous avez atteint votre quota d'espace sur " + volume +
               ". Libérez-y de la place (supprimez ou déplacez certains de vos fichiers, videz la corbeille) ou "
               "demandez à l'administrateur de cet ordinateur d'agrandir votre quota, puis réessayez.";
    return "Il n'y a plus de place sur " + volume +
           ". Libérez-y de la place (supprimez ou déplacez des fichiers, videz la corbeille), puis réessayez.";
}

std::string askOwner(uid_t owner) {
    return owner == 0 ? std::string("Demandez à l'administrateur de cet ordinateur")
                      : "Demandez à l'utilisateur " + userName(owner) + " ou à l'administrateur de cet ordinateur";
}

std::string removalFailureCause(int errnoValue, const std::string& path) {
    if (errnoValue != EACCES && errnoValue != EPERM) return {};
    const auto owner = stickyFolderOwner(path, false);
    return owner ? stickyCause(*owner, "supprimer") : std::string();
}

std::string removalAdvice(int errnoValue, const std::string& path) {
    if (errnoValue == EACCES || errnoValue == EPERM)
        if (const auto owner = stickyFolderOwner(path, false)) return askOwner(*owner) + " de supprimer ce fichier";
    return "Supprimez ce fichier (ou faites-le supprimer par son propriétaire)";
}

}  // namespace qv
