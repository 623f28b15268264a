#include "xbase/lock_table.h"

#include "core/open_file_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tessarin::xbase {
namespace {

std::atomic<std::int64_t> waitLimitMs{10000};

struct Held {
    const void* owner;
    std::uint64_t offset;
    std::uint64_t length;
    LockTable::Kind kind;
};

bool overlaps(const Held& h, std::uint64_t offset, std::uint64_t length) {
    return h.offset < offset + length && offset < h.offset + h.length;
}

// What this process holds on one file, by offset, so that the locks over a
// range are found without looking at every lock held: a run of appends
// holds hundreds of record locks.
class FileLocks {
public:
    bool empty() const { return byOffset_.empty(); }

    void add(const Held& h) {
        byOffset_.emplace(h.offset, h);
        longest_ = std::max(longest_, h.length);
    }

    // Calls f with each lock over the bytes; a lock of length 0 (to the end
    // of the file) is looked for among all.
    template <typename F> void forOverlapping(std::uint64_t offset, std::uint64_t length, F f) const {
        if (length == 0) {
            for (const auto& [at, h] : byOffset_)
                if (overlaps(h, offset, length))
                    f(h);
            return;
        }
        // A lock that begins further below than the longest one held is long
        // cannot reach the bytes.
        const std::uint64_t from = offset >= longest_ ? offset - longest_ + 1 : 0;
        for (auto it = byOffset_.lower_bound(from); it != byOffset_.end() && it->first < offset + length;
             ++it)
            if (overlaps(it->second, offset, length))
                f(it->second);
    }

    // Removes the owner's lock of exactly these bytes; false when it has none.
    bool remove(const void* owner, std::uint64_t offset, std::uint64_t length) {
        auto [first, last] = byOffset_.equal_range(offset);
        for (auto it = first; it != last; ++it) {
            if (it->second.owner == owner && it->second.length == length) {
                byOffset_.erase(it);
                // The longest lock gone (a file lock, not one of the many
                // one-byte locks): the bound comes down again.
                if (length == longest_ && length > 1)
                    recomputeLongest();
                return true;
            }
        }
        return false;
    }

    // Whether a lock lies on a byte after `from` and before `to`.
    bool anyBetween(std::uint64_t from, std::uint64_t to) const {
        if (to <= from + 1)
            return false;
        bool found = false;
        forOverlapping(from + 1, to - from - 1, [&](const Held&) { found = true; });
        return found;
    }

    bool holds(const void* owner, std::uint64_t offset, std::uint64_t length) const {
        auto [first, last] = byOffset_.equal_range(offset);
        return std::any_of(first, last, [&](const auto& entry) {
            return entry.second.owner == owner && entry.second.length == length;
        });
    }

    std::vector<Held> heldBy(const void* owner) const {
        std::vector<Held> mine;
        for (const auto& [at, h] : byOffset_)
            if (h.owner == owner)
                mine.push_back(h);
        return mine;
    }

private:
    void recomputeLongest() {
        longest_ = 0;
        for (const auto& [at, h] : byOffset_)
            longest_ = std::max(longest_, h.length);
    }

    std::multimap<std::uint64_t, Held> byOffset_;
    std::uint64_t longest_ = 0; // no lock held is longer
};

struct Locks {
    std::mutex mutex;
    std::map<FileIdentity, FileLocks> files;
};

Locks& locks() {
    static Locks instance;
    return instance;
}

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
void giveBack(int fd, const FileLocks& held, std::uint64_t offset, std::uint64_t length) {
    setLock(fd, F_UNLCK, offset, length);
    held.forOverlapping(offset, length, [&](const Held& h) {
        setLock(fd, h.kind == LockTable::Kind::Exclusive ? F_WRLCK : F_RDLCK, h.offset, h.length);
    });
}

// Runs f on what this process holds on fd's file, under the table's mutex,
// and forgets the file once nothing is held on it; nothing when nothing is.
template <typename F> void withHeld(int fd, F f) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    auto it = all.files.find(id);
    if (it == all.files.end())
        return;
    f(it->second);
    if (it->second.empty())
        all.files.erase(it);
}

} // namespace

bool LockTable::tryLock(int fd, const void* owner, std::uint64_t offset, std::uint64_t length, Kind kind) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    FileLocks& held = all.files[id];
    bool had = false;
    bool conflict = false;
    held.forOverlapping(offset, length, [&](const Held& h) {
        if (h.owner == owner && h.offset == offset && h.length == length && h.kind == kind)
            had = true;
        else if (h.owner != owner && (h.kind == Kind::Exclusive || kind == Kind::Exclusive))
            conflict = true;
    });
    if (had)
        return true;
    if (conflict || !setLock(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, offset, length))
        return false;
    held.add(Held{owner, offset, length, kind});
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

bool LockTable::retryUntilLimit(const std::function<bool()>& attempt) {
    if (attempt())
        return true; // the usual case, which needs no clock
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
    withHeld(fd, [&](FileLocks& held) {
        if (held.remove(owner, offset, length))
            giveBack(fd, held, offset, length);
    });
}

void LockTable::unlockBytes(int fd, const void* owner, std::vector<std::uint64_t> offsets) {
    if (offsets.empty())
        return;
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    withHeld(fd, [&](FileLocks& held) {
        // Only what the owner holds goes.
        std::vector<std::uint64_t> released;
        released.reserve(offsets.size());
        for (std::uint64_t offset : offsets)
            if (held.remove(owner, offset, 1))
                released.push_back(offset);
        // Bytes go together in one call as far as nothing this process
        // holds lies between them: the bytes between were not locked here, so
        // unlocking them too changes nothing (a table's header byte and a
        // new record's byte lie apart).
        for (std::size_t i = 0; i < released.size();) {
            std::size_t j = i + 1;
            while (j < released.size() && !held.anyBetween(released[j - 1], released[j]))
                ++j;
            giveBack(fd, held, released[i], released[j - 1] + 1 - released[i]);
            i = j;
        }
    });
}

void LockTable::unlockAll(int fd, const void* owner) {
    std::vector<Held> mine;
    withHeld(fd, [&](FileLocks& held) { mine = held.heldBy(owner); });
    for (const Held& h : mine)
        unlock(fd, owner, h.offset, h.length);
}

bool LockTable::holds(int fd, const void* owner, std::uint64_t offset, std::uint64_t length) {
    const FileIdentity id = OpenFileTable::identityOf(fd);
    Locks& all = locks();
    std::lock_guard guard(all.mutex);
    auto it = all.files.find(id);
    return it != all.files.end() && it->second.holds(owner, offset, length);
}

bool LockTable::heldWholeElsewhere(int fd, const void* owner, std::uint64_t offset, std::uint64_t length) {
    const auto covers = [offset, length](std::uint64_t start, std::uint64_t end) {
        return start <= offset && end >= offset + length;
    };
    {
        const FileIdentity id = OpenFileTable::identityOf(fd);
        Locks& all = locks();
        std::lock_guard guard(all.mutex);
        bool whole = false;
        if (auto it = all.files.find(id); it != all.files.end())
            it->second.forOverlapping(offset, length, [&](const Held& h) {
                whole = whole || (h.owner != owner && covers(h.offset, h.offset + h.length));
            });
        if (whole)
            return true;
    }
    // The kernel names one lock of another process in the way; the locks of
    // one process over neighbouring bytes are one lock to it, so a table's
    // lock shows whole, and a record's lock as its byte.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    if (fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
        return false;
    const auto start = static_cast<std::uint64_t>(fl.l_start);
    const std::uint64_t end = fl.l_len == 0 ? std::numeric_limits<std::uint64_t>::max()
                                            : start + static_cast<std::uint64_t>(fl.l_len);
    return covers(start, end);
}

} // namespace tessarin::xbase
