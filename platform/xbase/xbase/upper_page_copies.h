#pragma once
// A compact copy of what a seek needs from the interior pages of one index
// tree: for each page the bytes all its keys begin with, the next eight bytes
// of each key as a number, and its children, each with the copy of the child
// when one was made. A descent through the copies reads a few neighbouring
// cache lines a level instead of probing the page itself, and finds each next
// page without looking it up in the block pool. The copies hold what the file
// held when they were made: whoever changes or reloads the file clears them.

#include "xbase/file_io.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tessarin::xbase {

class UpperPageCopies {
public:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    // What the copies of one tree take at most, in room lent by the block
    // pool, so that the pool's bound holds them too; pages met when it is
    // spent, or when the pool lends no more, are searched in their bytes.
    static constexpr std::size_t kLimitBytes = std::size_t(8) << 20;

    UpperPageCopies() = default;
    UpperPageCopies(const UpperPageCopies&) = delete;
    UpperPageCopies& operator=(const UpperPageCopies&) = delete;
    ~UpperPageCopies() { clear(); }
    // The pool that lends the room from now on (the copies start empty).
    void usePool(const std::shared_ptr<BlockPool>& pool);
    const std::shared_ptr<BlockPool>& pool() const { return pool_; }
    // The longest key either format holds; a page of longer ones is not copied.
    static constexpr std::size_t kMaxKeyBytes = 256;

    // The items of a page whose place for a key is not yet known: [lo, hi).
    // Empty (lo == hi) when the copy alone decided: lo is the place.
    struct Range {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
    };

    // Drops every copy and gives the room back to the pool.
    void clear();
    // The copy of the tree's root, when it is that page.
    std::uint32_t root(std::uint32_t page) const { return page == rootPage_ ? rootNode_ : kNone; }
    // An interior page as its format reads it: its keys in the tree's
    // order, each keySize bytes, and its children (which child a place
    // among the keys leads to is the format's to say).
    struct Page {
        std::uint32_t offset = 0;
        std::size_t keySize = 0;
        std::span<const unsigned char* const> keys;
        std::span<const std::uint32_t> children;
    };
    // Whether a copy of a page of this many keys and children would still
    // be made.
    bool roomFor(std::size_t count, std::size_t children) const;
    // Makes the copy of a page: kNone when its keys are out of order (left
    // to the search of its bytes) or when the copies take all they may.
    // parent and link say which child pointer leads to it (parent kRoot for
    // the root, kNone when the page above has no copy).
    std::uint32_t add(const Page& page, bool descending, std::uint32_t parent, std::size_t link);
    static constexpr std::uint32_t kRoot = kNone - 1;
    // Where a key (compared over its first `compared` bytes; longer: the
    // key is longer than the file's keys and so after any it begins) goes
    // among the items of the page, as the search of its bytes would find.
    Range place(std::uint32_t node, const unsigned char* key, std::size_t compared, bool longer,
                bool descending) const;
    std::uint32_t keyCount(std::uint32_t node) const { return head(node).count; }
    std::uint32_t child(std::uint32_t node, std::size_t i) const { return std::uint32_t(links(node)[i]); }
    std::uint32_t childNode(std::uint32_t node, std::size_t i) const {
        return std::uint32_t(links(node)[i] >> 32);
    }

private:
    // A copy lies in one chunk: a word with the page, its count and the
    // length of the common beginning, that beginning, a word per key, and a
    // word per child pointer (the page, and the child's copy above it).
    static std::size_t wordsFor(std::size_t common, std::size_t count, std::size_t children) {
        return 1 + commonWords(common) + count + children;
    }
    static constexpr std::size_t kChunkWords = BlockPool::kBlockBytes / sizeof(std::uint64_t);
    struct Head {
        std::uint32_t page;
        std::uint16_t count;
        std::uint16_t common;
    };
    static std::size_t commonWords(std::size_t common) { return (common + 7) / 8; }
    const std::uint64_t* words(std::uint32_t node) const {
        return chunks_[node / kChunkWords].words + node % kChunkWords;
    }
    std::uint64_t* words(std::uint32_t node) {
        return chunks_[node / kChunkWords].words + node % kChunkWords;
    }
    Head head(std::uint32_t node) const {
        const std::uint64_t w = words(node)[0];
        return {std::uint32_t(w), std::uint16_t(w >> 32), std::uint16_t(w >> 48)};
    }
    const std::uint64_t* keys(std::uint32_t node) const {
        return words(node) + 1 + commonWords(head(node).common);
    }
    const std::uint64_t* links(std::uint32_t node) const { return keys(node) + head(node).count; }
    // Where a copy of this many words would begin.
    std::size_t startFor(std::size_t size) const;
    // Whether the copies may take this chunk too.
    static bool withinLimit(std::size_t chunk);
    // Room for a copy of this many words; kNone when none is left.
    std::uint32_t allocate(std::size_t size);

    struct Chunk {
        std::uint32_t slot;   // lent by the pool
        std::uint64_t* words; // its bytes, which stay where they are
    };
    std::shared_ptr<BlockPool> pool_;
    std::vector<Chunk> chunks_;
    std::size_t used_ = 0; // words taken, counted from the first chunk
    std::uint32_t rootPage_ = 0;
    std::uint32_t rootNode_ = kNone;
};

} // namespace tessarin::xbase
