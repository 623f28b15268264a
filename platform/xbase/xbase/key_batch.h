#pragma once
// The keys an order is built from: all of one width side by side in one
// buffer, with their record numbers, and their order found without a heap
// string per key.
#include "xbase/large_array.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tessarin::xbase {

struct KeyBatch {
    explicit KeyBatch(std::size_t keyLength = 0) : keyLength(keyLength) {}

    std::size_t keyLength = 0;
    LargeArray<char> keys; // keyLength bytes per entry
    LargeArray<std::uint32_t> recnos;

    std::size_t size() const { return recnos.size(); }
    std::string_view key(std::size_t i) const { return {keys.data() + i * keyLength, keyLength}; }
    void reserve(std::size_t entries) {
        keys.reserve(entries * keyLength);
        recnos.reserve(entries);
    }
    // The key must be keyLength bytes long.
    void add(std::string_view key, std::uint32_t recno) {
        std::memcpy(addSlot(recno), key.data(), keyLength);
    }
    // A new entry whose keyLength bytes the caller fills.
    char* addSlot(std::uint32_t recno) {
        const std::size_t n = recnos.size();
        recnos.resize(n + 1);
        recnos[n] = recno;
        keys.resize((n + 1) * keyLength);
        return keys.data() + n * keyLength;
    }
};

// Eight bytes of a key from offset on (zero past its end) as an integer that
// compares as they do.
inline std::uint64_t keyPrefix(const char* key, std::size_t length, std::size_t offset) {
    std::uint64_t p = 0;
    if (offset + 8 <= length) {
        std::memcpy(&p, key + offset, 8);
        if constexpr (std::endian::native == std::endian::little)
            p = __builtin_bswap64(p);
        return p;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    for (std::size_t j = offset; j < offset + 8; ++j)
        p = (p << 8) | (j < length ? k[j] : 0u);
    return p;
}

// Which entries of equal keys an order keeps.
enum class EqualKeys {
    All,        // every entry
    OneEntry,   // the same key with the same record number once
    FirstRecord // a unique order: only the lowest record number of a key
};

// Puts batches in tree order, keeping its memory from one batch to the
// next: memory taken fresh from the system costs a fault per page.
class TESSARIN_XBASE_EXPORT BatchSorter {
public:
    // Below this many bytes of sort items the sort compares in place: the
    // radix sort needs as much again for its scratch, which fresh from the
    // system costs a fault per page.
    static constexpr std::size_t kRadixSortBytes = std::size_t(4) << 20;

    explicit BatchSorter(std::size_t radixSortBytes = kRadixSortBytes) : radixSortBytes_(radixSortBytes) {}

    // One key in the sort: eight of its bytes as an integer that compares
    // as they do, where it stands in the batch, and its record number for
    // ties.
    struct Item {
        std::uint64_t prefix;
        std::uint32_t position;
        std::uint32_t recno;
    };

    // The entries of the batch in tree order (their positions and record
    // numbers): keys byte by byte (the highest first when descending), equal
    // keys by record number; the entries the order does not keep are left
    // out. Valid until the next call.
    std::span<const Item> treeOrder(const KeyBatch& batch, bool descending, EqualKeys equal);

private:
    std::size_t radixSortBytes_;
    LargeArray<Item> items_;
    LargeArray<Item> scratch_;
};

// Copies count entries of the batch to out in the given order, each as its
// key followed by its record number (four bytes, in the machine's order).
void gatherInOrder(const KeyBatch& batch, const BatchSorter::Item* order, std::size_t count, char* out);

} // namespace tessarin::xbase
