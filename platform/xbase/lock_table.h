#pragma once
// Byte-range locks of this process over fcntl. fcntl locks belong to the
// process, so two table objects of one process would never see each other's
// locks through them; this table keeps who holds what, refuses conflicting
// locks between owners of one process and takes the fcntl lock for other
// processes.
#include <chrono>
#include <cstdint>

namespace tessarin::xbase {

class LockTable {
public:
    enum class Kind { Shared, Exclusive };

    // `owner` identifies the holder (a table object); `fd` is any descriptor
    // of the file opened through OpenFileTable.
    static bool tryLock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind);
    // Waits up to `timeout` for the lock.
    static bool lock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind,
                     std::chrono::milliseconds timeout);
    static void unlock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length);
    static void unlockAll(int fd, const void* owner);
    static bool holds(int fd, const void* owner, std::uint64_t offset, std::uint64_t length);
};

} // namespace tessarin::xbase
