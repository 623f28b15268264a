#include "core/open_file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin {
namespace {

constexpr off_t shareLockOffset = 0x7FFFFFFF;

struct Entry {
    int opens = 0;
    bool exclusive = false;
    bool lockHeld = false;
    std::vector<int> parked; // descriptors whose open ended but that must stay open
};

struct Registry {
    std::mutex mutex;
    std::map<FileIdentity, Entry> files;
    std::map<int, FileIdentity> byFd;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

FileIdentity identityOfStat(const struct stat& st) {
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileIdentity> identityOfPath(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOfStat(st);
}

bool setShareLock(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = shareLockOffset;
    fl.l_len = 1;
    return fcntl(fd, F_SETLK, &fl) == 0;
}

std::function<void()>& actionBeforeLock() {
    static std::function<void()> action;
    return action;
}

// Whether the name leads to the open file `open`. A name that another
// program put another file under (a pack renaming its packed copy over it)
// since it was opened leads elsewhere, or nowhere.
bool nameLeadsTo(const std::filesystem::path& path, const FileIdentity& open) {
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 && identityOfStat(named) == open;
}

// How often an open starts again for a name that led to another file once
// it held the file's lock: each time another program replaced the file in
// that moment, which a program that packs it in a loop can do again and
// again, but not for ever.
constexpr int kOpensForAReplacedFile = 100;

// True when another process holds a share lock on the file.
bool lockedElsewhere(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = shareLockOffset;
    fl.l_len = 1;
    if (fcntl(fd, F_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

} // namespace

int OpenFileTable::open(const std::filesystem::path& path, Access access, Share share, std::string& error) {
    // The lock is taken on the file the name led to when it was opened; the
    // file is the one to work on only when the name still leads to it once
    // the lock is held. Else another program put another file in its place
    // meanwhile, and what is written to the old one would be lost with it.
    for (int attempt = 0; attempt < kOpensForAReplacedFile; ++attempt) {
        const int fd = openOnce(path, access, share, error);
        // The open file's identity as the table keeps it since its open:
        // the system is not asked twice.
        if (fd < 0 || nameLeadsTo(path, identityOf(fd)))
            return fd;
        close(fd);
    }
    error = "ein anderes Programm hat sie beim Öffnen immer wieder durch eine andere Datei ersetzt";
    errno = EBUSY;
    return -1;
}

void OpenFileTable::runBeforeLock(std::function<void()> action) {
    actionBeforeLock() = std::move(action);
}

int OpenFileTable::openOnce(const std::filesystem::path& path, Access access, Share share,
                            std::string& error) {
    const bool exclusive = share == Share::Exclusive;
    // A file opened to be written is never reached through a link in its
    // place: what the link points at (another program's file, a file outside
    // the folder) stays untouched. Links to folders on the way are fine.
    int flags = (access == Access::ReadWrite ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0 && access == Access::ReadOnly && exclusive)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        struct stat link {};
        if (cause == ELOOP && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            error = "sie ist eine symbolische Verknüpfung, durch die nicht geschrieben wird";
        else
            error = std::strerror(cause);
        errno = cause;
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "keine Datei";
        ::close(fd);
        return -1;
    }
    const FileIdentity id = identityOfStat(st);
    if (auto action = std::exchange(actionBeforeLock(), nullptr))
        action();

    Registry& reg = registry();
    std::lock_guard guard(reg.mutex);
    Entry& entry = reg.files[id];
    if (entry.opens > 0 && (entry.exclusive || exclusive)) {
        error = "die Datei wird bereits verwendet";
        entry.parked.push_back(fd); // closing it now would drop the locks of the other opens
        return -1;
    }
    if (entry.opens == 0) {
        // First open in this process: take the share lock. A read-only
        // descriptor can only take a read lock, which still keeps others from
        // an exclusive open.
        const bool writable = (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
        short type = exclusive && writable ? F_WRLCK : F_RDLCK;
        if (!setShareLock(fd, type)) {
            if (errno == EAGAIN || errno == EACCES) {
                error = exclusive ? "die Datei wird von einem anderen Programm verwendet"
                                  : "die Datei ist von einem anderen Programm exklusiv geöffnet";
                if (entry.parked.empty())
                    reg.files.erase(id);
                ::close(fd);
                return -1;
            }
            entry.lockHeld = false; // file system without locks: carry on
        } else {
            entry.lockHeld = true;
        }
        if (exclusive && !writable && lockedElsewhere(fd)) {
            error = "die Datei wird von einem anderen Programm verwendet";
            ::close(fd);
            if (entry.parked.empty())
                reg.files.erase(id);
            return -1;
        }
        entry.exclusive = exclusive;
    }
    ++entry.opens;
    reg.byFd[fd] = id;
    return fd;
}

void OpenFileTable::close(int fd) {
    if (fd < 0)
        return;
    Registry& reg = registry();
    std::lock_guard guard(reg.mutex);
    auto it = reg.byFd.find(fd);
    if (it == reg.byFd.end()) {
        ::close(fd);
        return;
    }
    const FileIdentity id = it->second;
    reg.byFd.erase(it);
    Entry& entry = reg.files[id];
    if (--entry.opens > 0) {
        entry.parked.push_back(fd);
        return;
    }
    for (int parked : entry.parked)
        ::close(parked);
    ::close(fd); // drops the share lock and every other lock of this process
    reg.files.erase(id);
}

bool OpenFileTable::isOpenHere(const std::filesystem::path& path) {
    const std::optional<FileIdentity> id = identityOfPath(path);
    if (!id)
        return false;
    Registry& reg = registry();
    std::lock_guard guard(reg.mutex);
    auto it = reg.files.find(*id);
    return it != reg.files.end() && it->second.opens > 0;
}

bool OpenFileTable::isInUse(const std::filesystem::path& path) {
    return isOpenHere(path) || isOpenElsewhere(path);
}

bool OpenFileTable::isOpenElsewhere(const std::filesystem::path& path) {
    const std::optional<FileIdentity> id = identityOfPath(path);
    if (!id)
        return false;
    {
        // A descriptor of this process's own open asks the system; opening
        // and closing another one would drop every lock this process holds
        // on the file.
        Registry& reg = registry();
        std::lock_guard guard(reg.mutex);
        for (const auto& [fd, identity] : reg.byFd)
            if (identity == *id)
                return lockedElsewhere(fd);
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = lockedElsewhere(fd);
    ::close(fd);
    return locked;
}

FileIdentity OpenFileTable::identityOf(int fd) {
    {
        // Files opened here are known without asking the system.
        Registry& reg = registry();
        std::lock_guard guard(reg.mutex);
        if (auto it = reg.byFd.find(fd); it != reg.byFd.end())
            return it->second;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return {};
    return identityOfStat(st);
}

} // namespace tessarin
