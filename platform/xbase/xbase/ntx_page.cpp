/*
 * Turns one raw NTX page into an NtxPage and back. decode reads the count and the offset array,
 * checks every slot and child offset, and fills the items. encode writes a fresh layout with
 * writeLayout and then fills each slot with writeItem.
 */
#include "xbase/ntx_page.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

namespace {

// A child is 0 for none, or a page-aligned offset past the header page whose whole page lies
// inside the file.
bool validChild(std::uint32_t offset, std::uint64_t fileSize) {
    return offset == 0 || (offset >= kNtxPageSize && offset % kNtxPageSize == 0 &&
                           offset + std::uint64_t(kNtxPageSize) <= fileSize);
}

} // namespace

bool NtxPage::decode(const unsigned char* raw, const NtxHeader& header, std::uint64_t fileSize,
                     NtxPage& page) {
    const std::uint16_t n = ntxGet16(raw);
    if (n > header.maxItems)
        return false;
    // Room for the key an insert adds before the page splits, so that the
    // page is not moved to larger memory on the way.
    page.items.reserve(std::size_t(header.maxItems) + 1);
    page.items.resize(n);
    bool anyChild = false;
    bool allChildren = true;
    // Reads n + 1 offsets: the extra slot carries only the right child.
    for (std::size_t i = 0; i <= n; ++i) {
        const std::uint16_t at = ntxGet16(raw + 2 + 2 * i);
        // An offset below 2 would point into the count, and the item must end inside the page.
        if (at < 2 || std::uint32_t(at) + header.itemSize > kNtxPageSize)
            return false;
        const unsigned char* item = raw + at;
        const std::uint32_t child = ntxGet32(item);
        if (!validChild(child, fileSize))
            return false;
        anyChild = anyChild || child != 0;
        allChildren = allChildren && child != 0;
        if (i == n) {
            page.rightChild = child;
            break;
        }
        NtxItem& it = page.items[i];
        it.child = child;
        it.recno = ntxGet32(item + 4);
        it.key.assign(reinterpret_cast<const char*>(item + 8), header.keySize);
        // Record number 0 marks the right-child slot, never a real key.
        if (it.recno == 0)
            return false;
    }
    // A page is either a leaf or has a child on every side of every key.
    return !anyChild || allChildren;
}

void NtxPage::writeLayout(const NtxHeader& header, unsigned char* raw, std::size_t count) {
    std::memset(raw, 0, kNtxPageSize);
    ntxPut16(raw, std::uint16_t(count));
    // Every slot gets an offset, so slot i always sits at itemBase() + i * itemSize, where
    // writeItem puts it.
    for (std::size_t i = 0; i <= header.maxItems; ++i)
        ntxPut16(raw + 2 + 2 * i, std::uint16_t(header.itemBase() + i * header.itemSize));
}

void NtxPage::writeItem(const NtxHeader& header, unsigned char* raw, std::size_t slot, std::uint32_t child,
                        std::uint32_t recno, std::string_view key) {
    unsigned char* item = raw + header.itemBase() + slot * header.itemSize;
    ntxPut32(item, child);
    ntxPut32(item + 4, recno);
    // A key longer than keySize is cut, and a shorter one leaves the cleared bytes as zeros.
    if (!key.empty())
        std::memcpy(item + 8, key.data(), std::min<std::size_t>(key.size(), header.keySize));
}

void NtxPage::encode(const NtxHeader& header, unsigned char* raw) const {
    writeLayout(header, raw, items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        writeItem(header, raw, i, items[i].child, items[i].recno, items[i].key);
    writeItem(header, raw, items.size(), rightChild, 0, {});
}

} // namespace tessarin::xbase
