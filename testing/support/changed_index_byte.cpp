#include "support/changed_index_byte.h"

#include "xbase/cdx_bytes.h"
#include "xbase/cdx_node.h"
#include "xbase/cdx_order.h"
#include "xbase/index_drivers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

namespace tessarin::testing {

namespace {

using xbase::Status;
using xbase::cdx::be32;
using xbase::cdx::le16;
using xbase::cdx::le32;

unsigned char byteAt(const std::string& file, std::uint64_t offset) {
    return static_cast<unsigned char>(file[offset]);
}

// The byte at offset with the bits of mask turned over.
ChangedIndexByte flipped(const char* what, const std::string& file, std::uint64_t offset,
                         unsigned char mask) {
    return {what, offset, static_cast<unsigned char>(byteAt(file, offset) ^ mask)};
}

unsigned char highestBit(unsigned char byte) {
    unsigned char bit = 0x80;
    while (bit && !(byte & bit))
        bit >>= 1;
    return bit;
}

// The byte at offset one lower; it must not be 0.
ChangedIndexByte lowered(const char* what, const std::string& file, std::uint64_t offset) {
    return {what, offset, static_cast<unsigned char>(byteAt(file, offset) - 1)};
}

// A child pointer of the root made to lead to the page another one leads
// to, where the two pointers differ in one byte: one page is then reached
// twice and the other not at all. slots: where each pointer's bytes begin.
Status pointAtASibling(const std::string& file, const std::vector<std::uint64_t>& slots,
                       std::vector<ChangedIndexByte>& changes) {
    for (std::uint64_t from : slots) {
        for (std::uint64_t to : slots) {
            int differing = 0;
            std::uint64_t at = 0;
            for (std::uint64_t k = 0; k < 4; ++k) {
                if (file[from + k] != file[to + k]) {
                    ++differing;
                    at = k;
                }
            }
            if (differing == 1) {
                changes.push_back({"a child pointer in the root", from + at, byteAt(file, to + at)});
                return Status::success();
            }
        }
    }
    return Status::failure("no two children of the root differ in one byte");
}

// NTX: a page holds its key count, the places of its items, then the items
// (child page, record number, key); the item after the last holds the right
// child, 0 in a leaf.
Status ntxChanges(const std::string& file, std::vector<ChangedIndexByte>& changes) {
    const std::uint32_t root = le32(file.data() + 4);
    const auto place = [&](std::uint32_t page, std::uint32_t i) {
        return std::uint64_t(page) + le16(file.data() + page + 2 + 2 * i);
    };
    const std::uint32_t rootCount = le16(file.data() + root);
    if (rootCount < 3 || rootCount > 255)
        return Status::failure("the NTX root does not have three to 255 keys");
    const std::uint32_t leaf = le32(file.data() + place(root, 1));
    const std::uint32_t leafCount = le16(file.data() + leaf);
    if (leaf == 0 || leaf + 1024 > file.size() || le32(file.data() + place(leaf, leafCount)) != 0 ||
        leafCount < 4 || leafCount > 255)
        return Status::failure("the NTX root's second child is no leaf with 4 to 255 keys");
    const std::uint32_t middle = leafCount / 2;
    // A key early in the leaf raised above every other key (its first byte
    // beyond the ASCII letters and digits), and lowered below those before
    // it (the highest bit of a byte in its middle cleared).
    const std::uint64_t key = place(leaf, 2) + 8;
    const std::uint64_t keyMiddle = key + le16(file.data() + 14) / 2;
    if (byteAt(file, key) >= 0x80 || byteAt(file, keyMiddle) == 0)
        return Status::failure("the NTX leaf's third key is not one of letters and digits");
    changes.push_back(flipped("a key byte in a leaf raised", file, key, 0x80));
    changes.push_back(
        flipped("a key byte in a leaf lowered", file, keyMiddle, highestBit(byteAt(file, keyMiddle))));
    changes.push_back(flipped("a record number in a leaf", file, place(leaf, middle) + 4, 0x01));
    changes.push_back({"the key count of a leaf", leaf, static_cast<unsigned char>(leafCount / 2)});
    for (std::uint32_t i = middle; i + 1 < leafCount; ++i) {
        // Another item's place, where the two share their high byte.
        const std::uint64_t slot = leaf + 2 + 2 * i;
        if (file[slot + 1] == file[slot + 3]) {
            changes.push_back({"the place of a key in a leaf", slot, byteAt(file, slot + 2)});
            break;
        }
    }
    changes.push_back(flipped("a key byte in the root", file, place(root, 1) + 8, 0x20));
    changes.push_back(flipped("a record number in the root", file, place(root, 1) + 4, 0x01));
    std::vector<std::uint64_t> children;
    for (std::uint32_t i = 0; i <= rootCount; ++i)
        children.push_back(place(root, i));
    if (Status st = pointAtASibling(file, children, changes); !st)
        return st;
    changes.push_back({"the key count of the root", root, static_cast<unsigned char>(rootCount - 1)});
    return Status::success();
}

// CDX: an interior page holds its attributes, key count and neighbours,
// then per key the key, the record number and the child page (both big
// endian); a leaf holds the record numbers packed in entries from byte 24
// on (the low byte first) and the keys' bytes from its end backwards, the
// first key's last.
Status cdxChanges(const std::string& file, std::uint32_t root, int keyLength,
                  std::vector<ChangedIndexByte>& changes) {
    constexpr std::uint32_t kLeaf = 2;
    const std::uint32_t rootCount = le16(file.data() + root + 2);
    const auto entry = [&](std::uint32_t i) {
        return std::uint64_t(root) + 12 + i * std::uint64_t(keyLength + 8);
    };
    if ((le16(file.data() + root) & kLeaf) || rootCount < 3 || rootCount > 255)
        return Status::failure("the CDX root is no interior page with three to 255 keys");
    const std::uint32_t leaf = be32(file.data() + entry(1) + keyLength + 4);
    const std::uint32_t leafCount = le16(file.data() + leaf + 2);
    if (leaf + 512 > file.size() || !(le16(file.data() + leaf) & kLeaf) || leafCount < 4 || leafCount > 255)
        return Status::failure("the CDX root's second child is no leaf with 4 to 255 keys");
    const std::uint64_t lastKeyByte = leaf + 511;
    changes.push_back(flipped("a key byte in a leaf", file, lastKeyByte, 0x01));
    const std::uint64_t middle = leaf + 24 + leafCount / 2 * std::uint64_t(byteAt(file, leaf + 23));
    changes.push_back(flipped("a record number in a leaf", file, middle, 0x01));
    changes.push_back({"the key count of a leaf", leaf + 2, static_cast<unsigned char>(leafCount / 2)});
    // The root's key for the leaf made lower than the leaf's last key: at
    // its last byte that is not blank, where the keys differ.
    std::uint64_t keyByte = entry(1) + keyLength - 1;
    while (keyByte > entry(1) && (file[keyByte] == ' ' || file[keyByte] == '\0'))
        --keyByte;
    changes.push_back(lowered("a key byte in the root", file, keyByte));
    for (std::uint32_t i = 1; i < rootCount; ++i) {
        // A record number lower by one, where its low byte allows.
        const std::uint64_t low = entry(i) + keyLength + 3;
        if (byteAt(file, low) > 0) {
            changes.push_back(lowered("a record number in the root", file, low));
            break;
        }
    }
    std::vector<std::uint64_t> children;
    for (std::uint32_t i = 0; i < rootCount; ++i)
        children.push_back(entry(i) + keyLength + 4);
    if (Status st = pointAtASibling(file, children, changes); !st)
        return st;
    changes.push_back({"the key count of the root", root + 2, static_cast<unsigned char>(rootCount - 1)});
    return Status::success();
}

} // namespace

namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

Status writeBytes(const std::filesystem::path& file, std::uint64_t offset, const char* bytes, std::size_t n) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(offset));
    f.write(bytes, std::streamsize(n));
    f.close();
    return f ? Status::success() : Status::failure("cannot change " + file.string());
}

bool isCdx(const std::filesystem::path& indexFile) {
    std::string extension = indexFile.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".cdx";
}

// The first tag's tree as the CDX file describes it.
Status firstTag(const std::filesystem::path& cdxFile, xbase::CdxTagHeader& header,
                xbase::CdxKeyFormat& format) {
    Status st = Status::success();
    auto index = xbase::openCdxFile(cdxFile, st);
    if (!index)
        return st;
    auto* order = index->orders().empty() ? nullptr : dynamic_cast<xbase::CdxOrder*>(index->orders().front());
    if (!order)
        return Status::failure(cdxFile.string() + " has no tag");
    header = order->tree().header();
    format = order->tree().format();
    return Status::success();
}

// The leaves of a CDX tree from left to right, down the interior pages:
// each interior entry holds its key, its record number and its child.
Status cdxLeaves(const std::string& file, std::uint32_t page, int keyLength, int depth,
                 std::vector<std::uint32_t>& leaves) {
    if (depth > 16 || std::uint64_t(page) + 512 > file.size())
        return Status::failure("the CDX tree leads outside the file");
    if (le16(file.data() + page) & 2) {
        leaves.push_back(page);
        return Status::success();
    }
    const std::uint32_t count = le16(file.data() + page + 2);
    for (std::uint32_t i = 0; i < count; ++i)
        if (Status st = cdxLeaves(file, be32(file.data() + page + 12 + i * (keyLength + 8) + keyLength + 4),
                                  keyLength, depth + 1, leaves);
            !st)
            return st;
    return Status::success();
}

// The leaves of the file's first tag in key order, at least `atLeast` of them.
Status leavesOfTheFirstTag(const std::filesystem::path& cdxFile, std::size_t atLeast,
                           std::vector<std::uint32_t>& leaves) {
    const std::string file = fileBytes(cdxFile);
    xbase::CdxTagHeader header;
    xbase::CdxKeyFormat format;
    if (Status st = firstTag(cdxFile, header, format); !st)
        return st;
    if (Status st = cdxLeaves(file, header.root, format.keyLength, 0, leaves); !st)
        return st;
    if (leaves.size() < atLeast)
        return Status::failure("the first tag of " + cdxFile.string() + " has fewer than " +
                               std::to_string(atLeast) + " leaves");
    return Status::success();
}

} // namespace

Status changedIndexBytes(const std::filesystem::path& indexFile, std::vector<ChangedIndexByte>& changes) {
    changes.clear();
    const std::string file = fileBytes(indexFile);
    if (!isCdx(indexFile))
        return file.size() >= 2048 ? ntxChanges(file, changes)
                                   : Status::failure(indexFile.string() + " is too short for an NTX tree");
    xbase::CdxTagHeader header;
    xbase::CdxKeyFormat format;
    if (Status st = firstTag(indexFile, header, format); !st)
        return st;
    if (std::uint64_t(header.root) + 512 > file.size())
        return Status::failure(indexFile.string() + ": the root lies outside the file");
    return cdxChanges(file, header.root, header.keyLength, changes);
}

Status swapTwoNeighbouringEntries(const std::filesystem::path& indexFile) {
    const std::string file = fileBytes(indexFile);
    if (!isCdx(indexFile)) {
        // NTX: a page keeps the places of its items in order after its key
        // count; an item begins with its child page, 0 in a leaf.
        if (file.size() < 2048)
            return Status::failure(indexFile.string() + " is too short for an NTX tree");
        std::uint32_t page = le32(file.data() + 4);
        for (int depth = 0; depth < 16; ++depth) {
            if (std::uint64_t(page) + 1024 > file.size())
                return Status::failure("the NTX tree leads outside the file");
            const std::uint32_t child = le32(file.data() + page + le16(file.data() + page + 2));
            if (child != 0) {
                page = child;
                continue;
            }
            if (le16(file.data() + page) < 3)
                return Status::failure("the first NTX leaf holds fewer than three keys");
            const char swapped[4] = {file[page + 6], file[page + 7], file[page + 4], file[page + 5]};
            return writeBytes(indexFile, page + 4, swapped, sizeof swapped);
        }
        return Status::failure("the NTX tree is deeper than any");
    }
    xbase::CdxTagHeader header;
    xbase::CdxKeyFormat format;
    if (Status st = firstTag(indexFile, header, format); !st)
        return st;
    // Down the first children to the first leaf, keeping the page above it.
    std::uint32_t above = 0, first = header.root;
    for (int depth = 0;
         depth < 16 && std::uint64_t(first) + 512 <= file.size() && !(le16(file.data() + first) & 2);
         ++depth) {
        above = first;
        first = be32(file.data() + first + 12 + format.keyLength + 4);
    }
    xbase::CdxNode parent, left, right;
    const auto decode = [&](std::uint32_t page, xbase::CdxNode& node) {
        return std::uint64_t(page) + 512 <= file.size() &&
               xbase::decodeCdxNode(file.data() + page, format, file.size(), node).ok();
    };
    if (above == 0 || !decode(above, parent) || parent.entries.size() < 2 || !decode(first, left) ||
        !decode(parent.entries[1].child, right) || !left.isLeaf() || !right.isLeaf() ||
        left.entries.empty() || right.entries.empty())
        return Status::failure("the first tag of " + indexFile.string() + " has no two leaves side by side");
    std::swap(left.entries.back(), right.entries.front());
    parent.entries[0].key = left.entries.back().key;
    parent.entries[0].recno = left.entries.back().recno;
    for (const auto& [page, node] :
         {std::pair{above, &parent}, {first, &left}, {parent.entries[1].child, &right}}) {
        char bytes[512] = {};
        if (!xbase::encodeCdxNode(*node, format, bytes))
            return Status::failure("a page of " + indexFile.string() + " does not hold its keys swapped");
        if (Status st = writeBytes(indexFile, page, bytes, sizeof bytes); !st)
            return st;
    }
    return Status::success();
}

Status linkTheFirstLeafPastItsNeighbour(const std::filesystem::path& cdxFile) {
    std::vector<std::uint32_t> leaves;
    if (Status st = leavesOfTheFirstTag(cdxFile, 3, leaves); !st)
        return st;
    // A leaf keeps its attributes, key count, left and right neighbour first.
    char right[4];
    xbase::cdx::putLe32(right, leaves[2]);
    return writeBytes(cdxFile, leaves[0] + 8, right, sizeof right);
}

Status linkAnEndOfTheLeafChain(const std::filesystem::path& cdxFile, bool last) {
    std::vector<std::uint32_t> leaves;
    if (Status st = leavesOfTheFirstTag(cdxFile, 2, leaves); !st)
        return st;
    // A leaf keeps its attributes and key count, then its left and its right link.
    char link[4];
    xbase::cdx::putLe32(link, last ? leaves.front() : leaves.back());
    return writeBytes(cdxFile, last ? leaves.back() + 8 : leaves.front() + 4, link, sizeof link);
}

Status leadTheTagToAnothersHeader(const std::filesystem::path& cdxFile, const std::string& tag,
                                  const std::string& other) {
    const std::string file = fileBytes(cdxFile);
    if (file.size() < 1024)
        return Status::failure(cdxFile.string() + " is too short for a CDX file");
    // The directory is a tree of its own whose keys are the tag names and
    // whose record numbers are the places of the tags' headers.
    const std::uint32_t leaf = le32(file.data());
    const xbase::CdxKeyFormat format{int(le16(file.data() + 12)), ' '};
    xbase::CdxNode directory;
    if (std::uint64_t(leaf) + 512 > file.size() ||
        !xbase::decodeCdxNode(file.data() + leaf, format, file.size(), directory).ok() || !directory.isLeaf())
        return Status::failure("the tag directory of " + cdxFile.string() + " is not one leaf");
    const auto entryOf = [&](std::string name) {
        name.resize(std::size_t(format.keyLength), ' ');
        return std::find_if(directory.entries.begin(), directory.entries.end(),
                            [&](const xbase::CdxNodeEntry& e) { return e.key == name; });
    };
    const auto entry = entryOf(tag);
    const auto others = entryOf(other);
    if (entry == directory.entries.end() || others == directory.entries.end())
        return Status::failure(cdxFile.string() + " lacks the tag " + tag + " or " + other);
    // An entry's bytes, the lowest first, begin with its record number.
    const std::uint32_t bytesPerEntry = byteAt(file, leaf + 23);
    const std::uint32_t recordBits = byteAt(file, leaf + 20);
    const std::uint64_t at = leaf + 24 + std::uint64_t(entry - directory.entries.begin()) * bytesPerEntry;
    std::vector<std::uint32_t> differing;
    for (std::uint32_t b = 0; b < 4; ++b)
        if (((entry->recno ^ others->recno) >> (8 * b)) & 0xFF)
            differing.push_back(b);
    if (differing.size() != 1 || 8 * (differing.front() + 1) > recordBits)
        return Status::failure("the places of the two tags' headers differ in more than one byte");
    const char changed = char((others->recno >> (8 * differing.front())) & 0xFF);
    return writeBytes(cdxFile, at + differing.front(), &changed, 1);
}

Status changeIndexByte(const std::filesystem::path& indexFile, const ChangedIndexByte& change) {
    std::fstream f(indexFile, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(change.offset));
    f.put(char(change.value));
    f.close();
    return f ? Status::success() : Status::failure("cannot change " + indexFile.string());
}

} // namespace tessarin::testing
