#include "xbase/cdx_node.h"

#include "xbase/cdx_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessarin::xbase {

using namespace cdx;

namespace {

constexpr int kLeafHeader = 24;
constexpr int kLeafSpace = int(kCdxPageSize) - kLeafHeader;
constexpr int kInteriorHeader = 12;

int trailingPad(std::string_view key, char pad) {
    int n = 0;
    for (auto it = key.rbegin(); it != key.rend() && *it == pad; ++it)
        ++n;
    return n;
}

std::uint64_t bitMask(int bits) {
    return bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
}

// How many leading bytes a leaf key takes over from the key before it.
// Sharing stops at either key's trailing pad, so that readers which fill
// inherited pad bytes differently still see the same key.
int sharedBytes(std::string_view previous, int previousTrail, std::string_view key, int trail,
                int keyLength) {
    const int limit = std::min(keyLength - trail, keyLength - previousTrail);
    int dup = 0;
    while (dup < limit && previous[dup] == key[dup])
        ++dup;
    return dup;
}

// The width of a leaf's entries: room for the largest record number beside
// the two counts.
int leafEntryBytes(std::uint32_t maxRecno, int countBits) {
    const int needed = std::max(1, int(std::bit_width(maxRecno)));
    int bytes = 3;
    while (8 * bytes - 2 * countBits < needed)
        ++bytes;
    return bytes;
}

void putLeafEntry(char* entry, int entryBytes, int recnoBits, int countBits, std::uint32_t recno, int dup,
                  int trail) {
    const std::uint64_t value = std::uint64_t(recno) | (std::uint64_t(dup) << recnoBits) |
                                (std::uint64_t(trail) << (recnoBits + countBits));
    for (int b = 0; b < entryBytes; ++b)
        entry[b] = char((value >> (8 * b)) & 0xFF);
}

bool validPageOffset(std::uint32_t offset, std::uint64_t fileSize) {
    return offset % kCdxPageSize == 0 && offset >= kCdxPageSize &&
           std::uint64_t(offset) + kCdxPageSize <= fileSize;
}

bool validSibling(std::uint32_t& offset, std::uint64_t fileSize) {
    if (offset == 0)
        offset = kCdxNoPage;
    return offset == kCdxNoPage || validPageOffset(offset, fileSize);
}

// Reads the entries of a leaf page one by one, each key built over the one
// before it; every count, length and offset is checked on the way. Each
// answer is nullptr, or why the page is damaged.
class LeafReader {
public:
    LeafReader(const char* page, const CdxKeyFormat& format) : page_(page), format_(format) {}

    const char* open() {
        count_ = int(le16(page_ + 2));
        recnoBits_ = static_cast<unsigned char>(page_[20]);
        dupBits_ = static_cast<unsigned char>(page_[21]);
        trailBits_ = static_cast<unsigned char>(page_[22]);
        entryBytes_ = static_cast<unsigned char>(page_[23]);
        if (entryBytes_ < 1 || entryBytes_ > 8 || recnoBits_ + dupBits_ + trailBits_ != 8 * entryBytes_ ||
            recnoBits_ < 1 || dupBits_ > 16 || trailBits_ > 16 || count_ * entryBytes_ > kLeafSpace)
            return "ungültiger Aufbau einer Blattseite";
        entryEnd_ = kLeafHeader + count_ * entryBytes_;
        return nullptr;
    }
    int count() const { return count_; }

    // The next entry: key (keyLength bytes, holding the key before) becomes
    // its key, and same how many of its leading bytes stayed as they were.
    // With `order`, also how it compares with the key before (< 0, 0, > 0),
    // found from the bytes that change.
    const char* next(char* key, std::uint32_t& recno, int& same, int* order = nullptr) {
        const int keyLength = format_.keyLength;
        const int at = kLeafHeader + index_ * entryBytes_;
        const char* entry = page_ + at;
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            if (at + 8 <= int(kCdxPageSize)) {
                std::memcpy(&value, entry, 8);
                value &= bitMask(8 * entryBytes_);
            } else {
                std::memcpy(&value, entry, std::size_t(entryBytes_));
            }
        } else {
            for (int b = 0; b < entryBytes_; ++b)
                value |= std::uint64_t(static_cast<unsigned char>(entry[b])) << (8 * b);
        }
        const std::uint64_t number = value & bitMask(recnoBits_);
        const int dup = int((value >> recnoBits_) & bitMask(dupBits_));
        const int trail = int((value >> (recnoBits_ + dupBits_)) & bitMask(trailBits_));
        if (number > 0xFFFFFFFFu || dup > keyLength || trail > keyLength || (index_ == 0 && dup > 0))
            return "ungültiger Schlüsseleintrag in einer Blattseite";
        const int newBytes = keyLength - dup - trail;
        if (newBytes > 0) {
            dataStart_ -= newBytes;
            if (dataStart_ < entryEnd_)
                return "Schlüsseldaten einer Blattseite zu lang";
        }
        if (order) {
            // What changes: the new bytes from dup on (mostly the first of
            // them decides), then the trailing pad.
            int c = 0;
            if (newBytes > 0) {
                const auto now = static_cast<unsigned char>(page_[dataStart_]);
                const auto before = static_cast<unsigned char>(key[dup]);
                c = now != before ? int(now) - int(before)
                                  : std::memcmp(page_ + dataStart_, key + dup, std::size_t(newBytes));
            }
            for (int j = keyLength - trail; c == 0 && j < keyLength; ++j)
                c = int(static_cast<unsigned char>(format_.pad)) - int(static_cast<unsigned char>(key[j]));
            *order = c;
        }
        if (newBytes > 0)
            std::memcpy(key + dup, page_ + dataStart_, std::size_t(newBytes));
        // Some writers count inherited pad bytes both as shared and as
        // trailing (newBytes < 0); the key is then the shared part padded.
        std::memset(key + (keyLength - trail), format_.pad, std::size_t(trail));
        same = std::min(dup, keyLength - trail);
        recno = std::uint32_t(number);
        ++index_;
        return nullptr;
    }

private:
    const char* page_;
    const CdxKeyFormat& format_;
    int count_ = 0;
    int recnoBits_ = 0, dupBits_ = 0, trailBits_ = 0, entryBytes_ = 0;
    int entryEnd_ = 0;
    int dataStart_ = int(kCdxPageSize);
    int index_ = 0;
};

} // namespace

int cdxLeafEntriesAtLeast(const CdxKeyFormat& format) {
    const int widest = leafEntryBytes(~std::uint32_t(0), std::bit_width(unsigned(format.keyLength)));
    return std::max(1, kLeafSpace / (widest + format.keyLength));
}

CdxLeafPacker::CdxLeafPacker(const CdxKeyFormat& format)
    : format_(format), countBits_(std::bit_width(unsigned(format.keyLength))) {}

void CdxLeafPacker::reset(const CdxKeyFormat& format) {
    format_ = format;
    countBits_ = std::bit_width(unsigned(format.keyLength));
    clear();
}

void CdxLeafPacker::clear() {
    items_.clear();
    previous_ = {};
    previousTrail_ = 0;
    dataBytes_ = 0;
    maxRecno_ = 0;
}

int CdxLeafPacker::entryBytesFor(std::uint32_t maxRecno) const {
    return leafEntryBytes(maxRecno, countBits_);
}

bool CdxLeafPacker::tryAdd(std::string_view key, std::uint32_t recno) {
    const int keyLength = format_.keyLength;
    int trail = trailingPad(key, format_.pad);
    int dup = items_.empty() ? 0 : sharedBytes(previous_, previousTrail_, key, trail, keyLength);
    int newBytes = keyLength - dup - trail;
    std::uint32_t maxRecno = std::max(maxRecno_, recno);
    int entryBytes = entryBytesFor(maxRecno);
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
        putLeafEntry(entry, entryBytes, recnoBits, countBits, item.recno, item.dup, item.trail);
        entry += entryBytes;
        dataEnd -= int(item.bytes.size());
        std::memcpy(page + dataEnd, item.bytes.data(), item.bytes.size());
    }
}

bool encodeCdxNode(const CdxNode& node, const CdxKeyFormat& format, char* page) {
    if (node.isLeaf()) {
        // One packer a thread, used again: encoding a leaf takes no memory.
        thread_local CdxLeafPacker packer{format};
        packer.reset(format);
        for (const CdxNodeEntry& e : node.entries)
            if (!packer.tryAdd(e.key, e.recno))
                return false;
        packer.write(page, node.attributes, node.left, node.right);
        return true;
    }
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

namespace {

// The key bytes that the leaf entries from `from` to `to` keep in the page.
int leafKeyBytes(const char* page, int from, int to, int keyLength, int entryBytes, int recnoBits,
                 int countBits) {
    int bytes = 0;
    for (int i = from; i < to; ++i) {
        const char* entry = page + kLeafHeader + i * entryBytes;
        std::uint64_t value = 0;
        for (int b = 0; b < entryBytes; ++b)
            value |= std::uint64_t(static_cast<unsigned char>(entry[b])) << (8 * b);
        const int dup = int((value >> recnoBits) & bitMask(countBits));
        const int trail = int((value >> (recnoBits + countBits)) & bitMask(countBits));
        bytes += keyLength - dup - trail;
    }
    return bytes;
}

} // namespace

bool insertIntoLeafPage(char* page, const CdxNode& leaf, int index, std::string_view key, std::uint32_t recno,
                        const CdxKeyFormat& format) {
    const int keyLength = format.keyLength;
    const int n = int(leaf.entries.size());
    if (!leaf.isLeaf() || index < 0 || index > n || int(key.size()) != keyLength)
        return false;
    const int countBits = int(std::bit_width(unsigned(keyLength)));
    const int entryBytes = static_cast<unsigned char>(page[23]);
    const int recnoBits = 8 * entryBytes - 2 * countBits;
    // A record number wider than the entries hold widens every entry.
    if (leafEntryBytes(recno, countBits) > entryBytes)
        return false;
    const char pad = format.pad;
    const int trail = trailingPad(key, pad);
    int dup = 0;
    if (index > 0) {
        const std::string& previous = leaf.entries[std::size_t(index) - 1].key;
        dup = sharedBytes(previous, trailingPad(previous, pad), key, trail, keyLength);
    }
    const int newBytes = keyLength - dup - trail;
    // The entry that follows takes over from the new key instead of the one before.
    std::string_view next;
    int nextTrail = 0, nextDup = 0, nextBefore = 0, nextAfter = 0;
    if (index < n) {
        next = leaf.entries[std::size_t(index)].key;
        nextTrail = trailingPad(next, pad);
        int dupBefore = 0;
        if (index > 0) {
            const std::string& previous = leaf.entries[std::size_t(index) - 1].key;
            dupBefore = sharedBytes(previous, trailingPad(previous, pad), next, nextTrail, keyLength);
        }
        nextDup = sharedBytes(key, trail, next, nextTrail, keyLength);
        nextBefore = keyLength - dupBefore - nextTrail;
        nextAfter = keyLength - nextDup - nextTrail;
    }
    const int dataBytes = kLeafSpace - n * entryBytes - int(le16(page + 12));
    const int grow = newBytes + nextAfter - nextBefore;
    if ((n + 1) * entryBytes + dataBytes + grow > kLeafSpace)
        return false;
    // Key bytes lie from the page's end down, the first entry's highest:
    // those of the entries before the new one stay where they are.
    const int below =
        index * 2 < n ? dataBytes - leafKeyBytes(page, 0, index, keyLength, entryBytes, recnoBits, countBits)
                      : leafKeyBytes(page, index, n, keyLength, entryBytes, recnoBits, countBits);
    const int end = int(kCdxPageSize) - (dataBytes - below);
    const int dataStart = int(kCdxPageSize) - dataBytes;
    const int restEnd = end - nextBefore; // the entries after the next one
    std::memmove(page + dataStart - grow, page + dataStart, std::size_t(restEnd - dataStart));
    std::memcpy(page + end - newBytes, key.data() + dup, std::size_t(newBytes));
    std::memcpy(page + end - newBytes - nextAfter, next.data() + nextDup, std::size_t(nextAfter));
    char* entries = page + kLeafHeader;
    std::memmove(entries + (index + 1) * entryBytes, entries + index * entryBytes,
                 std::size_t((n - index) * entryBytes));
    putLeafEntry(entries + index * entryBytes, entryBytes, recnoBits, countBits, recno, dup, trail);
    if (index < n)
        putLeafEntry(entries + (index + 1) * entryBytes, entryBytes, recnoBits, countBits,
                     leaf.entries[std::size_t(index)].recno, nextDup, nextTrail);
    // Between the entries and the key bytes the page holds zeros.
    const int entryEnd = kLeafHeader + (n + 1) * entryBytes;
    std::memset(page + entryEnd, 0, std::size_t(dataStart - grow - entryEnd));
    putLe16(page + 2, std::uint32_t(n + 1));
    putLe16(page + 12, std::uint32_t(kLeafSpace - (n + 1) * entryBytes - (dataBytes + grow)));
    return true;
}

namespace {

// Decodes into the node's entries as they stand: a node used again keeps the
// memory of its keys, so that decoding a page takes none.
Status decodeInto(const char* page, const CdxKeyFormat& format, std::uint64_t fileSize, CdxNode& node) {
    const int keyLength = format.keyLength;
    std::uint32_t attributes = le16(page);
    if (attributes > 3)
        return Status::failure("unbekannte Seitenart");
    node.attributes = std::uint16_t(attributes);
    node.left = le32(page + 4);
    node.right = le32(page + 8);
    if (!validSibling(node.left, fileSize) || !validSibling(node.right, fileSize))
        return Status::failure("ungültiger Verweis auf eine Nachbarseite");
    const int n = int(le16(page + 2));
    if (!node.isLeaf()) {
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
    LeafReader reader(page, format);
    if (const char* damage = reader.open())
        return Status::failure(damage);
    node.entries.resize(std::size_t(reader.count()));
    // Each key is built over the one before it, which it shares dup bytes with.
    char onStack[kCdxMaxKeyLength];
    std::string longKey;
    char* current = onStack;
    if (keyLength < 1 || keyLength > kCdxMaxKeyLength) {
        longKey.assign(std::size_t(std::max(keyLength, 0)), format.pad);
        current = longKey.data();
    } else {
        std::memset(current, format.pad, std::size_t(keyLength));
    }
    for (int i = 0; i < reader.count(); ++i) {
        CdxNodeEntry& e = node.entries[std::size_t(i)];
        int same = 0;
        if (const char* damage = reader.next(current, e.recno, same))
            return Status::failure(damage);
        e.key.assign(current, std::size_t(keyLength));
        e.child = 0;
        if (i > 0 && compareCdxKeys(node.entries[i - 1].key, node.entries[i - 1].recno, e.key, e.recno) > 0)
            return Status::failure("Schlüssel einer Blattseite nicht sortiert");
    }
    return Status::success();
}

} // namespace

Status decodeCdxNode(const char* page, const CdxKeyFormat& format, std::uint64_t fileSize, CdxNode& node) {
    Status s = decodeInto(page, format, fileSize, node);
    if (!s) {
        // Nothing of a damaged page, nor of the page the node held before,
        // is left for a caller to use.
        node.entries.clear();
        node.attributes = CdxNode::Root | CdxNode::Leaf;
        node.left = node.right = kCdxNoPage;
    }
    return s;
}

bool scanCdxLeaf(const char* page, const CdxKeyFormat& format, std::string_view prefix, bool& found,
                 int& index, std::string& key, std::uint32_t& recno) {
    const int keyLength = format.keyLength;
    if (keyLength < 1 || keyLength > kCdxMaxKeyLength || prefix.size() > std::size_t(keyLength))
        return false;
    if ((le16(page) & ~std::uint32_t(CdxNode::Root)) != CdxNode::Leaf)
        return false;
    LeafReader reader(page, format);
    if (reader.open())
        return false;
    const int wanted = int(prefix.size());
    const auto* sought = reinterpret_cast<const unsigned char*>(prefix.data());
    char current[kCdxMaxKeyLength];
    const auto* bytes = reinterpret_cast<const unsigned char*>(current);
    std::uint32_t previousRecno = 0;
    // How many leading bytes of the prefix the key before matched; it lay
    // below the prefix, at the byte after them.
    int matched = 0;
    for (int i = 0; i < reader.count(); ++i) {
        std::uint32_t entryRecno = 0;
        int same = 0;
        int order = 1;
        if (reader.next(current, entryRecno, same, i > 0 ? &order : nullptr))
            return false;
        if (order < 0 || (order == 0 && entryRecno < previousRecno))
            return false; // not in order
        previousRecno = entryRecno;
        // A key that keeps the byte where the key before fell below the
        // prefix falls below it there too; otherwise it matches the prefix
        // as far as it kept the key before, and the rest is compared.
        if (i > 0 && same > matched)
            continue;
        int m = i > 0 ? same : 0;
        while (m < wanted && bytes[m] == sought[m])
            ++m;
        if (m == wanted || bytes[m] > sought[m]) {
            found = true;
            index = i;
            key.assign(current, std::size_t(keyLength));
            recno = entryRecno;
            return true;
        }
        matched = m;
    }
    found = false;
    index = reader.count();
    return true;
}

} // namespace tessarin::xbase
