#include "xbase/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tessarin::xbase {

namespace {

std::atomic<std::uint64_t> writeCount{0};
constexpr std::uint64_t kNoKill = ~std::uint64_t(0);
std::atomic<std::uint64_t> killAtWrite{kNoKill};

// What runs there instead of the kill; set and run by tests alone.
std::function<void()>& actionAtWrite() {
    static std::function<void()> action;
    return action;
}

// Moves all `size` bytes with pread or pwrite, which may move fewer at a time
// or be interrupted; false on an error or at the end of the file.
template <typename Byte, typename Transfer>
bool transferAll(Byte* p, std::size_t size, std::uint64_t offset, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    return transferAll(static_cast<char*>(buffer), size, offset,
                       [fd](char* p, std::size_t n, off_t at) { return ::pread(fd, p, n, at); });
}

std::uint64_t writesMade() {
    return writeCount.load(std::memory_order_relaxed);
}

void killBeforeWrite(std::uint64_t writes) {
    actionAtWrite() = nullptr;
    killAtWrite.store(writesMade() + writes, std::memory_order_relaxed);
}

void runBeforeWrite(std::uint64_t writes, std::function<void()> action) {
    actionAtWrite() = std::move(action);
    killAtWrite.store(writesMade() + writes, std::memory_order_relaxed);
}

void countWrite() {
    if (writeCount.fetch_add(1, std::memory_order_relaxed) >= killAtWrite.load(std::memory_order_relaxed)) {
        killAtWrite.store(kNoKill, std::memory_order_relaxed);
        if (std::function<void()> action = std::exchange(actionAtWrite(), nullptr)) {
            action();
            return;
        }
        ::raise(SIGKILL);
        std::_Exit(128 + SIGKILL); // never reached: the signal cannot be caught
    }
}

bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset) {
    countWrite();
    return transferAll(static_cast<const char*>(buffer), size, offset,
                       [fd](const char* p, std::size_t n, off_t at) { return ::pwrite(fd, p, n, at); });
}

std::uint64_t sizeOfFile(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

int sizeLimitErrorFor(std::uint64_t end) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return end > static_cast<std::uint64_t>(limit.rlim_cur) ? EFBIG : 0;
}

int reserveRoom(int fd, std::uint64_t offset, std::uint64_t length) {
    if (length == 0)
        return 0;
    // posix_fallocate asks the limit only of the bytes past the file's end.
    if (const int error = sizeLimitErrorFor(offset + length); error != 0)
        return error;
    // The bytes the file holds have their room (the engine writes no holes).
    const std::uint64_t size = sizeOfFile(fd);
    const std::uint64_t from = std::max(offset, size);
    if (from >= offset + length)
        return 0;
    int error = 0;
    do
        error = ::posix_fallocate(fd, static_cast<off_t>(from), static_cast<off_t>(offset + length - from));
    while (error == EINTR);
    // Some file systems keep what they could allocate before room ran out.
    if (error != 0 && sizeOfFile(fd) > size)
        (void)::ftruncate(fd, static_cast<off_t>(size));
    return error;
}

FileStamp stampOf(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return {};
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size)};
}

FileChange fileChangeSince(const std::filesystem::path& path, FileStamp& stamp) {
    // The name still leads to the file the stamp was taken of: what it
    // tells is that open file's size, with no look of its own at the file.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || static_cast<std::uint64_t>(named.st_dev) != stamp.device ||
        static_cast<std::uint64_t>(named.st_ino) != stamp.inode ||
        static_cast<std::uint64_t>(named.st_size) < stamp.size)
        return FileChange::ShrunkOrReplaced;
    if (static_cast<std::uint64_t>(named.st_size) == stamp.size)
        return FileChange::None;
    stamp.size = static_cast<std::uint64_t>(named.st_size);
    return FileChange::Grown;
}

} // namespace tessarin::xbase

namespace tessarin::xbase {

BlockPool::BlockPool(std::size_t limitBytes)
    : limitSlots_(std::max<std::size_t>(limitBytes / kBlockBytes, 16)) {}

std::uint32_t BlockPool::take(BlockCache* owner, std::uint64_t number) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else if (slots_.size() < limitSlots_) {
        slot = static_cast<std::uint32_t>(slots_.size());
        if (slot % kSlotsPerChunk == 0)
            addChunk();
        slots_.emplace_back();
    } else {
        // Every slot holds a block: the clock's hand passes kept blocks and
        // used ones (they lose the mark) and takes the first one not used
        // since. Kept blocks never fill the pool, so the hand finds one.
        for (;;) {
            Slot& s = slots_[hand_];
            hand_ = (hand_ + 1) % slots_.size();
            if (!s.used && !s.kept)
                break;
            s.used = false;
        }
        slot = static_cast<std::uint32_t>((hand_ + slots_.size() - 1) % slots_.size());
        Slot& victim = slots_[slot];
        victim.owner->forget(victim.number);
    }
    slots_[slot] = Slot{owner, number, 0, true};
    return slot;
}

void BlockPool::FreeChunk::operator()(char* chunk) const {
    std::free(chunk);
}

void BlockPool::addChunk() {
    // Filled by the reads, not cleared first. The first chunk comes in small
    // pages: an aligned one costs a small table more than its reads.
    const bool huge = !chunks_.empty();
    char* chunk =
        static_cast<char*>(huge ? std::aligned_alloc(kChunkBytes, kChunkBytes) : std::malloc(kChunkBytes));
    if (!chunk)
        throw std::bad_alloc();
    if (huge)
        ::madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    chunks_.emplace_back(chunk);
}

void BlockPool::keep(std::uint32_t slot) {
    // An eighth of the pool stays for the blocks read once.
    if (slots_[slot].kept || !mayLend())
        return;
    slots_[slot].kept = true;
    ++keptSlots_;
}

std::uint32_t BlockPool::lend() {
    if (!mayLend())
        return kNoRoom;
    const std::uint32_t slot = take(nullptr, 0);
    slots_[slot].kept = true;
    ++keptSlots_;
    return slot;
}

void BlockPool::give(std::uint32_t slot) {
    if (slots_[slot].kept)
        --keptSlots_;
    slots_[slot] = Slot{};
    free_.push_back(slot);
}

BlockCache::BlockCache() : pool_(std::make_shared<BlockPool>()) {}

BlockCache::BlockCache(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}

BlockCache::~BlockCache() {
    clear();
}

void BlockCache::usePool(std::shared_ptr<BlockPool> pool) {
    if (pool == pool_)
        return; // what it holds is in that pool already
    clear();
    pool_ = std::move(pool);
}

std::uint32_t& BlockCache::slotOf(std::uint64_t number) {
    const std::size_t group = std::size_t(number >> kGroupBits);
    if (group >= slotGroups_.size())
        slotGroups_.resize(group + 1);
    if (!slotGroups_[group]) {
        slotGroups_[group] = std::make_unique_for_overwrite<SlotGroup>();
        slotGroups_[group]->fill(kNotHeld);
    }
    return (*slotGroups_[group])[number & kGroupMask];
}

void BlockCache::forget(std::uint64_t number) {
    slotOf(number) = kNotHeld;
    --held_;
}

void BlockCache::drop(std::uint64_t number) {
    pool_->give(slotOf(number));
    forget(number);
}

const char* BlockCache::block(int fd, std::uint64_t number, std::size_t need) {
    // A short block (the file's end when it was read) is read again when more
    // of it is wanted: the file may have grown since.
    std::uint32_t slot = find(number);
    if (slot != kNotHeld && pool_->slot(slot).size >= need) {
        pool_->use(slot);
        return pool_->bytes(slot);
    }
    const bool fresh = slot == kNotHeld;
    if (fresh)
        slot = pool_->take(this, number); // may make this cache forget another block
    char* bytes = pool_->bytes(slot);
    std::size_t got = 0;
    const std::uint64_t start = number * kBlockBytes;
    while (got < kBlockBytes) {
        const ssize_t n = ::pread(fd, bytes + got, kBlockBytes - got, static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        // A short read is the file's end: asking again past it (the root at
        // the end of an index) costs a call that only says so.
        if (got < kBlockBytes && got >= need)
            break;
    }
    if (got < need || got == 0) {
        if (fresh)
            pool_->give(slot);
        else
            drop(number);
        return nullptr;
    }
    if (fresh) {
        // Only blocks the file has are counted in: a wild offset costs no memory.
        slotOf(number) = slot;
        ++held_;
    }
    pool_->slot(slot).size = static_cast<std::uint32_t>(got);
    return bytes;
}

bool BlockCache::read(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    char* out = static_cast<char*>(buffer);
    while (size > 0) {
        const std::uint64_t number = offset / kBlockBytes;
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        const char* b = block(fd, number, within + chunk);
        if (!b)
            return false;
        std::memcpy(out, b + within, chunk);
        out += chunk;
        offset += chunk;
        size -= chunk;
    }
    return true;
}

bool BlockCache::holds(std::uint64_t offset, std::size_t size) const {
    while (size > 0) {
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        const std::uint32_t slot = find(offset / kBlockBytes);
        if (slot == kNotHeld || pool_->slot(slot).size < within + chunk)
            return false;
        offset += chunk;
        size -= chunk;
    }
    return true;
}

bool BlockCache::worthItsBlock(std::uint64_t offset, std::size_t size, std::uint64_t fileSize) {
    if (holds(offset, size))
        return true;
    if (holdsLittleOf(fileSize))
        return false;
    const std::uint64_t first = offset / kBlockBytes, last = (offset + size - 1) / kBlockBytes;
    if (last >= met_.size())
        met_.resize(std::size_t(last) + 1, false);
    bool metBefore = true;
    for (std::uint64_t number = first; number <= last; ++number) {
        metBefore = metBefore && met_[number];
        met_[number] = true;
    }
    return metBefore;
}

void BlockCache::keep(std::uint64_t offset) {
    if (const std::uint32_t slot = find(offset / kBlockBytes); slot != kNotHeld)
        pool_->keep(slot);
}

const char* BlockCache::view(int fd, std::uint64_t offset, std::size_t size) {
    const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
    if (within + size > kBlockBytes)
        return nullptr;
    const char* b = block(fd, offset / kBlockBytes, within + size);
    return b ? b + within : nullptr;
}

const char* BlockCache::viewAlone(int fd, std::uint64_t offset, std::size_t size) {
    if (holds(offset, size))
        return view(fd, offset, size);
    if (alone_.size() < size)
        alone_.resize(size);
    return readAt(fd, alone_.data(), size, offset) ? alone_.data() : nullptr;
}

void BlockCache::update(const void* bytes, std::size_t size, std::uint64_t offset) {
    const char* in = static_cast<const char*>(bytes);
    while (size > 0) {
        const std::uint64_t number = offset / kBlockBytes;
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        if (const std::uint32_t slot = find(number); slot != kNotHeld) {
            std::uint32_t& held = pool_->slot(slot).size;
            // Bytes beyond a short block's end extend it only where they join on.
            if (within <= held) {
                std::memcpy(pool_->bytes(slot) + within, in, chunk);
                held = std::max<std::uint32_t>(held, static_cast<std::uint32_t>(within + chunk));
            } else {
                drop(number); // the gap is unknown here: read the block again when wanted
            }
        }
        in += chunk;
        offset += chunk;
        size -= chunk;
    }
}

void BlockCache::clear() {
    if (held_ == 0)
        return;
    // Whichever is shorter: the pool's slots or this file's blocks.
    if (slotGroups_.size() * std::tuple_size_v < SlotGroup >> pool_->slotCount()) {
        for (std::uint32_t s = 0; s < pool_->slotCount(); ++s)
            if (pool_->slot(s).owner == this) {
                slotOf(pool_->slot(s).number) = kNotHeld;
                pool_->give(s);
            }
    } else {
        for (auto& group : slotGroups_)
            if (group)
                for (std::uint32_t& slot : *group)
                    if (slot != kNotHeld) {
                        pool_->give(slot);
                        slot = kNotHeld;
                    }
    }
    held_ = 0;
}

} // namespace tessarin::xbase
