#pragma once
// One 512-byte page of a CDX tree, decoded: an interior node holding the
// highest key of each child, or a leaf holding compressed keys. Decoding
// checks every count, length and offset so that a damaged page is reported
// instead of being followed.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

inline constexpr std::uint32_t kCdxPageSize = 512;
inline constexpr std::uint32_t kCdxNoPage = 0xFFFFFFFF;
inline constexpr int kCdxMaxKeyLength = 240;

struct CdxNodeEntry {
    std::string key;         // full key, padded to the key length
    std::uint32_t recno = 0; // record number (in the tag directory: a tag header offset)
    std::uint32_t child = 0; // child page offset; interior nodes only
};

struct CdxNode {
    enum Attribute : std::uint16_t { Root = 1, Leaf = 2 };
    std::uint16_t attributes = Root | Leaf;
    std::uint32_t left = kCdxNoPage;
    std::uint32_t right = kCdxNoPage;
    std::vector<CdxNodeEntry> entries;

    bool isLeaf() const { return (attributes & Leaf) != 0; }
    bool isRoot() const { return (attributes & Root) != 0; }
};

// Key layout shared by every page of one tag.
struct CdxKeyFormat {
    int keyLength = 10;
    char pad = ' '; // blank for character keys, NUL for every other type
    int interiorCapacity() const { return 500 / (keyLength + 8); }
};

// Compares (key, recno) pairs in tree order.
inline int compareCdxKeys(std::string_view a, std::uint32_t recnoA, std::string_view b,
                          std::uint32_t recnoB) {
    int c = a.compare(b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return recnoA < recnoB ? -1 : (recnoA > recnoB ? 1 : 0);
}

// Packs leaf entries one by one and says when the next one no longer fits.
class CdxLeafPacker {
public:
    explicit CdxLeafPacker(const CdxKeyFormat& format);

    void clear();
    // Starts again for another key format, keeping the memory taken so far.
    void reset(const CdxKeyFormat& format);
    bool tryAdd(std::string_view key, std::uint32_t recno);
    int count() const { return static_cast<int>(items_.size()); }
    // Writes the leaf into a 512-byte page.
    void write(char* page, std::uint16_t attributes, std::uint32_t left, std::uint32_t right) const;

private:
    struct Item {
        std::uint32_t recno;
        int dup;
        int trail;
        std::string_view bytes; // the new bytes of the key, kept alive by the caller
    };
    int entryBytesFor(std::uint32_t maxRecno) const;

    CdxKeyFormat format_;
    int countBits_ = 0;
    std::vector<Item> items_;
    std::string_view previous_;
    int previousTrail_ = 0;
    int dataBytes_ = 0;
    std::uint32_t maxRecno_ = 0;
};

// The entries every leaf but the last of a tree built by CdxLeafPacker
// holds at least, whatever its keys and record numbers: a leaf is closed
// only when one entry more, at its widest, would not fit.
TESSARIN_XBASE_EXPORT int cdxLeafEntriesAtLeast(const CdxKeyFormat& format);

// Asks for every cache line of a page at once, so that a search through it
// waits for memory once rather than line after line.
inline void prefetchCdxPage(const char* page) {
    for (std::uint32_t at = 0; at < kCdxPageSize; at += 64)
        __builtin_prefetch(page + at);
    __builtin_prefetch(page + kCdxPageSize - 1); // the page need not start on a line
}

// Encodes a node into a page; false when it does not fit.
TESSARIN_XBASE_EXPORT bool encodeCdxNode(const CdxNode& node, const CdxKeyFormat& format, char* page);
// Inserts an entry at `index` into a leaf page that holds `leaf` as
// encodeCdxNode encodes it, moving the bytes that follow instead of encoding
// every key again; the page then holds exactly what encodeCdxNode gives for
// the leaf with the entry. False, the page untouched, when the record number
// would widen every entry or the entry does not fit.
TESSARIN_XBASE_EXPORT bool insertIntoLeafPage(char* page, const CdxNode& leaf, int index,
                                              std::string_view key, std::uint32_t recno,
                                              const CdxKeyFormat& format);
// Finds in a leaf page, reading its keys one by one without decoding the
// page, the first entry whose key does not begin below the prefix: its index,
// key and record number (found is false when every key is below it). False
// for a page that does not read as a sound leaf; the caller then decodes it.
bool scanCdxLeaf(const char* page, const CdxKeyFormat& format, std::string_view prefix, bool& found,
                 int& index, std::string& key, std::uint32_t& recno);
// Decodes a page; a failure says why the page is damaged. fileSize bounds
// every child and sibling offset.
TESSARIN_XBASE_EXPORT Status decodeCdxNode(const char* page, const CdxKeyFormat& format,
                                           std::uint64_t fileSize, CdxNode& node);

} // namespace tessarin::xbase
