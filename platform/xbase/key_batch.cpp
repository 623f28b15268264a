/*
 * Sorts a batch of equal-length keys stored back to back and returns their positions in key order,
 * ascending or descending, with equal keys ordered by ascending record number. With unique set,
 * only the first (lowest-numbered) key of each run of equal keys is kept.
 */
#include "xbase/key_batch.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

std::vector<std::uint32_t> sortedPositions(const KeyBatch& batch, bool descending, bool unique) {
    const std::size_t n = batch.size();
    const std::size_t length = batch.keyLength;
    // Keys often share a beginning (a fixed text, a project number): the
    // eight bytes after it decide most comparisons as one integer.
    std::size_t common = length;
    // The beginning is measured against the first key, so every key shares it and comparisons can
    // skip it.
    for (std::size_t i = 1; i < n && common > 0; ++i) {
        const char* a = batch.keys.data();
        const char* b = batch.keys.data() + i * length;
        std::size_t j = 0;
        while (j < common && a[j] == b[j])
            ++j;
        common = j;
    }
    const std::size_t prefixBytes = std::min<std::size_t>(8, length - common);
    const std::size_t restStart = common + prefixBytes;
    struct Item {
        std::uint64_t prefix;
        std::uint32_t position;
        std::uint32_t recno;
    };
    std::vector<Item> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto* k = reinterpret_cast<const unsigned char*>(batch.keys.data() + i * length + common);
        std::uint64_t p = 0;
        // Big-endian packing makes integer order equal to byte order, and the zero padding is the
        // same in every key. Inverting the value reverses the order for descending.
        for (std::size_t j = 0; j < 8; ++j)
            p = (p << 8) | (j < prefixBytes ? k[j] : 0u);
        items[i] = {descending ? ~p : p, std::uint32_t(i), batch.recnos[i]};
    }
    const char* keys = batch.keys.data();
    const std::size_t restLength = length - restStart;
    auto restCompare = [&](const Item& a, const Item& b) {
        if (restLength == 0)
            return 0;
        const int c = std::memcmp(keys + std::size_t(a.position) * length + restStart,
                                  keys + std::size_t(b.position) * length + restStart, restLength);
        return descending ? -c : c;
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (const int c = restCompare(a, b); c != 0)
            return c < 0;
        // Example: AB12, AB07 and AB12 with records 5, 3 and 9 sort as AB07/3, AB12/5, AB12/9, and
        // unique drops AB12/9. Record numbers stay ascending even in a descending sort.
        return a.recno < b.recno;
    });
    std::vector<std::uint32_t> positions;
    positions.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (unique && i > 0 && items[i].prefix == items[i - 1].prefix &&
            restCompare(items[i], items[i - 1]) == 0)
            continue;
        positions.push_back(items[i].position);
    }
    return positions;
}

} // namespace tessarin::xbase
