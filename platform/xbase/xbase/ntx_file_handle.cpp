#include "xbase/ntx_file_handle.h"

#include "core/open_file_table.h"
#include "xbase/file_io.h"
#include "xbase/lock_table.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarin::xbase {

namespace {

constexpr off_t kLockOffset = 1000000000;

std::mutex registryMutex;
std::map<std::pair<std::uint64_t, std::uint64_t>, std::weak_ptr<NtxFileHandle>>& registry() {
    static std::map<std::pair<std::uint64_t, std::uint64_t>, std::weak_ptr<NtxFileHandle>> handles;
    return handles;
}

} // namespace

std::shared_ptr<NtxFileHandle> NtxFileHandle::open(const std::filesystem::path& path, bool create,
                                                   Status& status) {
    std::lock_guard guard(registryMutex);
    // Join a handle this process already has, without opening the file again:
    // closing a second descriptor would drop the locks held through the first.
    // A link in the file's place is not followed to the handle of its target.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        auto it = registry().find({std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)});
        if (it != registry().end()) {
            if (auto existing = it->second.lock()) {
                status = Status::success();
                return existing;
            }
        }
    }
    if (create) {
        // A new file is made here (never through a link: O_EXCL does not
        // follow one); an existing one is opened like any other, never
        // through a second descriptor that might be closed under a lock.
        const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0)
            ::close(made);
    }
    // Through the process-wide table of open files, so that the file counts
    // as in use (it cannot be deleted or opened exclusively meanwhile).
    std::string error;
    bool writable = true;
    // The open to write refuses a link in the file's place, whether the file
    // was just made or is opened as it is.
    int fd = OpenFileTable::open(path, OpenFileTable::Access::ReadWrite, OpenFileTable::Share::Shared, error);
    if (fd < 0 && !create && (errno == EACCES || errno == EROFS)) {
        writable = false;
        fd = OpenFileTable::open(path, OpenFileTable::Access::ReadOnly, OpenFileTable::Share::Shared, error);
    }
    if (fd < 0) {
        status = Status::failure("Die Indexdatei " + path.string() + " kann nicht geöffnet werden: " + error);
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        OpenFileTable::close(fd);
        status = Status::failure("Die Indexdatei " + path.string() + " kann nicht gelesen werden.");
        return nullptr;
    }
    const auto key = std::make_pair(std::uint64_t(st.st_dev), std::uint64_t(st.st_ino));
    std::shared_ptr<NtxFileHandle> handle(new NtxFileHandle(path, fd, writable, key.first, key.second));
    handle->head_.attach(fd, writable);
    registry()[key] = handle;
    status = Status::success();
    return handle;
}

NtxFileHandle::~NtxFileHandle() {
    head_.detach();
    {
        std::lock_guard guard(registryMutex);
        auto it = registry().find({device_, inode_});
        if (it != registry().end() && it->second.expired())
            registry().erase(it);
    }
    OpenFileTable::close(fd_);
}

bool NtxFileHandle::setLock(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    if (type == F_UNLCK)
        return ::fcntl(fd_, F_SETLK, &fl) == 0;
    // Bounded like every lock of the engine: another program holding the
    // byte must not stall this one forever.
    bool failedHard = false;
    const auto attempt = [&] {
        struct flock request = fl;
        if (::fcntl(fd_, F_SETLK, &request) == 0)
            return true;
        failedHard = errno != EAGAIN && errno != EACCES && errno != EINTR;
        return failedHard;
    };
    // A free lock, the usual case, is taken without setting up the wait.
    const bool taken = attempt() || LockTable::retryUntilLimit(attempt);
    return taken && !failedHard;
}

Status NtxFileHandle::acquireShared() {
    std::lock_guard guard(mutex_);
    if (shared_ == 0 && exclusive_ == 0 && !setLock(F_RDLCK))
        return lockError();
    ++shared_;
    return Status::success();
}

Status NtxFileHandle::acquireExclusive() {
    std::lock_guard guard(mutex_);
    if (!writable_)
        return Status::failure("Die Indexdatei ist schreibgeschützt.");
    if (exclusive_ == 0 && !setLock(F_WRLCK))
        return lockError();
    ++exclusive_;
    return Status::success();
}

Status NtxFileHandle::lockError() const {
    return Status::failure("Die Indexdatei " + path_.string() + " ist von einem anderen Programm gesperrt.");
}

void NtxFileHandle::releaseShared() {
    std::lock_guard guard(mutex_);
    if (shared_ > 0 && --shared_ == 0 && exclusive_ == 0)
        setLock(F_UNLCK);
}

void NtxFileHandle::releaseExclusive() {
    std::lock_guard guard(mutex_);
    if (exclusive_ > 0 && --exclusive_ == 0)
        setLock(shared_ > 0 ? F_RDLCK : F_UNLCK);
}

std::uint64_t NtxFileHandle::size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

namespace {

// pread/pwrite until all is done; false on an error or the end of the file.
template <typename Byte, typename Call>
bool transferAll(Byte* p, std::uint64_t offset, std::size_t size, Call call) {
    while (size > 0) {
        const ssize_t n = call(p, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += std::uint64_t(n);
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool NtxFileHandle::readAt(std::uint64_t offset, void* data, std::size_t size) const {
    return transferAll(static_cast<char*>(data), offset, size,
                       [this](char* p, std::size_t n, off_t at) { return ::pread(fd_, p, n, at); });
}

bool NtxFileHandle::readHead(void* data, std::size_t size) {
    std::lock_guard guard(mutex_);
    return head_.read(data, size) || readAt(0, data, size);
}

bool NtxFileHandle::writeAt(std::uint64_t offset, const void* data, std::size_t size) const {
    countWrite();
    return transferAll(static_cast<const char*>(data), offset, size,
                       [this](const char* p, std::size_t n, off_t at) { return ::pwrite(fd_, p, n, at); });
}

bool NtxFileHandle::writeHead(const void* data, std::size_t size) {
    std::lock_guard guard(mutex_);
    return head_.write(0, data, size) || writeAt(0, data, size);
}

bool NtxFileHandle::truncate(std::uint64_t size) const {
    return ::ftruncate(fd_, off_t(size)) == 0;
}

} // namespace tessarin::xbase
