// Registers a control library in a registry file, or removes it:
//   qvregsvr [-u] LIBRARY [REGISTRY]
// Without REGISTRY the library registers in the registry file beside itself.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int arg = 1;
    const bool unregister = arg < argc && std::strcmp(argv[arg], "-u") == 0;
    if (unregister) ++arg;
    if (arg >= argc) {
        std::fprintf(stderr, "usage: qvregsvr [-u] LIBRARY [REGISTRY]\n");
        return 2;
    }
    const char* library = argv[arg];
    const char* registry = arg + 1 < argc ? argv[arg + 1] : nullptr;
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "qvregsvr: %s\n", dlerror());
        return 1;
    }
    using EntryFn = int (*)(const char*);
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle, unregister ? "DllUnregisterServerFrom" : "DllRegisterServerTo"));
    if (!entry) {
        std::fprintf(stderr, "qvregsvr: %s has no registration entry point\n", library);
        return 1;
    }
    const int rc = entry(registry);
    if (rc != 0) std::fprintf(stderr, "qvregsvr: registration of %s failed (%d)\n", library, rc);
    return rc == 0 ? 0 : 1;
}
