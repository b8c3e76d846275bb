// Registers a control library in a registry file, or removes it:
//   qvregsvr [-u] LIBRARY [REGISTRY]
// Without REGISTRY the library registers in the registry file beside itself; a
// library in the registry's folder is written relative to it. Its messages are French,
// like the program's that point to it.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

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
    if (rc != 0) std::fprintf(stderr, "qvregsvr : échec de l'enregistrement de %s (%d)\n", library, rc);
    return rc == 0 ? 0 : 1;
}
