/*
 * Converts between CDX index pages of kCdxPageSize bytes and CdxNode values. Leaf pages hold
 * fixed-width bit-packed entries after a 24-byte header, each with a record number, a count of
 * bytes shared with the previous key and a count of trailing pad bytes. Only the remaining key
 * bytes are stored, filled from the page end downward. Interior pages hold full keys with a
 * big-endian record number and child offset. CdxLeafPacker collects entries through tryAdd until
 * the page is full, then write lays them out. encodeCdxNode uses it for leaves, and decodeCdxNode
 * checks the header, page offsets and key order while rebuilding each leaf key from the previous
 * one.
 */
#include "xbase/cdx_node.h"

#include "xbase/cdx_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessarin::xbase {

using namespace cdx;

namespace {

constexpr int kLeafHeader = 24;
// Entries grow up from the header and key data grows down from the page end, both within this
// space.
constexpr int kLeafSpace = int(kCdxPageSize) - kLeafHeader;
constexpr int kInteriorHeader = 12;

// An all-pad key returns its full length.
int trailingPad(std::string_view key, char pad) {
    int n = 0;
    for (auto it = key.rbegin(); it != key.rend() && *it == pad; ++it)
        ++n;
    return n;
}

std::uint64_t bitMask(int bits) {
    // The 64-bit case is separate because shifting a 64-bit value by 64 is undefined.
    return bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
}

bool validPageOffset(std::uint32_t offset, std::uint64_t fileSize) {
    // Offset 0 is excluded, so a page must be page-aligned, after the first page and wholly inside
    // the file.
    return offset % kCdxPageSize == 0 && offset >= kCdxPageSize &&
           std::uint64_t(offset) + kCdxPageSize <= fileSize;
}

bool validSibling(std::uint32_t& offset, std::uint64_t fileSize) {
    // Zero is rewritten in place to kCdxNoPage, so the node always stores that value for a missing
    // sibling.
    if (offset == 0)
        offset = kCdxNoPage;
    return offset == kCdxNoPage || validPageOffset(offset, fileSize);
}

} // namespace

CdxLeafPacker::CdxLeafPacker(const CdxKeyFormat& format)
    : format_(format), countBits_(std::bit_width(unsigned(format.keyLength))) {}

void CdxLeafPacker::clear() {
    items_.clear();
    previous_ = {};
    previousTrail_ = 0;
    dataBytes_ = 0;
    maxRecno_ = 0;
}

int CdxLeafPacker::entryBytesFor(std::uint32_t maxRecno) const {
    // Finds the smallest entry width, at least 3 bytes, that leaves room for maxRecno after the
    // two count fields. For example, with 4 count bits and maxRecno 1000000 (20 bits), 3 bytes
    // leave 16 bits, so the width grows to 4 bytes, which leave 24.
    int needed = std::max(1, int(std::bit_width(maxRecno)));
    int bytes = 3;
    while (8 * bytes - 2 * countBits_ < needed)
        ++bytes;
    return bytes;
}

bool CdxLeafPacker::tryAdd(std::string_view key, std::uint32_t recno) {
    const int keyLength = format_.keyLength;
    int trail = trailingPad(key, format_.pad);
    int dup = 0;
    if (!items_.empty()) {
        // Sharing stops at either key's trailing pad, so that readers which
        // fill inherited pad bytes differently still see the same key.
        int limit = std::min(keyLength - trail, keyLength - previousTrail_);
        while (dup < limit && previous_[dup] == key[dup])
            ++dup;
    }
    int newBytes = keyLength - dup - trail;
    std::uint32_t maxRecno = std::max(maxRecno_, recno);
    // Every entry shares one width set by the largest record number. A larger recno can widen all
    // earlier entries, so the fit test recosts them all.
    int entryBytes = entryBytesFor(maxRecno);
    // With n entries already held, the page is full when (n + 1) × width plus all key data bytes
    // exceeds kLeafSpace.
    if (int(items_.size() + 1) * entryBytes + dataBytes_ + newBytes > kLeafSpace)
        return false;
    items_.push_back({recno, dup, trail, key.substr(dup, newBytes)});
    previous_ = key;
    previousTrail_ = trail;
    dataBytes_ += newBytes;
    maxRecno_ = maxRecno;
    return true;
}

void CdxLeafPacker::write(char* page, std::uint16_t attributes, std::uint32_t left,
                          std::uint32_t right) const {
    std::memset(page, 0, kCdxPageSize);
    const int entryBytes = entryBytesFor(maxRecno_);
    const int countBits = countBits_;
    const int recnoBits = 8 * entryBytes - 2 * countBits;
    const int n = int(items_.size());
    putLe16(page, attributes);
    putLe16(page + 2, std::uint32_t(n));
    putLe32(page + 4, left);
    putLe32(page + 8, right);
    // Offset 12 holds the free bytes left between the entries and the key data.
    putLe16(page + 12, std::uint32_t(kLeafSpace - n * entryBytes - dataBytes_));
    putLe32(page + 14, std::uint32_t(bitMask(std::min(recnoBits, 32))));
    page[18] = char(bitMask(countBits));
    page[19] = char(bitMask(countBits));
    page[20] = char(recnoBits);
    page[21] = char(countBits);
    page[22] = char(countBits);
    page[23] = char(entryBytes);
    char* entry = page + kLeafHeader;
    int dataEnd = int(kCdxPageSize);
    for (const Item& item : items_) {
        // Each entry is stored little-endian, with the record number in the low bits, the
        // duplicate count above it and the trailing count on top.
        std::uint64_t value = std::uint64_t(item.recno) | (std::uint64_t(item.dup) << recnoBits) |
                              (std::uint64_t(item.trail) << (recnoBits + countBits));
        for (int b = 0; b < entryBytes; ++b)
            entry[b] = char((value >> (8 * b)) & 0xFF);
        entry += entryBytes;
        // Key data is copied downward from the page end in entry order, so the first key's bytes
        // lie last in the page.
        dataEnd -= int(item.bytes.size());
        std::memcpy(page + dataEnd, item.bytes.data(), item.bytes.size());
    }
}

bool encodeCdxNode(const CdxNode& node, const CdxKeyFormat& format, char* page) {
    if (node.isLeaf()) {
        CdxLeafPacker packer(format);
        for (const CdxNodeEntry& e : node.entries)
            if (!packer.tryAdd(e.key, e.recno))
                return false;
        packer.write(page, node.attributes, node.left, node.right);
        return true;
    }
    // Interior pages fail when they have more entries than they can hold. Each key is pad-filled
    // to keyLength and cut if longer.
    if (int(node.entries.size()) > format.interiorCapacity())
        return false;
    std::memset(page, 0, kCdxPageSize);
    putLe16(page, node.attributes);
    putLe16(page + 2, std::uint32_t(node.entries.size()));
    putLe32(page + 4, node.left);
    putLe32(page + 8, node.right);
    char* p = page + kInteriorHeader;
    for (const CdxNodeEntry& e : node.entries) {
        std::memset(p, format.pad, format.keyLength);
        std::memcpy(p, e.key.data(), std::min<std::size_t>(e.key.size(), format.keyLength));
        putBe32(p + format.keyLength, e.recno);
        putBe32(p + format.keyLength + 4, e.child);
        p += format.keyLength + 8;
    }
    return true;
}

Status decodeCdxNode(const char* page, const CdxKeyFormat& format, std::uint64_t fileSize, CdxNode& node) {
    const int keyLength = format.keyLength;
    node.entries.clear();
    std::uint32_t attributes = le16(page);
    // Attribute values above 3 are rejected. isLeaf then decides which layout is read.
    if (attributes > 3)
        return Status::failure("unbekannte Seitenart");
    node.attributes = std::uint16_t(attributes);
    node.left = le32(page + 4);
    node.right = le32(page + 8);
    if (!validSibling(node.left, fileSize) || !validSibling(node.right, fileSize))
        return Status::failure("ungültiger Verweis auf eine Nachbarseite");
    const int n = int(le16(page + 2));
    if (!node.isLeaf()) {
        // An interior page must hold at least one entry and no more than its capacity.
        if (n < 1 || n > format.interiorCapacity())
            return Status::failure("ungültige Schlüsselzahl in einer inneren Seite");
        node.entries.resize(n);
        const char* p = page + kInteriorHeader;
        for (int i = 0; i < n; ++i, p += keyLength + 8) {
            CdxNodeEntry& e = node.entries[i];
            e.key.assign(p, keyLength);
            e.recno = be32(p + keyLength);
            e.child = be32(p + keyLength + 4);
            if (!validPageOffset(e.child, fileSize))
                return Status::failure("ungültiger Verweis auf eine Unterseite");
            if (i > 0 &&
                compareCdxKeys(node.entries[i - 1].key, node.entries[i - 1].recno, e.key, e.recno) > 0)
                return Status::failure("Schlüssel einer inneren Seite nicht sortiert");
        }
        return Status::success();
    }
    const int recnoBits = static_cast<unsigned char>(page[20]);
    const int dupBits = static_cast<unsigned char>(page[21]);
    const int trailBits = static_cast<unsigned char>(page[22]);
    const int entryBytes = static_cast<unsigned char>(page[23]);
    // The three bit counts must fill the entry width exactly, and the entries must fit within the
    // leaf space.
    if (entryBytes < 1 || entryBytes > 8 || recnoBits + dupBits + trailBits != 8 * entryBytes ||
        recnoBits < 1 || dupBits > 16 || trailBits > 16 || n * entryBytes > kLeafSpace)
        return Status::failure("ungültiger Aufbau einer Blattseite");
    node.entries.resize(n);
    int dataStart = int(kCdxPageSize);
    const int entryEnd = kLeafHeader + n * entryBytes;
    const char* entry = page + kLeafHeader;
    const std::string* previous = nullptr;
    // Each key is built over the one before it, which it shares dup bytes with.
    std::string current(std::size_t(keyLength), format.pad);
    for (int i = 0; i < n; ++i, entry += entryBytes) {
        std::uint64_t value = 0;
        for (int b = 0; b < entryBytes; ++b)
            value |= std::uint64_t(static_cast<unsigned char>(entry[b])) << (8 * b);
        std::uint64_t recno = value & bitMask(recnoBits);
        int dup = int((value >> recnoBits) & bitMask(dupBits));
        int trail = int((value >> (recnoBits + dupBits)) & bitMask(trailBits));
        // The first entry has no previous key, so it may not share bytes.
        if (recno > 0xFFFFFFFFu || dup > keyLength || trail > keyLength || (previous == nullptr && dup > 0))
            return Status::failure("ungültiger Schlüsseleintrag in einer Blattseite");
        CdxNodeEntry& e = node.entries[i];
        e.recno = std::uint32_t(recno);
        const int newBytes = keyLength - dup - trail;
        if (newBytes < 0) {
            // Some writers count inherited pad bytes both as shared and as
            // trailing; the key is then the shared part padded.
            std::fill(current.begin() + (keyLength - trail), current.end(), format.pad);
        } else {
            dataStart -= newBytes;
            // Key data must not reach down into the entry area.
            if (dataStart < entryEnd)
                return Status::failure("Schlüsseldaten einer Blattseite zu lang");
            std::memcpy(current.data() + dup, page + dataStart, std::size_t(newBytes));
            std::fill(current.begin() + (dup + newBytes), current.end(), format.pad);
        }
        // Bytes before dup are still those of the previous key, which is why current is reused
        // across the loop.
        e.key = current;
        // Each entry must not sort before the one before it, by key and then by record number.
        if (previous && compareCdxKeys(*previous, node.entries[i - 1].recno, e.key, e.recno) > 0)
            return Status::failure("Schlüssel einer Blattseite nicht sortiert");
        previous = &e.key;
    }
    return Status::success();
}

} // namespace tessarin::xbase
