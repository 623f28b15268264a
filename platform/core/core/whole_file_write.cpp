#include "core/whole_file_write.h"

#include "core/file_rights.h"
#include "core/system_error_text.h"
#include "core/tool_output.h"
#include "core/unnamed_file.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

int closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Writes into what stands at `path` (a device, a pipe): there is no file to
// put in its place.
WholeFileWrite writeInPlace(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return WholeFileWrite::ofError(errno);
    const int error = writeAll(fd, bytes);
    const int closed = closeChecked(fd);
    return WholeFileWrite::ofError(error != 0 ? error : closed);
}

// Whether `name` in the folder still leads to the open file `fd`.
bool leadsTo(const fs::path& name, int fd) {
    struct stat named {
    }, open{};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// The one name beside `target` that a writer of it gives its new file. One
// name for every writer, not one each, so that what a writer ended on the
// way left there is found by looking the name up, never by listing the
// folder, whose files a write would otherwise pay for one by one.
fs::path newFileName(const fs::path& target) {
    fs::path name = target;
    name.replace_filename("." + target.filename().string() + ".tessarin-neu");
    return name;
}

// Makes way for a new file at `name`, where another writer's new file
// stands. A writer holds its new file locked from before it has a name
// until it has taken the target's place, so this waits until that writer is
// done; a file the name still leads to then has no writer any more, whatever
// process (in whatever PID namespace, on whatever machine) made it, and is
// removed. Answers 0 or an errno.
int makeWayAt(const fs::path& name) {
    // Open to write where it may be: a file system that locks through byte
    // ranges (NFS) locks only what is open to write.
    int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EEXIST;
    while (error == 0 && ::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            error = errno;
    if (error == 0 && leadsTo(name, fd) && ::unlink(name.c_str()) != 0 && errno != ENOENT)
        error = errno;
    ::close(fd);
    return error;
}

// How often a writer tries again for the name of its new file: each time
// another writer took it in the moment between a look and a claim.
constexpr unsigned kNameAttempts = 100;

// The new file that takes the place of `target`, locked by this writer
// from its first moment on (see makeWayAt). It has no name while it is
// written where the file system allows that; a writer ended on the way
// then leaves nothing at all.
class NewFile {
public:
    explicit NewFile(const fs::path& target) : target_(target), name_(newFileName(target)) {
#ifdef O_TMPFILE
        fd_ = ::open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            error_ = errno;
            closeChecked(fd_);
            fd_ = -1;
            return;
        }
#endif
        if (fd_ < 0)
            createNamed();
    }
    ~NewFile() {
        if (named_)
            ::unlink(name_.c_str());
        if (fd_ >= 0)
            ::close(fd_);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int fd() const {
        return fd_;
    }
    // The errno of what failed in making it; 0 while it is there.
    int error() const {
        return fd_ >= 0 ? 0 : error_;
    }

    // Puts the written file in the target's place, named beside it only
    // for that moment, and closes it; answers 0 or an errno.
    int replaceTarget() {
        if (::fsync(fd_) != 0 && errno != EINVAL)
            return errno;
        for (unsigned attempt = 0; !named_ && attempt < kNameAttempts; ++attempt) {
            if (nameUnnamedFile(fd_, name_))
                named_ = true;
            else if (errno != EEXIST)
                return errno;
            else if (const int error = makeWayAt(name_); error != 0)
                return error;
        }
        if (!named_)
            return EEXIST;
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            return errno;
        named_ = false;
        const int closed = closeChecked(fd_);
        fd_ = -1;
        return closed;
    }

private:
    // Where the file system makes no file without a name: made under its
    // name and locked at once. Another writer may have taken it for a
    // leftover in between and removed it; then it is made again.
    void createNamed() {
        for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno == EEXIST) {
                if ((error_ = makeWayAt(name_)) != 0)
                    return;
                continue;
            }
            if (fd_ < 0) {
                error_ = errno;
                return;
            }
            if (::flock(fd_, LOCK_EX) != 0) {
                // Unlocked, it would be anybody's leftover: it goes.
                error_ = errno;
                if (leadsTo(name_, fd_))
                    ::unlink(name_.c_str());
                ::close(fd_);
                fd_ = -1;
                return;
            }
            if (leadsTo(name_, fd_)) {
                named_ = true;
                return;
            }
            ::close(fd_);
            fd_ = -1;
        }
        error_ = EEXIST;
    }

    fs::path target_;
    fs::path name_;      // beside the target
    bool named_ = false; // while name_ leads to this file
    int fd_ = -1;
    int error_ = 0;
};

// The rights of the file at `target`, which the process may write; nullopt
// with `failure` set where they cannot be read.
std::optional<FileRights> rightsOf(const fs::path& target, std::string& failure) {
    int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = "Die Rechte der Datei können nicht gelesen werden: " + systemErrorText(errno);
        return std::nullopt;
    }
    const FileRights rights = FileRights::of(fd, failure);
    ::close(fd);
    if (failure.empty())
        failure = rights.namesLeftBehind();
    return failure.empty() ? std::optional<FileRights>(rights) : std::nullopt;
}

} // namespace

std::string WholeFileWrite::message(const std::string& file) const {
    if (!refusal_.empty())
        return "Die Datei \"" + file + "\" wird nicht geschrieben: " + refusal_ + ".";
    return cutFileMessage(file, error_);
}

fs::path fileReallyWritten(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error)
        real = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error) : real;
}

std::optional<WholeFileWrite> refusalOfLinkToNoFile(const fs::path& path) {
    struct stat link {
    }, file{};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || ::stat(path.c_str(), &file) == 0)
        return std::nullopt;
    if (errno == ELOOP)
        return WholeFileWrite::refused("Die symbolische Verknüpfung an ihrer Stelle führt im Kreis");
    if (errno == ENOENT || errno == ENOTDIR)
        return WholeFileWrite::refused("Die symbolische Verknüpfung an ihrer Stelle führt ins Leere");
    return WholeFileWrite::ofError(errno);
}

WholeFileWrite writeFileWhole(const fs::path& path, std::string_view bytes) {
    if (auto refused = refusalOfLinkToNoFile(path))
        return *refused;
    const fs::path target = fileReallyWritten(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? WholeFileWrite::ofError(EISDIR) : writeInPlace(path, bytes);
    // The rename would replace a file that its owner made read-only.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return WholeFileWrite::ofError(errno);
    std::optional<FileRights> rights;
    if (exists) {
        std::string refusal;
        if (!(rights = rightsOf(target, refusal)))
            return WholeFileWrite::refused(refusal);
    }
    NewFile file(target);
    if (file.error() != 0)
        return WholeFileWrite::ofError(file.error());
    // The new file is what the old one was, or nothing is written.
    if (rights)
        if (std::string withheld = rights->giveTo(file.fd()); !withheld.empty())
            return WholeFileWrite::refused(withheld);
    if (const int error = writeAll(file.fd(), bytes); error != 0)
        return WholeFileWrite::ofError(error);
    return WholeFileWrite::ofError(file.replaceTarget());
}

} // namespace tessarin
