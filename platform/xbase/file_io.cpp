/*
 * Performs whole positioned reads and writes, and caches fixed-size file blocks read with pread.
 * BlockPool holds a limited number of kBlockBytes slots, which several BlockCache objects may
 * share; when no slot is free, it evicts one by a clock sweep and calls the owning cache's forget.
 * Each BlockCache maps block numbers to a slot and the count of bytes read into it, and keeps a
 * copy of the last entry used so that repeated hits skip the map. read, view and holds go through
 * these entries, update keeps them in step with the owner's writes, and clear gives every slot
 * back, which the destructor and usePool do first.
 */
#include "xbase/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessarin::xbase {

namespace {

// Moves all `size` bytes with pread or pwrite, which may move fewer at a time
// or be interrupted; false on an error or at the end of the file.
template <typename Byte, typename Transfer>
bool transferAll(Byte* p, std::size_t size, std::uint64_t offset, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 is a failure too: for pread it means the file ended before size bytes were
        // read.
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

bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset) {
    return transferAll(static_cast<const char*>(buffer), size, offset,
                       [fd](const char* p, std::size_t n, off_t at) { return ::pwrite(fd, p, n, at); });
}

std::uint64_t sizeOfFile(int fd) {
    struct stat st {};
    // A failing fstat gives 0, the same as an empty file.
    return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

} // namespace tessarin::xbase

namespace tessarin::xbase {

// At least 16 slots, however small the limit.
BlockPool::BlockPool(std::size_t limitBytes)
    : limitSlots_(std::max<std::size_t>(limitBytes / kBlockBytes, 16)) {}

std::uint32_t BlockPool::take(BlockCache* owner, std::uint64_t number) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else if (slots_.size() < limitSlots_) {
        slot = static_cast<std::uint32_t>(slots_.size());
        // A chunk of kSlotsPerChunk blocks is allocated only when a slot number starts a new one.
        if (slot % kSlotsPerChunk == 0)
            chunks_.emplace_back(
                new char[kSlotsPerChunk * kBlockBytes]); // filled by the reads, not cleared first
        slots_.emplace_back();
    } else {
        // Every slot holds a block: the clock's hand passes used blocks
        // (they lose the mark) and takes the first one not used since.
        for (;;) {
            Slot& s = slots_[hand_];
            hand_ = (hand_ + 1) % slots_.size();
            if (!s.used)
                break;
            s.used = false;
        }
        // The hand has already moved one past the chosen slot. Example: with four slots, the hand
        // at 2, slot 2 marked and slot 3 not, slot 2 loses its mark, the hand stops at 0 and slot
        // 3 is taken. With free_ empty every slot has an owner, and the sweep ends within two
        // passes.
        slot = static_cast<std::uint32_t>((hand_ + slots_.size() - 1) % slots_.size());
        Slot& victim = slots_[slot];
        // The owner drops its entry but keeps no claim on the slot, which is reused at once.
        victim.owner->forget(victim.number);
    }
    slots_[slot] = Slot{owner, number, true};
    return slot;
}

void BlockPool::give(std::uint32_t slot) {
    slots_[slot] = Slot{};
    free_.push_back(slot);
}

BlockCache::BlockCache() : pool_(std::make_shared<BlockPool>()) {}

BlockCache::BlockCache(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}

BlockCache::~BlockCache() {
    clear();
}

void BlockCache::usePool(std::shared_ptr<BlockPool> pool) {
    clear();
    pool_ = std::move(pool);
}

// A lastNumber_ of all ones means last_ holds no copy.
const BlockCache::Held* BlockCache::find(std::uint64_t number) const {
    if (number == lastNumber_)
        return &last_;
    auto it = blocks_.find(number);
    return it == blocks_.end() ? nullptr : &it->second;
}

void BlockCache::forget(std::uint64_t number) {
    blocks_.erase(number);
    if (number == lastNumber_)
        lastNumber_ = ~std::uint64_t(0);
}

// Returns block number with at least need bytes, or nullptr. A short or missing block is read
// again into its own slot or a newly taken one. A block that ends up with fewer than need bytes,
// or none, is dropped and its slot given back.
const char* BlockCache::block(int fd, std::uint64_t number, std::size_t need) {
    // A short block (the file's end when it was read) is read again when more
    // of it is wanted: the file may have grown since.
    if (const Held* held = find(number); held && held->size >= need) {
        pool_->use(held->slot);
        if (number != lastNumber_) {
            lastNumber_ = number;
            last_ = *held;
        }
        return pool_->bytes(held->slot);
    }
    auto it = blocks_.find(number);
    std::uint32_t slot;
    if (it != blocks_.end()) {
        slot = it->second.slot;
    } else {
        slot = pool_->take(this, number);
        it = blocks_.emplace(number, Held{slot, 0}).first;
    }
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
    }
    if (got < need || got == 0) {
        blocks_.erase(it);
        pool_->give(slot);
        if (number == lastNumber_)
            lastNumber_ = ~std::uint64_t(0);
        return nullptr;
    }
    // last_ is refreshed so that no copy keeps the old size.
    it->second.size = static_cast<std::uint32_t>(got);
    lastNumber_ = number;
    last_ = it->second;
    return bytes;
}

// Example with 32768-byte blocks: 100 bytes at offset 32740 take 28 bytes from block 0 and 72 from
// block 1. On failure, out may be partly filled.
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
        const Held* held = find(offset / kBlockBytes);
        if (!held || held->size < within + chunk)
            return false;
        offset += chunk;
        size -= chunk;
    }
    return true;
}

const char* BlockCache::view(int fd, std::uint64_t offset, std::size_t size) {
    const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
    if (within + size > kBlockBytes)
        return nullptr;
    const char* b = block(fd, offset / kBlockBytes, within + size);
    return b ? b + within : nullptr;
}

void BlockCache::update(const void* bytes, std::size_t size, std::uint64_t offset) {
    const char* in = static_cast<const char*>(bytes);
    while (size > 0) {
        const std::uint64_t number = offset / kBlockBytes;
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        if (auto it = blocks_.find(number); it != blocks_.end()) {
            Held& held = it->second;
            // Bytes beyond a short block's end extend it only where they join on.
            if (within <= held.size) {
                std::memcpy(pool_->bytes(held.slot) + within, in, chunk);
                // Example: a held block of 100 bytes written at within 100 grows. Written at
                // within 120, it is dropped instead, since bytes 100 to 119 are unknown.
                held.size = std::max<std::uint32_t>(held.size, static_cast<std::uint32_t>(within + chunk));
            } else {
                // The gap is unknown here: read the block again when wanted.
                pool_->give(held.slot);
                blocks_.erase(it);
            }
            // last_ may now carry a stale size or a freed slot.
            lastNumber_ = ~std::uint64_t(0);
        }
        in += chunk;
        offset += chunk;
        size -= chunk;
    }
}

// This runs before the pool changes and when the cache is destroyed, so the pool never calls
// forget on a cache that no longer uses it.
void BlockCache::clear() {
    for (const auto& [number, held] : blocks_)
        pool_->give(held.slot);
    blocks_.clear();
    lastNumber_ = ~std::uint64_t(0);
}

} // namespace tessarin::xbase
