#pragma once
// What makes a file the one file every user had: its owner, group and mode,
// its extended attributes (the POSIX ACL among them, kept as the attribute
// system.posix_acl_access) and the names it has. A file the engine writes
// anew in another's place is given these before it takes that place.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT FileRights {
public:
    // Those of the open file; the failure names what could not be read.
    static FileRights of(int fd, Status& status);
    // Only who may do what with it: owner, group, mode and the ACL, for a
    // file that belongs with it (an index file made for a table); its other
    // attributes say something of its content alone.
    static FileRights accessOf(int fd, Status& status);

    // Gives them to the open file `fd` (owned by this process, or by root):
    // the owner where the process may set it, the group, the attributes
    // (any the file has beyond them removed) and the mode, each that it may
    // also where another cannot be given. The first that cannot (a group
    // the process may not give, an attribute) is the failure, named in
    // German.
    Status giveTo(int fd) const;

    // The names (hard links) the file has.
    nlink_t links() const { return links_; }

private:
    bool concerns(const std::string& attribute) const;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    mode_t mode_ = 0;
    nlink_t links_ = 1;
    bool accessOnly_ = false;                                     // only the ACL among the attributes
    std::vector<std::pair<std::string, std::string>> attributes_; // name, value
};

// Makes a file at `path`, where there is none, holding `bytes`, with
// `rights` (where given and the process may give them). Where the file
// system allows it appears at its name whole, so that a process ended on
// the way leaves no empty or half-written file there.
TESSARIN_XBASE_EXPORT Status createNewFile(const std::filesystem::path& path, const std::string& bytes,
                                           const FileRights* rights);

} // namespace tessarin::xbase
