#include "core/file_rights.h"

#include "core/system_error_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tessarin {
namespace {

// The names of the file's extended attributes; none where the file system
// keeps none.
bool attributeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    std::string list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        list.resize(std::size_t(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

bool attributeValue(int fd, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(std::size_t(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

constexpr const char* kAccessList = "system.posix_acl_access";

} // namespace

FileRights FileRights::of(int fd, std::string& failure) {
    FileRights rights;
    failure.clear();
    struct stat st {};
    std::vector<std::string> names;
    if (::fstat(fd, &st) != 0 || !attributeNames(fd, names)) {
        failure = "Die Rechte der Datei können nicht gelesen werden: " + systemErrorText(errno);
        return rights;
    }
    rights.owner_ = st.st_uid;
    rights.group_ = st.st_gid;
    rights.mode_ = st.st_mode & 07777;
    rights.links_ = st.st_nlink;
    for (const std::string& name : names) {
        std::string value;
        if (!attributeValue(fd, name, value)) {
            failure = "Das erweiterte Attribut " + name +
                      " der Datei kann nicht gelesen werden: " + systemErrorText(errno);
            return rights;
        }
        rights.attributes_.emplace_back(name, std::move(value));
    }
    return rights;
}

FileRights FileRights::accessOf(int fd, std::string& failure) {
    FileRights rights = of(fd, failure);
    rights.accessOnly_ = true;
    std::erase_if(rights.attributes_,
                  [&](const auto& attribute) { return !rights.concerns(attribute.first); });
    return rights;
}

bool FileRights::concerns(const std::string& attribute) const {
    return !accessOnly_ || attribute == kAccessList;
}

std::string FileRights::namesLeftBehind() const {
    if (links_ <= 1)
        return {};
    return "Die Datei hat " + std::to_string(links_) +
           " Namen (feste Verknüpfungen), die nach dem Ersetzen weiter die alten Daten zeigten";
}

std::string FileRights::giveTo(int fd) const {
    // Everything that can be given is, also where something else cannot
    // (an index file made for a table takes what it may): the first that
    // cannot is the answer.
    std::string result;
    const auto failed = [&](const std::string& what) {
        if (result.empty())
            result = what + ": " + systemErrorText(errno);
    };
    // Owner and group first: a change of them clears the set-ID bits of the
    // mode, which is given last. A process that may not give the file its
    // owner still gives it the group, as a member of it may. What the file
    // has already is not given again: a file system that keeps no owners
    // (a Windows share) refuses every change of them.
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        failed("Die neue Datei kann nicht gelesen werden");
    else if ((now.st_uid != owner_ || now.st_gid != group_) && ::fchown(fd, owner_, group_) != 0 &&
             now.st_gid != group_ && ::fchown(fd, uid_t(-1), group_) != 0)
        failed("Die Gruppe " + std::to_string(group_) +
               " der Datei kann der neuen Datei nicht gegeben werden");
    std::vector<std::string> present;
    if (!attributeNames(fd, present))
        failed("Die erweiterten Attribute der neuen Datei können nicht gelesen werden");
    // What the new file got of its own (a folder's default ACL) and the
    // old one did not have goes.
    for (const std::string& name : present) {
        const bool kept = std::any_of(attributes_.begin(), attributes_.end(),
                                      [&](const auto& attribute) { return attribute.first == name; });
        if (!kept && concerns(name) && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            failed("Das erweiterte Attribut " + name + " kann von der neuen Datei nicht entfernt werden");
    }
    for (const auto& [name, value] : attributes_) {
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0)
            continue;
        const int error = errno;
        std::string there;
        if (!attributeValue(fd, name, there) || there != value) {
            errno = error;
            failed("Das erweiterte Attribut " + name +
                   " der Datei kann der neuen Datei nicht gegeben werden");
        }
    }
    if ((::fstat(fd, &now) != 0 || (now.st_mode & 07777) != mode_) && ::fchmod(fd, mode_) != 0)
        failed("Die Zugriffsrechte der Datei können der neuen Datei nicht gegeben werden");
    return result;
}

} // namespace tessarin
