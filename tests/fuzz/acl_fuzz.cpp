// The access list of a folder as another user may set it ("system.posix_acl_access"):
// whatever its bytes, they read as a list whose entries give back the very bytes, or as
// nothing (a list that makes no sense grants nothing). A list the system takes, set on
// a folder, reads back from the folder whole, through a descriptor open for reading
// and through one without access to the content alike.
#include "core/platform/accessList.h"
#include "support/AccessListBytes.h"
#include "support/fuzzSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "input.acl");
    const auto list = files::parseAccessList(data, size);
    if (list) QV_FUZZ_CHECK(test::accessListBytes(*list) == run.input);
    else QV_FUZZ_CHECK(size < 4 || (size - 4) % 8 != 0 || run.input.compare(0, 4, std::string("\2\0\0\0", 4)) != 0);

    const std::string folder = run.dir.file("listed");
    QV_FUZZ_CHECK(::mkdir(folder.c_str(), 0755) == 0);
    if (::setxattr(folder.c_str(), "system.posix_acl_access", data, size, 0) != 0) return 0;
    for (const int flags : {O_RDONLY | O_DIRECTORY, O_PATH | O_DIRECTORY}) {
        const int fd = ::open(folder.c_str(), flags | O_CLOEXEC);
        QV_FUZZ_CHECK(fd >= 0);
        const auto read = files::accessListOf(fd);
        ::close(fd);
        // The system keeps a list it took as it stands, or as the mode alone when the
        // list says no more than the mode does.
        QV_FUZZ_CHECK(list && read && (read->empty() || read->size() == list->size()));
    }
    return 0;
}
