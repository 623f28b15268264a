/*
 * Builds POSIX ACLs in the byte form the kernel keeps as extended attributes, puts them with an
 * owner, a group and a user attribute on a test's files, and reads back what stat and listxattr
 * show afterwards. aclOf is the one encoder; the other functions differ only in the entries they
 * give it.
 */
#include "support/office_rights.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tessarin::testing {
namespace {

// Tag values of the kernel's ACL entries; every list here gives them in ascending tag order.
constexpr std::uint16_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10, kOther = 0x20;
// The id of entries that name no user or group, all bits set.
constexpr std::uint32_t kNoId = ~0u;

struct AclEntry {
    std::uint16_t tag, perm;
    std::uint32_t id;
};

// An ACL in the little-endian form of system.posix_acl_access and
// system.posix_acl_default.
std::string aclOf(std::initializer_list<AclEntry> entries) {
    std::string acl;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4); // version
    // After the four-byte version header come eight little-endian bytes per entry, so five entries
    // give 4 + 5 × 8 = 44 bytes.
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

} // namespace

std::string officeAccessList(int others) {
    return aclOf({{kUserObject, 6, kNoId},
                  {kUser, 6, kOfficeOwner},
                  {kGroupObject, 6, kNoId},
                  {kMask, 6, kNoId},
                  {kOther, std::uint16_t(others), kNoId}});
}

std::vector<OfficeWriter> officeWriters() {
    return {{"root", 0, 0, {}, kOfficeOwner},
            {"a member of the file's group",
             kGroupMember,
             kMembersOwnGroup,
             {kMembersOwnGroup, kOfficeGroup},
             kGroupMember}};
}

int giveToTheOffice(const std::filesystem::path& file, int others) {
    const std::string acl = officeAccessList(others);
    // The || chain stops at the first call that fails, so errno is that call's. chown comes first,
    // so a writer who may not change the owner fails before any attribute is set.
    if (::chown(file.c_str(), kOfficeOwner, kOfficeGroup) != 0 ||
        ::setxattr(file.c_str(), "user.herkunft", "Planungsamt", 11, 0) != 0 ||
        ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        return errno;
    return 0;
}

int giveDefaultAccessList(const std::filesystem::path& folder) {
    const std::string acl = aclOf({{kUserObject, 7, kNoId},
                                   {kUser, 6, kOfficeOwner},
                                   {kGroupObject, 5, kNoId},
                                   {kMask, 7, kNoId},
                                   {kOther, 5, kNoId}});
    return ::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0 ? 0 : errno;
}

void PrintTo(const RightsSeen& r, std::ostream* os) {
    *os << r.owner << ":" << r.group << " " << std::oct << r.mode << std::dec;
    for (const auto& [name, value] : r.attributes)
        *os << " " << name << "(" << value.size() << " bytes)";
}

RightsSeen rightsSeen(const std::filesystem::path& file) {
    RightsSeen r;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return r;
    r.owner = st.st_uid;
    r.group = st.st_gid;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
    r.mode = st.st_mode & 07777;
    char names[4096];
    // The names come back separated by NUL bytes. On failure size is negative and the loop does
    // not run.
    const ssize_t size = ::listxattr(file.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(file.c_str(), names + at, value, sizeof value);
        // A value that getxattr cannot return, for example one over 4096 bytes, is kept as an
        // empty string.
        r.attributes[names + at] = std::string(value, std::size_t(std::max<ssize_t>(length, 0)));
    }
    return r;
}

} // namespace tessarin::testing
