#include "xbase/upper_page_copies.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

namespace {

// Up to eight bytes as one number whose order is theirs, the missing ones zero.
std::uint64_t bigEndianWord(const unsigned char* bytes, std::size_t size) {
    unsigned char buffer[8] = {};
    std::memcpy(buffer, bytes, std::min<std::size_t>(size, 8));
    std::uint64_t word;
    std::memcpy(&word, buffer, 8);
    return __builtin_bswap64(word);
}

// A mask of the first `width` bytes (1 to 8) of such a number.
std::uint64_t leadingBytes(std::size_t width) {
    return width >= 8 ? ~std::uint64_t(0) : ~(~std::uint64_t(0) >> (8 * width));
}

} // namespace

void UpperPageCopies::usePool(const std::shared_ptr<BlockPool>& pool) {
    clear();
    pool_ = pool;
}

void UpperPageCopies::clear() {
    for (const Chunk& chunk : chunks_)
        pool_->giveBack(chunk.slot);
    chunks_.clear();
    used_ = 0;
    rootPage_ = 0;
    rootNode_ = kNone;
}

std::size_t UpperPageCopies::startFor(std::size_t size) const {
    const std::size_t inChunk = used_ % kChunkWords;
    return inChunk + size > kChunkWords ? used_ + kChunkWords - inChunk : used_; // never across two chunks
}

bool UpperPageCopies::withinLimit(std::size_t chunk) {
    return (chunk + 1) * kChunkWords * sizeof(std::uint64_t) <= kLimitBytes;
}

bool UpperPageCopies::roomFor(std::size_t count, std::size_t children) const {
    // The longest common beginning a key of an index may have.
    const std::size_t chunk = startFor(wordsFor(kMaxKeyBytes, count, children)) / kChunkWords;
    return withinLimit(chunk) && (chunk < chunks_.size() || (pool_ && pool_->mayLend()));
}

std::uint32_t UpperPageCopies::allocate(std::size_t size) {
    if (size > kChunkWords)
        return kNone;
    const std::size_t start = startFor(size);
    const std::size_t chunk = start / kChunkWords;
    if (!withinLimit(chunk))
        return kNone;
    if (chunk == chunks_.size()) {
        const std::uint32_t slot = pool_ ? pool_->lend() : BlockPool::kNoRoom;
        if (slot == BlockPool::kNoRoom)
            return kNone;
        // Block-aligned memory of at least a word's alignment.
        chunks_.push_back({slot, reinterpret_cast<std::uint64_t*>(pool_->lentBytes(slot))});
    }
    used_ = start + size;
    return std::uint32_t(start);
}

std::uint32_t UpperPageCopies::add(const Page& page, bool descending, std::uint32_t parent,
                                   std::size_t link) {
    const std::size_t count = page.keys.size();
    const std::size_t keySize = page.keySize;
    if (keySize > kMaxKeyBytes || count > 0xffff)
        return kNone;
    std::size_t common = count == 0 ? 0 : keySize;
    for (std::size_t i = 1; i < count; ++i) {
        const unsigned char* a = page.keys[i - 1];
        common = std::size_t(std::mismatch(a, a + common, page.keys[i]).first - a);
    }
    const std::uint32_t node = allocate(wordsFor(common, count, page.children.size()));
    if (node == kNone)
        return kNone;
    std::uint64_t* w = words(node);
    w[0] = page.offset | (std::uint64_t(count) << 32) | (std::uint64_t(common) << 48);
    if (common > 0) {
        w[commonWords(common)] = 0;
        std::memcpy(w + 1, page.keys[0], common);
    }
    std::uint64_t* keyWords = w + 1 + commonWords(common);
    for (std::size_t i = 0; i < count; ++i) {
        keyWords[i] = bigEndianWord(page.keys[i] + common, keySize - common);
        // Keys out of order are left to the search of the page's bytes.
        if (i > 0 && (descending ? keyWords[i] > keyWords[i - 1] : keyWords[i] < keyWords[i - 1])) {
            used_ = node; // the room goes to the next copy
            return kNone;
        }
    }
    std::uint64_t* linkWords = keyWords + count;
    for (std::size_t i = 0; i < page.children.size(); ++i)
        linkWords[i] = page.children[i] | (std::uint64_t(kNone) << 32);
    if (parent == kRoot) {
        rootPage_ = page.offset;
        rootNode_ = node;
    } else if (parent != kNone) {
        const Head up = head(parent);
        std::uint64_t& pointer = words(parent)[1 + commonWords(up.common) + up.count + link];
        pointer = std::uint32_t(pointer) | (std::uint64_t(node) << 32);
    }
    return node;
}

UpperPageCopies::Range UpperPageCopies::place(std::uint32_t node, const unsigned char* key,
                                              std::size_t compared, bool longer, bool descending) const {
    const Head h = head(node);
    const std::uint64_t* w = words(node);
    // Where the key leaves the bytes every key of the page begins with, all
    // of them lie on one side of it.
    const std::size_t shared = std::min<std::size_t>(compared, h.common);
    int c = std::memcmp(w + 1, key, shared);
    if (c == 0 && compared <= h.common)
        c = longer ? -1 : 0;
    if (c != 0 || compared <= h.common) {
        const std::uint32_t at = (descending ? -c : c) < 0 ? h.count : 0;
        return {at, at};
    }
    const std::size_t width = std::min<std::size_t>(compared - h.common, 8);
    const std::uint64_t mask = leadingBytes(width);
    // In a descending file the keys run from the highest down: with their
    // bits flipped they run up.
    const std::uint64_t flip = descending ? ~std::uint64_t(0) : 0;
    const std::uint64_t wanted = (bigEndianWord(key + h.common, width) ^ flip) & mask;
    const std::uint64_t* keys = w + 1 + commonWords(h.common);
    auto before = [&](std::uint64_t k) {
        return ((k ^ flip) & mask) < wanted;
    };
    std::uint32_t lo = 0;
    if (h.count > 0) {
        // The first key not before the wanted one, without a branch a probe.
        const std::uint64_t* first = keys;
        for (std::size_t len = h.count; len > 1; len -= len / 2)
            first = before(first[len / 2]) ? first + len / 2 : first;
        lo = std::uint32_t(first - keys) + (before(*first) ? 1 : 0);
    }
    std::uint32_t hi = lo;
    while (hi < h.count && ((keys[hi] ^ flip) & mask) == wanted)
        ++hi;
    if (lo < hi && h.common + width == compared) {
        // The keys that agree over all the compared bytes: equal to the key,
        // or before it when the key is longer than they are.
        const std::uint32_t at = longer && !descending ? hi : lo;
        return {at, at};
    }
    return {lo, hi};
}

} // namespace tessarin::xbase
