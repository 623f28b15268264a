#pragma once
// Byte-range locks of this process over fcntl. fcntl locks belong to the
// process, so two table objects of one process would never see each other's
// locks through them; this table keeps who holds what, refuses conflicting
// locks between owners of one process and takes the fcntl lock for other
// processes.
#include "xbase/tessarin_xbase_export.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT LockTable {
public:
    enum class Kind { Shared, Exclusive };

    // `owner` identifies the holder (a table object); `fd` is any descriptor
    // of the file opened through OpenFileTable.
    static bool tryLock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind);
    // Waits up to waitLimit() for the lock.
    static bool lock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind);
    // How long any lock of the engine (table header, memo file, NTX and CDX
    // index) waits for another program before giving up: 10 seconds; tests
    // shorten it.
    static std::chrono::milliseconds waitLimit();
    static void setWaitLimit(std::chrono::milliseconds limit);
    // Repeats the attempt, pausing between tries, until it succeeds or the
    // wait limit has passed.
    static bool retryUntilLimit(const std::function<bool()>& attempt);
    static void unlock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length);
    // Releases the owner's one-byte locks at these offsets, in one call
    // where no other lock of this process lies between them.
    static void unlockBytes(int fd, const void* owner, std::vector<std::uint64_t> offsets);
    static void unlockAll(int fd, const void* owner);
    static bool holds(int fd, const void* owner, std::uint64_t offset, std::uint64_t length);
    // Whether another owner of this process, or another process, holds one
    // lock over all of the bytes (a table's lock over its records' bytes),
    // rather than locks over some of them only, or none.
    static bool heldWholeElsewhere(int fd, const void* owner, std::uint64_t offset, std::uint64_t length);
};

} // namespace tessarin::xbase
