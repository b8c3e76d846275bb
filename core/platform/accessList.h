#pragma once
// The access list (POSIX ACL) of a file or folder, as the system keeps it in the
// attribute "system.posix_acl_access": a 32-bit version (2), then entries of a 16-bit
// tag, 16-bit permissions and a 32-bit id, little-endian. Another user sets it on
// their own files, so it is outside input: it is read whole, whatever its length, and
// one that cannot be read or makes no sense is told apart from one that is not there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::files {

struct AclEntry {
    unsigned tag;
    unsigned perm;  // 4 read, 2 write, 1 search
    std::uint32_t id;
};
constexpr unsigned kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10,
                   kAclOther = 0x20;
using AccessList = std::vector<AclEntry>;

// The entries of the attribute's bytes; nothing when they make no sense.
std::optional<AccessList> parseAccessList(const unsigned char* bytes, std::size_t size);

// The access list of the entry open at `fd` (open for reading, or without access to
// its content, O_PATH: then reached through /proc): empty when it has none (or its file
// system knows none); nothing when it cannot be read or makes no sense.
std::optional<AccessList> accessListOf(int fd);

}  // namespace qv::files
