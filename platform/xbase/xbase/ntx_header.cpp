/*
 * Reads and writes the 1024-byte header page of an NTX file at fixed byte offsets. parse fills an
 * NtxHeader from a page and rejects any signature, size, page layout or page pointer that does not
 * fit a file of the given size. serialize writes the fields back into a zero-filled page.
 * maxItemsFor and forKey derive the per-page sizes from the key size.
 */
#include "xbase/ntx_header.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

namespace {

constexpr std::size_t kKeyExpressionAt = 22;
constexpr std::size_t kUniqueAt = 278;
constexpr std::size_t kDescendingAt = 280;
constexpr std::size_t kForExpressionAt = 282;
constexpr std::size_t kTagNameAt = 538;
constexpr std::size_t kTagNameSize = 12;
constexpr std::size_t kExpressionSize = 256;

// Takes the text up to its first NUL, or the whole field when it holds no NUL.
std::string readText(const unsigned char* p, std::size_t size) {
    const auto* end = static_cast<const unsigned char*>(std::memchr(p, 0, size));
    return std::string(reinterpret_cast<const char*>(p), end ? std::size_t(end - p) : size);
}

// Copies at most size - 1 bytes into a page that starts zero-filled, so the byte after the text
// stays NUL and readText finds its end.
void writeText(unsigned char* p, std::size_t size, std::string_view text) {
    std::memcpy(p, text.data(), std::min(text.size(), size - 1));
}

// A page pointer must lie past the header page, fall on a page boundary and have the whole page
// inside the file. With 3072 bytes, 1024 and 2048 pass, while 0, 1500 and 3072 fail.
bool validPageOffset(std::uint32_t offset, std::uint64_t fileSize) {
    return offset >= kNtxPageSize && offset % kNtxPageSize == 0 &&
           offset + std::uint64_t(kNtxPageSize) <= fileSize;
}

} // namespace

// Each key takes keySize + 10 bytes of the 1022 left after the leading two. For keySize 8, 1022 /
// 18 = 56, less one gives 55, and evening it gives 54. For keySize 10, 1022 / 20 = 51, less one
// gives 50. The result 2 is kept as it is, and a negative result for an oversized key becomes 0.
std::uint16_t NtxHeader::maxItemsFor(int keySize) {
    int max = int(kNtxPageSize - 2) / (keySize + 10) - 1;
    if (max > 2 && max % 2 == 1)
        --max;
    return std::uint16_t(std::max(max, 0));
}

NtxHeader NtxHeader::forKey(int keySize, int decimals) {
    NtxHeader h;
    h.keySize = std::uint16_t(keySize);
    h.itemSize = std::uint16_t(keySize + 8);
    h.decimals = std::uint16_t(decimals);
    h.maxItems = maxItemsFor(keySize);
    h.halfPage = std::uint16_t(h.maxItems / 2);
    return h;
}

Status NtxHeader::parse(const std::array<unsigned char, kNtxPageSize>& page, std::uint64_t fileSize,
                        NtxHeader& h) {
    const unsigned char* p = page.data();
    h.signature = ntxGet16(p);
    // A zero signature together with a zero root is the mark for a rebuild, and parse accepts it
    // in place of a valid signature.
    h.markedForRebuild = h.signature == 0 && ntxGet32(p + 4) == 0;
    if (h.signature != 3 && h.signature != 6 && h.signature != 7 && !h.markedForRebuild)
        return Status::failure("keine NTX-Indexdatei (Kennung " + std::to_string(h.signature) + ")");
    h.version = ntxGet16(p + 2);
    h.root = ntxGet32(p + 4);
    h.freePage = ntxGet32(p + 8);
    h.itemSize = ntxGet16(p + 12);
    h.keySize = ntxGet16(p + 14);
    h.decimals = ntxGet16(p + 16);
    h.maxItems = ntxGet16(p + 18);
    h.halfPage = ntxGet16(p + 20);
    // For keySize 10 and maxItems 50, itemBase is 104 and the 51 items of 18 bytes end at 1022,
    // which passes the layout check below. The uint64 casts keep that sum from overflowing.
    if (h.keySize == 0 || h.keySize > kNtxMaxKeySize || h.itemSize != h.keySize + 8)
        return Status::failure("ungültige Schlüssellänge " + std::to_string(h.keySize));
    // The page must hold the offset array and max + 1 items; at least two keys.
    if (h.maxItems < 2 ||
        std::uint64_t(h.itemBase()) + std::uint64_t(h.maxItems + 1) * h.itemSize > kNtxPageSize)
        return Status::failure("ungültige Seitenaufteilung (" + std::to_string(h.maxItems) +
                               " Schlüssel je Seite)");
    if (h.halfPage > h.maxItems)
        return Status::failure("ungültige Mindestfüllung " + std::to_string(h.halfPage));
    // A file marked for rebuild has no tree, so its root is not checked, but its free-page pointer
    // must then be zero.
    if (!h.markedForRebuild && !validPageOffset(h.root, fileSize))
        return Status::failure("ungültiger Verweis auf die Wurzelseite");
    if (h.freePage != 0 && (h.markedForRebuild || !validPageOffset(h.freePage, fileSize)))
        return Status::failure("ungültiger Verweis auf die Liste freier Seiten");
    h.keyExpression = readText(p + kKeyExpressionAt, kExpressionSize);
    h.unique = p[kUniqueAt] != 0;
    h.descending = p[kDescendingAt] != 0;
    // The condition text is read only for the odd signatures 3 and 7, or for a file marked for
    // rebuild, which keeps it.
    h.forExpression = (h.signature & 1) || h.markedForRebuild
                          ? readText(p + kForExpressionAt, kExpressionSize)
                          : std::string();
    h.tagName = readText(p + kTagNameAt, kTagNameSize);
    if (h.keyExpression.empty())
        return Status::failure("kein Schlüsselausdruck");
    return Status::success();
}

std::array<unsigned char, kNtxPageSize> NtxHeader::serialize() const {
    std::array<unsigned char, kNtxPageSize> page{};
    unsigned char* p = page.data();
    // Signature 7 marks a file with a condition and 6 one without. A file marked for rebuild gets
    // 0 and zero pointers, which is what parse takes as the mark.
    ntxPut16(p, markedForRebuild ? 0 : forExpression.empty() ? 6 : 7);
    ntxPut16(p + 2, version);
    ntxPut32(p + 4, markedForRebuild ? 0 : root);
    ntxPut32(p + 8, markedForRebuild ? 0 : freePage);
    ntxPut16(p + 12, itemSize);
    ntxPut16(p + 14, keySize);
    ntxPut16(p + 16, decimals);
    ntxPut16(p + 18, maxItems);
    ntxPut16(p + 20, halfPage);
    writeText(p + kKeyExpressionAt, kExpressionSize, keyExpression);
    p[kUniqueAt] = unique ? 1 : 0;
    p[kDescendingAt] = descending ? 1 : 0;
    writeText(p + kForExpressionAt, kExpressionSize, forExpression);
    writeText(p + kTagNameAt, kTagNameSize - 1, tagName);
    return page;
}

} // namespace tessarin::xbase
