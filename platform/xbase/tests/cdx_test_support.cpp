/*
 * Helpers check CDX index files in three ways. walkTag runs an external walker and trims its keys.
 * leafPageFault descends each of the engine's trees and re-encodes every leaf page, comparing it
 * byte for byte and checking its neighbour links. readTagRecords parses the raw bytes with its own
 * compact-leaf decoder. sortedEntries and asWalked turn computed keys into the form the walker
 * prints, so tests can compare whole lists.
 */
#include "cdx_test_support.h"

#include "support/index_walker.h"
#include "xbase/cdx_index_file.h"
#include "xbase/cdx_node.h"
#include "xbase/index_drivers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace tessarin::xbase::cdxtest {

std::vector<WalkedEntry> walkTag(const std::filesystem::path& file, const std::string& tag,
                                 const std::string& type, std::string* failure) {
    int exitCode = 0;
    std::vector<WalkedEntry> result;
    for (auto& [key, recno] : tessarin::testing::walkIndex(file, {tag, type}, exitCode)) {
        WalkedEntry e{std::move(key), recno};
        // NULs become blanks before trimming, so a key is compared the same way whether it was
        // padded with NULs or with blanks.
        std::replace(e.key.begin(), e.key.end(), '\0', ' ');
        while (!e.key.empty() && e.key.back() == ' ')
            e.key.pop_back();
        result.push_back(std::move(e));
    }
    // A failed walk is reported only when the caller asks, and whatever entries were read are
    // still returned.
    if (exitCode != 0 && failure)
        *failure = "walk_index.pl failed with " + std::to_string(exitCode);
    return result;
}

std::vector<std::string> walkTagNames(const std::filesystem::path& file) {
    return tessarin::testing::walkIndexLines(file);
}

namespace {

// The leaves below `offset` in key order, each checked against its page
// encoded anew; "" or what is wrong.
std::string collectLeaves(const std::string& bytes, const CdxKeyFormat& format, std::uint32_t offset,
                          std::set<std::uint32_t>& seen,
                          std::vector<std::pair<std::uint32_t, CdxNode>>& leaves) {
    const std::string page = "page " + std::to_string(offset);
    // `seen` stops a loop or a page reached twice. The 64-bit sum keeps an offset near the 32-bit
    // limit from wrapping past the bounds check.
    if (!seen.insert(offset).second || std::uint64_t(offset) + kCdxPageSize > bytes.size())
        return page + " twice or past the end";
    CdxNode node;
    if (!decodeCdxNode(bytes.data() + offset, format, bytes.size(), node))
        return page + " damaged";
    // Children are visited depth-first in entry order, so `leaves` fills in key order, and the
    // first fault found ends the walk.
    if (!node.isLeaf()) {
        for (const CdxNodeEntry& e : node.entries)
            if (std::string fault = collectLeaves(bytes, format, e.child, seen, leaves); !fault.empty())
                return fault;
        return {};
    }
    std::string again(kCdxPageSize, '\0');
    // A leaf counts as good only if re-encoding its decoded entries gives back every byte of the
    // page.
    if (!encodeCdxNode(node, format, again.data()) ||
        again != std::string_view(bytes.data() + offset, kCdxPageSize))
        return page + " is not as encoding its entries gives";
    leaves.emplace_back(offset, std::move(node));
    return {};
}

} // namespace

std::string leafPageFault(const std::filesystem::path& file) {
    Status status = Status::success();
    auto index = openCdxFile(file, status);
    if (!index)
        return status.message();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (IndexOrder* order : index->orders()) {
        // This assumes each order of a file opened by openCdxFile is a CdxOrder.
        CdxTree& tree = static_cast<CdxOrder*>(order)->tree();
        const std::string tag = "tag " + order->definition().tagName + ": ";
        std::set<std::uint32_t> seen;
        std::vector<std::pair<std::uint32_t, CdxNode>> leaves;
        if (std::string fault = collectLeaves(bytes, tree.format(), tree.header().root, seen, leaves);
            !fault.empty())
            return tag + fault;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            // The first leaf must have no left neighbour and the last no right one, and every leaf
            // must link to the leaves beside it in walk order.
            const std::uint32_t left = i > 0 ? leaves[i - 1].first : kCdxNoPage;
            const std::uint32_t right = i + 1 < leaves.size() ? leaves[i + 1].first : kCdxNoPage;
            if (leaves[i].second.left != left || leaves[i].second.right != right)
                return tag + "leaf " + std::to_string(leaves[i].first) + " links to other neighbours";
        }
    }
    return {};
}

std::vector<KeyEntry> sortedEntries(std::vector<KeyEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
        // Equal keys are ordered by record number, as the tag stores duplicates.
        return compareCdxKeys(a.encodedKey, a.recno, b.encodedKey, b.recno) < 0;
    });
    return entries;
}

std::vector<WalkedEntry> asWalked(const std::vector<KeyEntry>& entries) {
    std::vector<WalkedEntry> out;
    for (const KeyEntry& e : entries) {
        std::string key = e.encodedKey;
        // Trailing blanks are dropped the same way walkTag drops them, so the two lists compare
        // equal.
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        out.push_back({key, e.recno});
    }
    return out;
}

namespace {

// Page size of the independent reader; offsets below 1024 are never taken for a tree page.
constexpr std::size_t kNode = 512;

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    // Starts at the most significant byte, so bytes 01 02 read with size 2 give 0x0201.
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

struct LeafEntry {
    std::string key;
    std::uint32_t recno;
};

// The entries of a compact leaf: each entry's record number, duplicate and
// trailing counts packed into a few bytes from the front, the key bytes that
// differ from the key before stored from the back of the node.
bool leafEntries(const std::string& bytes, std::size_t node, int keyLength, char pad,
                 std::vector<LeafEntry>& entries) {
    // The count sits at byte 2, the record-number mask at 14, the bit widths of the record number,
    // duplicate and trailing counts at 20-22, the packed entry width at 23, and the entries begin
    // at byte 24.
    const std::uint32_t count = littleEndian(bytes, node + 2, 2);
    const std::uint32_t recnoMask = littleEndian(bytes, node + 14, 4);
    const unsigned recnoBits = static_cast<unsigned char>(bytes[node + 20]);
    const unsigned dupBits = static_cast<unsigned char>(bytes[node + 21]);
    const unsigned trailBits = static_cast<unsigned char>(bytes[node + 22]);
    const unsigned width = static_cast<unsigned char>(bytes[node + 23]);
    // The packed entries must fit in the node after its 24-byte header.
    if (width == 0 || width > 8 || count * width > kNode - 24)
        return false;
    std::string previous(std::size_t(keyLength), pad);
    std::size_t keyEnd = node + kNode;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t packed = 0;
        for (unsigned b = 0; b < width; ++b)
            packed |= std::uint64_t(static_cast<unsigned char>(bytes[node + 24 + i * width + b])) << (8 * b);
        const auto recno = std::uint32_t(packed & recnoMask);
        const auto dup = int((packed >> recnoBits) & ((1u << dupBits) - 1));
        const auto trail = int((packed >> (recnoBits + dupBits)) & ((1u << trailBits) - 1));
        // For example, with key length 5, previous key "10010", dup 3 and trail 0, own is 2: the
        // two bytes before keyEnd, say "20", give "10020".
        const int own = keyLength - dup - trail;
        // Key bytes must not reach down into the packed entries at the front.
        if (own < 0 || keyEnd < node + 24 + count * width + std::size_t(own))
            return false;
        keyEnd -= std::size_t(own);
        std::string key = previous.substr(0, std::size_t(dup)) + bytes.substr(keyEnd, std::size_t(own)) +
                          std::string(std::size_t(trail), pad);
        entries.push_back({key, recno});
        previous = key;
    }
    return true;
}

// The entries of a tree in key order, from its root down the first
// children and along the right links; false where the bytes do not read so.
bool treeEntries(const std::string& bytes, std::uint32_t root, int keyLength, char pad,
                 std::vector<LeafEntry>& entries, std::string& failure) {
    std::uint32_t node = root;
    for (int depth = 0;; ++depth) {
        // A child must be page-aligned, past the first 1024 bytes and inside the file; the depth
        // cap stops a cycle of interior pages.
        if (depth > 32 || node % kNode != 0 || node < 1024 || node + kNode > bytes.size()) {
            failure = "a page outside the file on the way down: " + std::to_string(node);
            return false;
        }
        // Bit 2 of the attribute word marks a leaf.
        if (littleEndian(bytes, node, 2) & 2)
            break;
        // Descends along the first entry's child, read big-endian after its key and record number.
        node = bigEndian32(bytes, node + 12 + std::size_t(keyLength) + 4);
    }
    std::set<std::uint32_t> seen;
    // 0xFFFFFFFF ends the right links, and `seen` stops a cycle among the leaves.
    for (std::uint32_t leaf = node; leaf != 0xFFFFFFFFu; leaf = littleEndian(bytes, leaf + 8, 4)) {
        if (leaf % kNode != 0 || leaf < 1024 || leaf + kNode > bytes.size() || !seen.insert(leaf).second ||
            !(littleEndian(bytes, leaf, 2) & 2)) {
            failure = "the leaves' links lead to page " + std::to_string(leaf);
            return false;
        }
        if (!leafEntries(bytes, leaf, keyLength, pad, entries)) {
            failure = "leaf " + std::to_string(leaf) + " does not read as a compact leaf";
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint32_t>> readTagRecords(const std::filesystem::path& file,
                                                         const std::string& tag, std::string* failure) {
    std::string why;
    const auto fail = [&](const std::string& what) {
        if (failure)
            *failure = what;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The file must hold its 1024-byte header and at least one node.
    if (bytes.size() < 1024 + kNode)
        return fail("too short");
    std::vector<LeafEntry> tags;
    // The tag directory is itself a tree, rooted at the offset in bytes 0-3 with its key length at
    // bytes 12-13; the record number of each entry is the offset of that tag's header.
    if (!treeEntries(bytes, littleEndian(bytes, 0, 4), int(littleEndian(bytes, 12, 2)), ' ', tags, why))
        return fail("tag directory: " + why);
    for (const LeafEntry& t : tags) {
        std::string name = t.key;
        // The two-character string includes the NUL, so names padded with either blanks or NULs
        // match.
        name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
        if (name != tag)
            continue;
        const std::uint32_t header = t.recno;
        if (header + 1024 > bytes.size())
            return fail("the header of " + tag + " lies outside the file");
        const int keyLength = int(littleEndian(bytes, header + 12, 2));
        const std::string expression = bytes.substr(header + 512, 256);
        // Keys of numbers and dates are padded with NULs, text with blanks.
        const char pad = keyLength == 8 && expression.find('(') == std::string::npos ? '\0' : ' ';
        std::vector<LeafEntry> entries;
        if (!treeEntries(bytes, littleEndian(bytes, header, 4), keyLength, pad, entries, why))
            return fail(tag + ": " + why);
        std::vector<std::uint32_t> records;
        for (const LeafEntry& e : entries)
            records.push_back(e.recno);
        // A nonzero word at header byte 502 marks a descending tag, whose records are answered in
        // reverse key order.
        if (littleEndian(bytes, header + 502, 2) != 0)
            std::reverse(records.begin(), records.end());
        // Only the first directory entry with this name is read.
        return records;
    }
    return fail("no tag " + tag);
}

} // namespace tessarin::xbase::cdxtest
