#pragma once
// A file of an office's shared folder, for the tests of files written anew
// in another's place (a pack, a table upgrade, a settings file): another
// owner and group, a POSIX ACL (kept as the attribute
// system.posix_acl_access) that lets the group write, and an attribute of
// its own; and what another program sees of a file's rights afterwards.
// Standard library and POSIX only, so the engine's tests use it without Qt.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin::testing {

inline constexpr uid_t kOfficeOwner = 4321;
inline constexpr gid_t kOfficeGroup = 8765;
inline constexpr uid_t kGroupMember = 65534; // a user who owns none of the files
inline constexpr gid_t kMembersOwnGroup = 65534;

// Who writes the office's file anew in a test: root, and a member of its
// group, who may give the new file the group but not the owner.
struct OfficeWriter {
    const char* who;
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
    uid_t ownerAfter; // the new file's owner
};
std::vector<OfficeWriter> officeWriters();

// The ACL "user::rw- user:4321:rw- group::rw- mask::rw- other:<others>" in
// the form the system keeps it; `others` 4 lets others read, 6 write too.
std::string officeAccessList(int others = 4);

// Gives `file` to the office: owner kOfficeOwner and group kOfficeGroup (only
// root may), the ACL with `others` and the attribute user.herkunft. Answers
// 0 or the errno of what failed, ENOTSUP where the file system keeps no
// extended attributes or ACL.
int giveToTheOffice(const std::filesystem::path& file, int others = 4);

// Gives `folder` a default ACL that lets the user kOfficeOwner write, so
// that every file made in it gets an ACL of its own. Answers 0 or an errno.
int giveDefaultAccessList(const std::filesystem::path& folder);

// Owner, group, mode and extended attributes of a file, as another program
// sees them.
struct RightsSeen {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> attributes;
    friend bool operator==(const RightsSeen&, const RightsSeen&) = default;
};
void PrintTo(const RightsSeen& rights, std::ostream* os);

RightsSeen rightsSeen(const std::filesystem::path& file);

} // namespace tessarin::testing
