#pragma once
// Which decoded pages leave a bounded cache of an index file: leaves first,
// then the interior pages used longest ago, so that the upper tree, which
// every move passes, stays however large the tree is. The same for both
// index formats; each keeps its own cache and counts its own bytes.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace tessarin::xbase {

// cache maps page offsets to entries; isLeaf(entry), lastUsed(entry) (a
// number that grows with time), recycle(iterator) lets one go, over()
// answers whether the cache still takes too much.
template <typename Cache, typename IsLeaf, typename LastUsed, typename Recycle, typename Over>
void trimDecodedPages(Cache& cache, IsLeaf isLeaf, LastUsed lastUsed, Recycle recycle, Over over) {
    for (auto it = cache.begin(); it != cache.end() && over();) {
        const auto next = std::next(it);
        if (isLeaf(it->second))
            recycle(it);
        it = next;
    }
    if (!over())
        return;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byAge; // last use, offset
    byAge.reserve(cache.size());
    for (const auto& [offset, entry] : cache)
        byAge.emplace_back(lastUsed(entry), offset);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, offset] : byAge) {
        if (!over())
            break;
        recycle(cache.find(offset));
    }
}

} // namespace tessarin::xbase
