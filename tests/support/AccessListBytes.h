#pragma once
// The bytes of an access list as the system keeps them in "system.posix_acl_access"
// (accessList.h), for the tests that set one on a folder.
#include "core/platform/accessList.h"

#include <string>

namespace qv::test {

inline std::string accessListBytes(const files::AccessList& entries) {
    std::string bytes;
    const auto u16 = [&](unsigned v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    u16(2);
    u16(0);
    for (const files::AclEntry& e : entries) {
        u16(e.tag);
        u16(e.perm);
        u16(e.id & 0xFFFF);
        u16(e.id >> 16);
    }
    return bytes;
}

}  // namespace qv::test
