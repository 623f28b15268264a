#include "xbase/replacement_file.h"

#include "core/file_rights.h"
#include "core/open_file_table.h"
#include "core/unnamed_file.h"

#include <fcntl.h>
#include <signal.h>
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (nameUnnamedFile(fd, name))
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

// The process that named a file beside its target: the number after
// ".tmp" in the name, or 0 for another name.
pid_t namingProcess(const std::string& name, const std::string& target) {
    const std::string prefix = target + ".tmp";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
        name.size() - prefix.size() > 9)
        return 0;
    return pid_t(std::stol(name.substr(prefix.size())));
}

// Whether a process of this number runs on this machine.
bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the file unless a descriptor of it is open anywhere on this
// machine, which no lock shows: a process may hold it without one, and its
// number may mean nothing here (another PID namespace). The system grants a
// write lease only while no other descriptor of the file is open, by any
// process, and keeps others from opening it while the lease is held. Where
// it grants none (a file system without leases, such as a network one, or
// a file of another user), the caller's looks at the process and the share
// lock decide alone.
void removeUnlessOpenElsewhere(const std::filesystem::path& path) {
    // Not kept waiting by another's lease on it, nor through a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // An open elsewhere while the lease is held signals this process; the
    // signal is one that does nothing unless asked for, not SIGIO, which
    // would end it.
    (void)::fcntl(fd, F_SETSIG, SIGURG);
    const bool leased = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (leased || errno != EAGAIN) {
        struct stat open {};
        struct stat named {};
        if (::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino)
            ::unlink(path.c_str());
    }
    if (leased)
        (void)::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
}

} // namespace

void ReplacementFile::removeLeftBeside(const std::filesystem::path& target) {
    std::error_code error;
    const std::string targetName = target.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
        const std::string name = entry.path().filename().string();
        const pid_t pid = namingProcess(name, targetName);
        std::error_code kind;
        if (pid <= 0 || !entry.is_regular_file(kind) || entry.is_symlink(kind))
            continue;
        // A file whose process runs here stays, and so does one that a
        // process holds open (its share lock, seen across machines too, or
        // any open descriptor of it on this machine).
        if (pid == ::getpid() ? OpenFileTable::isOpenHere(entry.path())
                              : processRuns(pid) || OpenFileTable::isInUse(entry.path()))
            continue;
        removeUnlessOpenElsewhere(entry.path());
    }
}

ReplacementFile::ReplacementFile(std::filesystem::path target, int targetFd)
    : target_(std::move(target)), targetStamp_(stampOf(targetFd)) {
    std::string refusal;
    const FileRights rights = FileRights::of(targetFd, refusal);
    if (refusal.empty())
        refusal = rights.namesLeftBehind();
    if (!refusal.empty()) {
        status_ = Status::failure(refusal);
        return;
    }
#ifdef O_TMPFILE
    writeFd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (writeFd_ < 0) {
        name_ = nameBeside(target_);
        writeFd_ = createNamed(name_);
        // Held as an exclusive open holds a file, while it is written under
        // its name: nobody takes it for one that a process left.
        struct flock held {};
        held.l_type = F_WRLCK;
        held.l_whence = SEEK_SET;
        held.l_start = 0x7FFFFFFF;
        held.l_len = 1;
        if (writeFd_ >= 0)
            (void)::fcntl(writeFd_, F_SETLK, &held);
    }
    if (writeFd_ < 0) {
        status_ = nameFailure("Die neue Datei neben ihr kann nicht angelegt werden", name_);
        name_.clear();
        return;
    }
    // Every user sees it as the file it replaces, or it is not made.
    if (std::string withheld = rights.giveTo(writeFd_); !withheld.empty())
        status_ = Status::failure(std::move(withheld));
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

Status ReplacementFile::nameFailure(const char* what, const std::filesystem::path& name) const {
    // The system says only that a folder is in the way, not which one.
    const int cause = errno;
    struct stat there {};
    if (::lstat(name.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
        return Status::failure(std::string(what) + ": an ihrer Stelle steht der Ordner " + name.string());
    errno = cause;
    return failure(what);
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
            return nameFailure("Die neue Datei neben ihr kann nicht benannt werden", name);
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
