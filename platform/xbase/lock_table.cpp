/*
 * Keeps one map, shared by the whole process, from file identity to the byte ranges each owner
 * holds, guarded by one mutex. Each granted range is also taken as an fcntl lock so other
 * processes see it. tryLock checks the map first: the same owner asking again for the same range
 * and kind succeeds at once, and an overlapping range of another owner conflicts when either side
 * is exclusive; only then is the kernel lock taken. lock repeats tryLock with growing pauses until
 * the wait limit passes. Unlocking drops the entry, then puts back the kernel locks of other
 * owners over the same bytes.
 */
#include "xbase/lock_table.h"

#include "core/open_file_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tessarin::xbase {
namespace {

// The wait limit in milliseconds, read by each retry loop; it is atomic so setWaitLimit can change
// it from any thread without taking the table mutex.
std::atomic<std::int64_t> waitLimitMs{10000};

struct Held {
    const void* owner;
    std::uint64_t offset;
    std::uint64_t length;
    LockTable::Kind kind;
};

struct Locks {
    std::mutex mutex;
    // Keyed by file identity rather than descriptor, so two descriptors of one file opened through
    // OpenFileTable share one list of holdings.
    std::map<FileIdentity, std::vector<Held>> files;
};

Locks& locks() {
    // A function-local static is built on first use, so no other static's initialisation order
    // matters.
    static Locks instance;
    return instance;
}

// Ranges are half-open: offset 10 length 2 and offset 12 length 1 do not overlap, while offset 10
// length 2 and offset 11 length 1 do.
bool overlaps(const Held& h, std::uint64_t offset, std::uint64_t length) {
    return h.offset < offset + length && offset < h.offset + h.length;
}

// F_SETLK does not wait; a lock held by another process makes it return false at once, and
// retryUntilLimit does the waiting.
bool setLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    return fcntl(fd, F_SETLK, &fl) == 0;
}

// Gives back this process's lock on the bytes. Locks of other owners over
// the same bytes were merged into ours by the kernel; they are put back.
void giveBack(int fd, const std::vector<Held>& held, std::uint64_t offset, std::uint64_t length) {
    // Unlocking the range drops the kernel lock of the whole process there, even where another
    // owner here still holds those bytes. Example: owner A holds offset 0 length 10 shared and
    // owner B releases offset 5 length 2; the kernel drops 5..6, and the loop re-takes A's read
    // lock over 0..9.
    setLock(fd, F_UNLCK, offset, length);
    for (const Held& h : held)
        if (overlaps(h, offset, length))
            setLock(fd, h.kind == LockTable::Kind::Exclusive ? F_WRLCK : F_RDLCK, h.offset, h.length);
}

} // namespace

bool LockTable::tryLock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    // operator[] makes an empty list for a file seen for the first time; unlock and unlockBytes
    // remove the list again once it is empty.
    std::vector<Held>& held = all.files[id];
    for (const Held& h : held) {
        // The same owner, range and kind counts as already held, so a repeated call adds no second
        // entry and no second kernel lock.
        if (h.owner == owner && h.offset == offset && h.length == length && h.kind == kind)
            return true;
        // Shared holdings of different owners may overlap. An owner never conflicts with itself,
        // so it can hold overlapping ranges of different kinds as separate entries.
        if (h.owner != owner && overlaps(h, offset, length) &&
            (h.kind == Kind::Exclusive || kind == Kind::Exclusive))
            return false;
    }
    // The kernel lock is taken while the mutex is still held, so no other owner of this process
    // can get in between the check and the take.
    if (!setLock(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, offset, length))
        return false;
    held.push_back(Held{owner, offset, length, kind});
    return true;
}

bool LockTable::lock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind) {
    return retryUntilLimit([&] { return tryLock(fd, owner, offset, length, kind); });
}

std::chrono::milliseconds LockTable::waitLimit() {
    return std::chrono::milliseconds(waitLimitMs.load(std::memory_order_relaxed));
}

void LockTable::setWaitLimit(std::chrono::milliseconds limit) {
    waitLimitMs.store(limit.count(), std::memory_order_relaxed);
}

// Pauses double from 20 µs up to a cap of 5 ms (20, 40, 80 … 2560, then 5000). There is always at
// least one attempt, even with a zero limit.
bool LockTable::retryUntilLimit(const std::function<bool()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + waitLimit();
    auto pause = std::chrono::microseconds(20);
    for (;;) {
        if (attempt())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

void LockTable::unlock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    auto it = all.files.find(id);
    if (it == all.files.end())
        return;
    std::vector<Held>& held = it->second;
    // Kind is not compared: the first entry of this owner with exactly this offset and length is
    // released, whatever its kind.
    auto mine = std::find_if(held.begin(), held.end(), [&](const Held& h) {
        return h.owner == owner && h.offset == offset && h.length == length;
    });
    if (mine == held.end())
        return;
    held.erase(mine);
    // The owner's own entry is erased before giveBack, so its lock is not taken again.
    giveBack(fd, held, offset, length);
    if (held.empty())
        all.files.erase(it);
}

// The offsets are taken by value so they can be sorted here for binary_search.
void LockTable::unlockBytes(int fd, const void* owner, std::vector<std::uint64_t> offsets) {
    if (offsets.empty())
        return;
    std::sort(offsets.begin(), offsets.end());
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    auto it = all.files.find(id);
    if (it == all.files.end())
        return;
    std::vector<Held>& held = it->second;
    // Only what the owner holds goes, each byte once.
    std::vector<std::uint64_t> released;
    released.reserve(offsets.size());
    // Only one-byte holdings of this owner whose offset is in the list are removed. An offset
    // listed twice still matches its holding only once.
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&](const Held& h) {
                                  if (h.owner != owner || h.length != 1 ||
                                      !std::binary_search(offsets.begin(), offsets.end(), h.offset))
                                      return false;
                                  released.push_back(h.offset);
                                  return true;
                              }),
               held.end());
    std::sort(released.begin(), released.end());
    // Runs of consecutive released bytes go back as one range: released 5, 6, 7, 10 gives
    // giveBack(5, length 3) and giveBack(10, length 1).
    for (std::size_t i = 0; i < released.size();) {
        std::size_t j = i + 1;
        while (j < released.size() && released[j] == released[j - 1] + 1)
            ++j;
        giveBack(fd, held, released[i], released[j - 1] + 1 - released[i]);
        i = j;
    }
    if (held.empty())
        all.files.erase(it);
}

void LockTable::unlockAll(int fd, const void* owner) {
    // The owner's entries are copied while the mutex is held and then released through unlock,
    // which takes the mutex itself; std::mutex is not recursive, so the scope must end first.
    std::vector<Held> mine;
    {
        const FileIdentity id = OpenFileTable::identityOf(fd);
        Locks& all = locks();
        std::lock_guard guard(all.mutex);
        auto it = all.files.find(id);
        if (it == all.files.end())
            return;
        for (const Held& h : it->second)
            if (h.owner == owner)
                mine.push_back(h);
    }
    for (const Held& h : mine)
        unlock(fd, owner, h.offset, h.length);
}

// Only an exact match of offset and length counts; a byte inside a larger holding is not reported
// as held.
bool LockTable::holds(int fd, const void* owner, std::uint64_t offset, std::uint64_t length) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    auto it = all.files.find(id);
    if (it == all.files.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const Held& h) {
        return h.owner == owner && h.offset == offset && h.length == length;
    });
}

} // namespace tessarin::xbase
