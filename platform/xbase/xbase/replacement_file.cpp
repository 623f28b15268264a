#include "xbase/replacement_file.h"

#include "core/open_file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tessarin::xbase {
namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path nameBeside(const std::filesystem::path& target) {
    std::filesystem::path name = target;
    name += ".tmp" + std::to_string(::getpid());
    return name;
}

// A name for the open file that has none; one a process of the same number
// left behind is taken over.
bool linkUnnamed(int fd, const std::filesystem::path& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST || ::unlink(name.c_str()) != 0)
            return false;
    }
    return false;
}

int createNamed(const std::filesystem::path& name) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST || ::unlink(name.c_str()) != 0)
            return fd;
    }
    return -1;
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target, int targetFd)
    : target_(std::move(target)), targetStamp_(stampOf(targetFd)) {
#ifdef O_TMPFILE
    writeFd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (writeFd_ < 0) {
        name_ = nameBeside(target_);
        writeFd_ = createNamed(name_);
    }
    if (writeFd_ < 0) {
        name_.clear();
        status_ = failure("Die neue Datei neben ihr kann nicht angelegt werden");
        return;
    }
    struct stat old {};
    if (::fstat(targetFd, &old) == 0) {
        // Owner first: a change of owner may clear bits of the mode.
        (void)::fchown(writeFd_, old.st_uid, old.st_gid);
        (void)::fchmod(writeFd_, old.st_mode & 07777);
    }
}

ReplacementFile::~ReplacementFile() {
    if (!name_.empty())
        ::unlink(name_.c_str());
    if (writeFd_ >= 0)
        ::close(writeFd_);
    OpenFileTable::close(openFd_);
}

Status ReplacementFile::failure(const char* what) const {
    return Status::failure(std::string(what) + ": " + systemErrorText(errno));
}

Status ReplacementFile::write(const void* bytes, std::size_t size, std::uint64_t offset) {
    if (writeAt(writeFd_, bytes, size, offset))
        return Status::success();
    return failure("Die neue Datei neben ihr kann nicht geschrieben werden");
}

Status ReplacementFile::sync() {
    if (::fdatasync(writeFd_) == 0)
        return Status::success();
    return failure("Die neue Datei neben ihr kann nicht auf die Platte geschrieben werden");
}

Status ReplacementFile::open() {
    if (name_.empty()) {
        const std::filesystem::path name = nameBeside(target_);
        if (!linkUnnamed(writeFd_, name))
            return failure("Die neue Datei neben ihr kann nicht benannt werden");
        name_ = name;
    }
    // Closed before the exclusive open: closing any descriptor of a file
    // later would drop the locks that open takes.
    ::close(writeFd_);
    writeFd_ = -1;
    std::string error;
    openFd_ =
        OpenFileTable::open(name_, OpenFileTable::Access::ReadWrite, OpenFileTable::Share::Exclusive, error);
    if (openFd_ < 0)
        return Status::failure("Die neue Datei neben ihr kann nicht geöffnet werden: " + error);
    return Status::success();
}

Status ReplacementFile::targetAsItWas() {
    if (fileChangeSince(target_, targetStamp_) == FileChange::None)
        return Status::success();
    return Status::failure("Die Datei wurde von einem anderen Programm gekürzt, verlängert oder ersetzt");
}

Status ReplacementFile::replaceTarget(int& fd) {
    if (Status st = targetAsItWas(); !st)
        return st;
    if (::rename(name_.c_str(), target_.c_str()) != 0)
        return failure("Die neue Datei kann nicht an ihre Stelle gesetzt werden");
    name_.clear();
    // The new name on the disk too, where the folder can be handed to it.
    if (const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    fd = openFd_;
    openFd_ = -1;
    return Status::success();
}

} // namespace tessarin::xbase
