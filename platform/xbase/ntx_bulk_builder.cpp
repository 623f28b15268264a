/*
 * Builds an NTX image bottom-up. It checks the key width and record numbers, puts the keys into
 * tree order in sorted_, and finds the per-height capacities. buildSubtree then appends pages
 * recursively after a zeroed header page. The header, with the root page's offset, is written into
 * page 0 last. sorted_ and image_ are used only during build and are cleared before it returns.
 */
#include "xbase/ntx_bulk_builder.h"

#include "xbase/ntx_page.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

Status NtxBulkBuilder::build(const KeyBatch& keys, LargeArray<unsigned char>& image) {
    if (keys.keyLength != header_.keySize)
        return Status::failure("Ein Schlüssel hat " + std::to_string(keys.keyLength) + " statt " +
                               std::to_string(header_.keySize) + " Zeichen.");
    // Record number 0 is refused because a branch page's last item, which carries only the
    // rightmost child, uses 0.
    if (std::find(keys.recnos.begin(), keys.recnos.end(), 0u) != keys.recnos.end())
        return Status::failure("Satznummer 0 kann nicht in einen Index eingetragen werden.");
    sorted_ = inTreeOrder(keys, header_.descending, header_.unique ? EqualKeys::FirstRecord : EqualKeys::All);
    const std::size_t count = sorted_.size();

    // The least height whose full tree holds every key.
    capacity_.assign(1, 0);
    const std::uint64_t fanOut = header_.maxItems + 1u;
    while (capacity_.back() < count || capacity_.size() < 2)
        capacity_.push_back((capacity_.back() + 1) * fanOut - 1);
    const int height = int(capacity_.size()) - 1;

    image.clear();
    // Every page but the root holds at least half of its keys.
    image.reserve(kNtxPageSize * (2 + count / std::max<std::size_t>(1, header_.maxItems / 2)));
    image.resize(kNtxPageSize);
    std::memset(image.data(), 0, kNtxPageSize);
    image_ = &image;
    // Page addresses are byte offsets into the image; offset 0 is the header page.
    header_.root = buildSubtree(0, count, height);
    header_.freePage = 0;
    const auto head = header_.serialize();
    std::memcpy(image.data(), head.data(), head.size());
    image_ = nullptr;
    sorted_ = KeyBatch();
    return Status::success();
}

std::uint32_t NtxBulkBuilder::newPage(std::size_t count, unsigned char*& raw) {
    const std::size_t offset = image_->size();
    image_->resize(offset + kNtxPageSize);
    raw = image_->data() + offset;
    NtxPage::writeLayout(header_, raw, count);
    return std::uint32_t(offset);
}

std::uint32_t NtxBulkBuilder::buildSubtree(std::size_t lo, std::size_t hi, int height) {
    const std::size_t n = hi - lo;
    unsigned char* raw = nullptr;
    if (height == 1) {
        const std::uint32_t offset = newPage(n, raw);
        // Leaf items have child offset 0.
        for (std::size_t i = 0; i < n; ++i)
            NtxPage::writeItem(header_, raw, i, 0, sorted_.recnos[lo + i], sorted_.key(lo + i));
        return offset;
    }
    // As few children as the height allows, the keys spread evenly over them,
    // one key between each two.
    const std::uint64_t below = capacity_[std::size_t(height) - 1];
    // Children needed: ceil((n + 1) / (below + 1)). Example: maxItems 4, height 2, n = 20, below =
    // 4 gives (21 + 4) / 5 = 5 children; spread = 16 gives 4, 3, 3, 3, 3 keys plus 4 separators,
    // 20 in all.
    std::size_t children = std::size_t((n + 1 + below) / (below + 1));
    // A branch page always gets at least two children, so it holds at least one separator key.
    children = std::max<std::size_t>(children, 2);
    const std::size_t spread = n - (children - 1);
    std::vector<std::uint32_t> childPages(children);
    std::vector<std::size_t> separators(children - 1);
    std::size_t at = lo;
    for (std::size_t j = 0; j < children; ++j) {
        const std::size_t take = spread / children + (j < spread % children ? 1 : 0);
        childPages[j] = buildSubtree(at, at + take, height - 1);
        at += take;
        if (j + 1 < children)
            separators[j] = at++;
    }
    const std::uint32_t offset = newPage(children - 1, raw);
    for (std::size_t j = 0; j + 1 < children; ++j)
        NtxPage::writeItem(header_, raw, j, childPages[j], sorted_.recnos[separators[j]],
                           sorted_.key(separators[j]));
    // The last item carries only the rightmost child: record 0 and an empty key.
    NtxPage::writeItem(header_, raw, children - 1, childPages.back(), 0, {});
    return offset;
}

} // namespace tessarin::xbase
