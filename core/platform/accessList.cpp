#include "core/platform/accessList.h"

#include <cerrno>
#include <string>
#include <sys/xattr.h>

namespace qv::files {
namespace {

constexpr const char* kAttribute = "system.posix_acl_access";
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kEntryBytes = 8;

// The attribute's bytes, read whole (a list may be changed between the question of its
// size and its reading: asked again then); nothing with errno set when it cannot be
// read. `get` reads as getxattr does into a buffer of the size given (0: its size).
template <typename Get>
std::optional<std::vector<unsigned char>> attributeBytes(const Get& get) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        const ssize_t n = get(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return bytes;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AccessList> parseAccessList(const unsigned char* bytes, std::size_t size) {
    if (size < kHeaderBytes || (size - kHeaderBytes) % kEntryBytes != 0 || bytes[0] != 2 || bytes[1] != 0 ||
        bytes[2] != 0 || bytes[3] != 0)
        return std::nullopt;
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    AccessList entries;
    entries.reserve((size - kHeaderBytes) / kEntryBytes);
    for (std::size_t at = kHeaderBytes; at < size; at += kEntryBytes)
        entries.push_back({u16(at), u16(at + 2),
                           static_cast<std::uint32_t>(u16(at + 4) | static_cast<std::uint32_t>(u16(at + 6)) << 16)});
    return entries;
}

std::optional<AccessList> accessListOf(int fd) {
    auto bytes = attributeBytes([fd](void* buffer, std::size_t size) { return ::fgetxattr(fd, kAttribute, buffer, size); });
    if (!bytes && errno == EBADF) {
        // A descriptor without access to the content: the system's name for it.
        const std::string name = "/proc/self/fd/" + std::to_string(fd);
        bytes = attributeBytes(
            [&name](void* buffer, std::size_t size) { return ::getxattr(name.c_str(), kAttribute, buffer, size); });
    }
    if (!bytes) {
        if (errno == ENODATA || errno == ENOTSUP) return AccessList{};
        return std::nullopt;
    }
    return parseAccessList(bytes->data(), bytes->size());
}

}  // namespace qv::files
