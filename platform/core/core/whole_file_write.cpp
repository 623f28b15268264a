#include "core/whole_file_write.h"

#include "core/file_rights.h"
#include "core/system_error_text.h"
#include "core/tool_output.h"
#include "core/unnamed_file.h"

#include <cerrno>
#include <chrono>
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

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether `name` is what a writer of `file` names its new file:
// ".<file>.<process>.<n>".
bool isNewFileOf(std::string_view name, const std::string& file) {
    const std::string prefix = "." + file + ".";
    if (!name.starts_with(prefix))
        return false;
    name.remove_prefix(prefix.size());
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && allDigits(name.substr(0, dot)) && allDigits(name.substr(dot + 1));
}

// Whether `name` in the folder still leads to the open file `fd`.
bool leadsTo(const fs::path& name, int fd) {
    struct stat named {
    }, open{};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Removes the new files of `target` that writers ended on the way left. A
// writer holds its new file locked from before it has a name until it has
// taken the target's place, so a file of that name that can be locked has
// no writer any more, whatever process (in whatever PID namespace, on
// whatever machine) made it.
void removeLeftovers(const fs::path& target) {
    const std::string file = target.filename().string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), error)) {
        if (!isNewFileOf(entry.path().filename().string(), file))
            continue;
        // Open to write where it may be: a file system that locks through
        // byte ranges (NFS) locks only what is open to write.
        int fd = ::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            leadsTo(entry.path(), fd))
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// A name for the new file beside `target`: ".<file>.<process>.<n>".
fs::path newFileName(const fs::path& target, unsigned attempt) {
    static const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path name = target;
    name.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string((seed + attempt) % 1000000));
    return name;
}

// The new file that takes the place of `target`, locked by this writer
// from its first moment on (see removeLeftovers). It has no name while it
// is written where the file system allows that; a writer ended on the way
// then leaves nothing at all.
class NewFile {
public:
    explicit NewFile(const fs::path& target) : target_(target) {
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
        if (!name_.empty())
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
        if (name_.empty())
            for (unsigned attempt = 0; name_.empty() && attempt < 100; ++attempt) {
                const fs::path name = newFileName(target_, attempt);
                if (nameUnnamedFile(fd_, name))
                    name_ = name;
                else if (errno != EEXIST)
                    return errno;
            }
        if (name_.empty())
            return EEXIST;
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            return errno;
        name_.clear();
        const int closed = closeChecked(fd_);
        fd_ = -1;
        return closed;
    }

private:
    // Where the file system makes no file without a name: made under its
    // name and locked at once. Another writer may have taken it for a
    // leftover in between and removed it; then it is made again.
    void createNamed() {
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const fs::path name = newFileName(target_, attempt);
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno == EEXIST)
                continue;
            if (fd_ < 0)
                break;
            if (::flock(fd_, LOCK_EX) == 0 && leadsTo(name, fd_)) {
                name_ = name;
                return;
            }
            ::close(fd_);
            fd_ = -1;
        }
        error_ = fd_ < 0 && errno != 0 ? errno : EEXIST;
    }

    fs::path target_;
    fs::path name_; // beside the target, while it has one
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

WholeFileWrite writeFileWhole(const fs::path& path, std::string_view bytes) {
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
    removeLeftovers(target);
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
