#pragma once
// What makes a file the one file every user had: its owner, group and mode,
// its extended attributes (the POSIX ACL among them, kept as the attribute
// system.posix_acl_access) and the names it has. A file written anew in
// another's place (a packed table, a settings file written whole) is given
// these before it takes that place.
#include "core/tessarin_core_export.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarin {

class TESSARIN_CORE_EXPORT FileRights {
public:
    // Those of the open file; `failure` names in German what could not be
    // read, and stays empty when all could.
    static FileRights of(int fd, std::string& failure);
    // Only who may do what with it: owner, group, mode and the ACL, for a
    // file that belongs with it (an index file made for a table); its other
    // attributes say something of its content alone.
    static FileRights accessOf(int fd, std::string& failure);

    // Gives them to the open file `fd` (owned by this process, or by root):
    // the owner where the process may set it, the group, the attributes
    // (any the file has beyond them removed) and the mode, each that it may
    // also where another cannot be given. The first that cannot (a group
    // the process may not give, an attribute) is the failure, named in
    // German; empty when all were given.
    [[nodiscard]] std::string giveTo(int fd) const;

    // The names (hard links) the file has.
    nlink_t links() const { return links_; }
    // Why a new file must not take the place of this one, in German: it has
    // more names, which would go on leading to the old data. Empty where
    // it may.
    std::string namesLeftBehind() const;

private:
    bool concerns(const std::string& attribute) const;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    mode_t mode_ = 0;
    nlink_t links_ = 1;
    bool accessOnly_ = false;                                     // only the ACL among the attributes
    std::vector<std::pair<std::string, std::string>> attributes_; // name, value
};

} // namespace tessarin
