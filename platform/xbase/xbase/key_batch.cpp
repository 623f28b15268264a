#include "xbase/key_batch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace tessarin::xbase {

namespace {

using Item = BatchSorter::Item;

// Sorts by radix on eight key bytes at a time: a pass per byte, each
// stable, so that no comparison goes through the key itself. Keys that
// agree on those eight bytes are sorted on the next eight, and keys equal
// throughout by record number.
class KeySorter {
public:
    KeySorter(const KeyBatch& batch, bool descending)
        : keys_(batch.keys.data()), length_(batch.keyLength), descending_(descending) {}

    std::uint64_t prefixAt(std::uint32_t position, std::size_t offset) const {
        const std::uint64_t p = keyPrefix(keys_ + std::size_t(position) * length_, length_, offset);
        return descending_ ? ~p : p;
    }

    // Sorts by comparing, in place: no scratch.
    void sortInPlace(Item* items, std::size_t n, std::size_t offset) const {
        const std::size_t next = offset + 8;
        std::sort(items, items + n, [&](const Item& a, const Item& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            if (const int c = compareFrom(a, b, next); c != 0)
                return c < 0;
            return a.recno < b.recno;
        });
    }

    // The items agree on every key byte before offset; their prefixes hold
    // the eight bytes from offset on.
    void sort(Item* items, Item* scratch, std::size_t n, std::size_t offset) const {
        const std::size_t next = offset + 8;
        if (n < kSmall) {
            sortInPlace(items, n, offset);
            return;
        }
        radixSort(items, scratch, n);
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i + 1;
            while (j < n && items[j].prefix == items[i].prefix)
                ++j;
            if (j - i > 1) {
                if (next < length_) {
                    for (std::size_t k = i; k < j; ++k)
                        items[k].prefix = prefixAt(items[k].position, next);
                    sort(items + i, scratch + i, j - i, next);
                } else {
                    std::sort(items + i, items + j,
                              [](const Item& a, const Item& b) { return a.recno < b.recno; });
                }
            }
            i = j;
        }
    }

private:
    static constexpr std::size_t kSmall = 48;

    int compareFrom(const Item& a, const Item& b, std::size_t offset) const {
        if (offset >= length_)
            return 0;
        const int c = std::memcmp(keys_ + std::size_t(a.position) * length_ + offset,
                                  keys_ + std::size_t(b.position) * length_ + offset, length_ - offset);
        return descending_ ? -c : c;
    }

    static void radixSort(Item* items, Item* scratch, std::size_t n) {
        std::array<std::array<std::size_t, 256>, 8> counts{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t p = items[i].prefix;
            for (std::size_t b = 0; b < 8; ++b)
                ++counts[b][(p >> (8 * b)) & 0xFF];
        }
        Item* from = items;
        Item* to = scratch;
        for (std::size_t b = 0; b < 8; ++b) {
            auto& count = counts[b];
            const unsigned shift = unsigned(8 * b);
            if (count[(from[0].prefix >> shift) & 0xFF] == n)
                continue; // every key has the same byte here
            std::size_t sum = 0;
            for (std::size_t& c : count)
                sum += std::exchange(c, sum);
            for (std::size_t i = 0; i < n; ++i)
                to[count[(from[i].prefix >> shift) & 0xFF]++] = from[i];
            std::swap(from, to);
        }
        if (from != items)
            std::memcpy(static_cast<void*>(items), from, n * sizeof(Item));
    }

    const char* keys_;
    std::size_t length_;
    bool descending_;
};

} // namespace

std::span<const Item> BatchSorter::treeOrder(const KeyBatch& batch, bool descending, EqualKeys equal) {
    const std::size_t n = batch.size();
    const std::size_t length = batch.keyLength;
    if (n == 0 || length == 0)
        return {};
    const char* keys = batch.keys.data();
    // Keys often share a beginning (a fixed text, a project number): the
    // sort starts after it.
    std::size_t common = length;
    for (std::size_t i = 1; i < n && common > 0; ++i) {
        const char* b = keys + i * length;
        std::size_t j = 0;
        while (j < common && keys[j] == b[j])
            ++j;
        common = j;
    }
    const KeySorter sorter(batch, descending);
    LargeArray<Item>& items = items_;
    items.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        items[i] = {sorter.prefixAt(std::uint32_t(i), common), std::uint32_t(i), batch.recnos[i]};
    if (n * sizeof(Item) < radixSortBytes_) {
        sorter.sortInPlace(items.data(), n, common);
    } else {
        scratch_.resize(n);
        sorter.sort(items.data(), scratch_.data(), n, common);
    }
    if (equal == EqualKeys::All)
        return {items.data(), n};
    // Equal keys are next to each other now: the ones the order does not
    // keep are dropped, the others moved up over them.
    std::size_t kept = 1;
    for (std::size_t i = 1; i < n; ++i) {
        const Item item = items[i];
        const Item& last = items[kept - 1];
        if ((equal == EqualKeys::FirstRecord || last.recno == item.recno) && item.prefix == last.prefix &&
            std::memcmp(keys + std::size_t(item.position) * length,
                        keys + std::size_t(last.position) * length, length) == 0)
            continue;
        items[kept++] = item;
    }
    return {items.data(), kept};
}

void gatherInOrder(const KeyBatch& batch, const BatchSorter::Item* order, std::size_t count, char* out) {
    // The copy runs ahead of itself so that the keys it fetches from all
    // over the batch are on their way in time.
    constexpr std::size_t kAhead = 16;
    const std::size_t length = batch.keyLength;
    const char* keys = batch.keys.data();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(keys + std::size_t(order[i + kAhead].position) * length);
        std::memcpy(out, keys + std::size_t(order[i].position) * length, length);
        std::memcpy(out + length, &order[i].recno, sizeof(std::uint32_t));
        out += length + sizeof(std::uint32_t);
    }
}

} // namespace tessarin::xbase
