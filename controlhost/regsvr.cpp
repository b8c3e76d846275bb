// Registers a control library in a registry file, or removes it:
//   qvregsvr [-u] LIBRARY [REGISTRY]
// Without REGISTRY the library registers in the registry file beside itself; a
// library in the registry's folder is written relative to it. Its messages are French,
// like the program's that point to it. The library's entry point writes the registry as
// the program writes its files (never through a link at the lock file's name, nor
// through one this process may not follow at the registry's), under the lock of the
// registry its links lead to, so that registrations through several links to one
// registry take turns; a registration refused so is explained with the link named.
#include "controlhost/Registry.h"
#include "core/fileFailureCause.h"
#include "core/platform/files.h"

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// The registry file the entry point writes: the one named, or the one beside the
// library that holds `entry`.
std::string registryFile(const char* named, const void* entry) {
    if (named && *named) return named;
    Dl_info info{};
    if (!dladdr(entry, &info) || !info.dli_fname) return {};
    char* real = ::realpath(info.dli_fname, nullptr);
    const std::string library = real ? real : info.dli_fname;
    std::free(real);
    return qv::files::join(qv::files::folderOf(library), qv::host::kRegistryFileName);
}

// A text of the program's boxes for the terminal: its line ends as the terminal's.
std::string forTerminal(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

// Why the registration could not write the registry when a link is the cause, or empty.
std::string linkCause(const std::string& registry) {
    if (registry.empty()) return {};
    const std::string lock = qv::host::lockPathOf(registry);
    struct stat st{};
    if (!lock.empty() && ::lstat(lock.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "Le nom " + lock + ", où qvregsvr verrouille le registre, est un lien symbolique\u00A0: qvregsvr ne "
               "le suit pas et n'a rien écrit. Supprimez ce lien quand aucun enregistrement n'est en cours\u00A0: "
               "qvregsvr refera son fichier de verrou.";
    if (qv::files::refusedLink(registry))
        return "Permission refusée\r\n" + registry + "\r\n" +
               qv::fileFailureCause(qv::files::kLinkRefused, registry);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const bool unregister = arg < argc && std::strcmp(argv[arg], "-u") == 0;
    if (unregister) ++arg;
    if (arg >= argc) {
        std::fprintf(stderr, "usage : qvregsvr [-u] BIBLIOTHÈQUE [REGISTRE]\n");
        return 2;
    }
    const char* library = argv[arg];
    const char* registry = arg + 1 < argc ? argv[arg + 1] : nullptr;
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "qvregsvr : impossible de charger la bibliothèque %s (fichier introuvable, illisible ou incomplet)\n",
                     library);
        return 1;
    }
    using EntryFn = int (*)(const char*);
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle, unregister ? "DllUnregisterServerFrom" : "DllRegisterServerTo"));
    if (!entry) {
        std::fprintf(stderr, "qvregsvr : %s n'a pas de point d'entrée d'enregistrement\n", library);
        return 1;
    }
    const int rc = entry(registry);
    if (rc != 0) {
        std::fprintf(stderr, "qvregsvr : échec de l'enregistrement de %s (%d)\n", library, rc);
        const std::string cause = linkCause(registryFile(registry, reinterpret_cast<const void*>(entry)));
        if (!cause.empty()) std::fprintf(stderr, "%s\n", forTerminal(cause).c_str());
    }
    return rc == 0 ? 0 : 1;
}
