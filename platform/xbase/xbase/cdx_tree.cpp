#include "xbase/cdx_tree.h"

#include "xbase/cdx_bytes.h"
#include "xbase/file_io.h"
#include "xbase/large_array.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace tessarin::xbase {

namespace {
constexpr int kMaxDepth = 64;

// Whether the n bytes at a sort below those at b, compared eight at a time.
bool bytesBelow(const char* a, const char* b, std::size_t n) {
    while (n >= 8) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little)
                return __builtin_bswap64(x) < __builtin_bswap64(y);
            else
                return x < y;
        }
        a += 8;
        b += 8;
        n -= 8;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
    return false;
}

// The 12 bytes before an interior page's entries: kind, count, neighbours.
constexpr std::size_t kInteriorHeaderBytes = 12;

// Whether the interior entry at a (key, then record number) sorts above the one at b.
bool rawEntryAbove(const char* a, const char* b, std::size_t keyLength) {
    if (const int c = std::memcmp(a, b, keyLength); c != 0)
        return c > 0;
    return cdx::be32(a + keyLength) > cdx::be32(b + keyLength);
}
} // namespace

CdxTree::CdxTree(CdxPager& pager, std::uint32_t headerOffset, const CdxTagHeader& header, char pad)
    : pager_(pager), headerOffset_(headerOffset), header_(header), format_{header.keyLength, pad} {}

Status CdxTree::damaged(const char* what) const {
    return Status::failure("Die Indexdatei " + pager_.path().string() + " ist beschädigt (" + what + ").");
}

Status CdxTree::load(std::uint32_t offset, const CdxNode*& node) {
    Status status = Status::success();
    node = pager_.node(offset, format_, status);
    return node ? Status::success() : status;
}

Status CdxTree::loadAt(std::uint32_t offset, int depth, int depthOfLeaves, const CdxNode*& node,
                       const CdxNodeEntry* bound) {
    Status s = load(offset, node);
    if (s && (node->isLeaf() != (depth == depthOfLeaves) || depth > depthOfLeaves))
        return damaged("ungleich tiefe Blattseiten");
    // The parent's entry is the highest key below it.
    if (s && bound && !node->entries.empty() &&
        compareCdxKeys(node->entries.back().key, node->entries.back().recno, bound->key, bound->recno) > 0)
        return damaged("Schlüssel über dem Eintrag der Elternseite");
    return s;
}

Status CdxTree::leafDepth(int& depth) {
    // Splits and joins below the root leave the depth as it is; a new root,
    // a root become a leaf, or pages changed by another program move the
    // pager's shape generation.
    if (leafDepth_ >= 0 && leafDepthGeneration_ == pager_.shapeGeneration() &&
        leafDepthRoot_ == header_.root) {
        depth = leafDepth_;
        return Status::success();
    }
    int d = 0;
    if (!leafDepthRaw(d)) {
        Status s = leafDepthDecoded(d);
        if (!s)
            return s;
    }
    depth = leafDepth_ = d;
    leafDepthGeneration_ = pager_.shapeGeneration();
    leafDepthRoot_ = header_.root;
    return Status::success();
}

bool CdxTree::leafDepthRaw(int& depth) {
    const std::size_t keyLength = std::size_t(format_.keyLength);
    const int capacity = format_.interiorCapacity();
    std::uint32_t offset = header_.root;
    for (int d = 0; d < kMaxDepth; ++d) {
        const char* page = pager_.rawPage(offset);
        if (!page || cdx::le16(page) > (CdxNode::Root | CdxNode::Leaf))
            return false;
        if (cdx::le16(page) & CdxNode::Leaf) {
            depth = d;
            return true;
        }
        pager_.keepPage(offset);
        const int n = int(cdx::le16(page + 2));
        if (n < 1 || n > capacity)
            return false;
        offset = cdx::be32(page + kInteriorHeaderBytes + keyLength + 4);
    }
    return false; // the decoded descent names the fault
}

Status CdxTree::leafDepthDecoded(int& depth) {
    std::uint32_t offset = header_.root;
    for (int d = 0; d < kMaxDepth; ++d) {
        const CdxNode* node = nullptr;
        Status s = load(offset, node);
        if (!s)
            return s;
        if (node->isLeaf()) {
            depth = d;
            return Status::success();
        }
        offset = node->entries.front().child;
    }
    return damaged("zu viele Ebenen");
}

void CdxTree::fill(Cursor& cursor, const CdxNode& leaf) {
    const CdxNodeEntry& e = leaf.entries[cursor.path.back().index];
    cursor.key = e.key;
    cursor.recno = e.recno;
    cursor.valid = true;
    cursor.generation = pager_.generation();
    cursor.leaf = &leaf;
    cursor.leafEpoch = pager_.cacheEpoch();
}

Status CdxTree::descendEdge(Cursor& cursor, std::uint32_t offset, bool leftmost, const CdxNodeEntry* bound) {
    int depthOfLeaves = 0;
    Status s = leafDepth(depthOfLeaves);
    if (!s)
        return s;
    while (true) {
        int depth = int(cursor.path.size());
        const CdxNode* node = nullptr;
        if (!(s = loadAt(offset, depth, depthOfLeaves, node, bound)))
            return s;
        int n = int(node->entries.size());
        int index = leftmost ? 0 : n - 1;
        cursor.path.push_back({offset, index});
        if (node->isLeaf())
            return Status::success();
        bound = &node->entries[index];
        offset = bound->child;
    }
}

Status CdxTree::settle(Cursor& cursor, bool forward) {
    // Each round leaves one page for good, so the number of pages bounds it.
    std::uint64_t rounds = pager_.fileSize() / kCdxPageSize + 2;
    // The leaf left and its link in the step's direction: the tree's next
    // leaf must be the one it links to, and link back to it, or a reader
    // going along the links would meet other records than this walk.
    std::uint32_t from = kCdxNoPage;
    std::uint32_t linked = kCdxNoPage;
    while (rounds-- > 0) {
        const std::uint32_t offset = cursor.path.back().offset;
        const CdxNode* leaf = nullptr;
        Status s = load(offset, leaf);
        if (!s)
            return s;
        if (from != kCdxNoPage && (linked != offset || (forward ? leaf->left : leaf->right) != from))
            return damaged("Blattseiten nicht verkettet");
        int index = cursor.path.back().index;
        if (index >= 0 && index < int(leaf->entries.size())) {
            fill(cursor, *leaf);
            return Status::success();
        }
        from = offset;
        linked = forward ? leaf->right : leaf->left;
        cursor.path.pop_back();
        bool descended = false;
        while (!cursor.path.empty()) {
            Cursor::Step& up = cursor.path.back();
            const CdxNode* node = nullptr;
            if (!(s = load(up.offset, node)))
                return s;
            int next = up.index + (forward ? 1 : -1);
            if (next >= 0 && next < int(node->entries.size())) {
                up.index = next;
                if (!(s = descendEdge(cursor, node->entries[next].child, forward, &node->entries[next])))
                    return s;
                descended = true;
                break;
            }
            cursor.path.pop_back();
        }
        if (!descended) {
            cursor.valid = false;
            cursor.generation = pager_.generation();
            return linked == kCdxNoPage ? Status::success() : damaged("Blattseiten nicht verkettet");
        }
    }
    return damaged("Seitenkette ohne Ende");
}

Status CdxTree::first(Cursor& cursor) {
    bool standing = false;
    Status s = descendToEdge(cursor, true, standing);
    return s && !standing ? settle(cursor, true) : s;
}

Status CdxTree::last(Cursor& cursor) {
    bool standing = false;
    Status s = descendToEdge(cursor, false, standing);
    return s && !standing ? settle(cursor, false) : s;
}

Status CdxTree::descendToEdge(Cursor& cursor, bool leftmost, bool& standing) {
    cursor.path.clear();
    int depthOfLeaves = 0;
    Status s = leafDepth(depthOfLeaves);
    if (!s)
        return s;
    std::uint32_t leaf = header_.root;
    CdxNodeEntry bound;
    if (!descendEdgeRaw(cursor, leftmost, depthOfLeaves, leaf, bound)) {
        cursor.path.clear();
        return descendEdge(cursor, header_.root, leftmost);
    }
    // The first entry is read from the leaf's bytes, as a seek reads it; the
    // leaf is decoded when a step needs it.
    if (leftmost && standOnFirstRaw(cursor, leaf)) {
        standing = true;
        return s;
    }
    const CdxNode* node = nullptr;
    if (!(s = loadAt(leaf, depthOfLeaves, depthOfLeaves, node, cursor.path.empty() ? nullptr : &bound)))
        return s;
    cursor.path.push_back({leaf, leftmost ? 0 : int(node->entries.size()) - 1});
    return s;
}

bool CdxTree::standOnFirstRaw(Cursor& cursor, std::uint32_t leaf) {
    const char* page = pager_.rawPage(leaf);
    bool found = false;
    int index = 0;
    std::uint32_t recno = 0;
    if (!page || !scanCdxLeaf(page, format_, {}, found, index, cursor.key, recno) || !found)
        return false;
    cursor.path.push_back({leaf, index});
    cursor.recno = recno;
    cursor.valid = true;
    cursor.generation = pager_.generation();
    cursor.leaf = nullptr;
    return true;
}

const char* CdxTree::rawInteriorEntries(std::uint32_t offset, int& count) {
    const char* page = pager_.rawPage(offset);
    if (!page)
        return nullptr;
    prefetchCdxPage(page);
    if (cdx::le16(page) > CdxNode::Root)
        return nullptr; // a leaf above the leaves' depth, or no page kind known
    pager_.keepPage(offset);
    count = int(cdx::le16(page + 2));
    return count >= 1 && count <= format_.interiorCapacity() ? page + kInteriorHeaderBytes : nullptr;
}

bool CdxTree::descendEdgeRaw(Cursor& cursor, bool leftmost, int depthOfLeaves, std::uint32_t& leaf,
                             CdxNodeEntry& bound) {
    const std::size_t keyLength = std::size_t(format_.keyLength);
    const std::size_t stride = keyLength + 8;
    if (keyLength < 1 || keyLength > std::size_t(kCdxMaxKeyLength))
        return false;
    // A copy: the page it lies in may give its memory to the next page read.
    char parent[kCdxMaxKeyLength + 8];
    while (int(cursor.path.size()) < depthOfLeaves) {
        int n = 0;
        const char* entries = rawInteriorEntries(leaf, n);
        if (!entries)
            return false;
        // The parent's entry is the highest key below it.
        if (!cursor.path.empty() && rawEntryAbove(entries + std::size_t(n - 1) * stride, parent, keyLength))
            return false;
        const int index = leftmost ? 0 : n - 1;
        cursor.path.push_back({leaf, index});
        std::memcpy(parent, entries + std::size_t(index) * stride, stride);
        leaf = cdx::be32(parent + keyLength + 4);
    }
    if (!cursor.path.empty()) {
        bound.key.assign(parent, keyLength);
        bound.recno = cdx::be32(parent + keyLength);
        bound.child = leaf;
    }
    return true;
}

Status CdxTree::descendToLeaf(Cursor& cursor, const Before& before, Descent& descent) {
    cursor.path.clear();
    Status s = leafDepth(descent.depthOfLeaves);
    if (!s)
        return s;
    descent.leaf = header_.root;
    descent.bound = nullptr;
    while (int(cursor.path.size()) < descent.depthOfLeaves) {
        const CdxNode* node = nullptr;
        if (!(s = loadAt(descent.leaf, int(cursor.path.size()), descent.depthOfLeaves, node, descent.bound)))
            return s;
        auto it = std::partition_point(node->entries.begin(), node->entries.end(),
                                       [&](const CdxNodeEntry& e) { return before(e.key, e.recno); });
        // Past the highest key of every child: the place is after the last
        // child's keys, which settle() finds from there.
        const int index = std::min(int(it - node->entries.begin()), int(node->entries.size()) - 1);
        cursor.path.push_back({descent.leaf, index});
        descent.bound = &node->entries[index];
        descent.leaf = descent.bound->child;
    }
    return Status::success();
}

Status CdxTree::lowerBoundInLeaf(Cursor& cursor, const Before& before, const Descent& descent) {
    const CdxNode* node = nullptr;
    Status s = loadAt(descent.leaf, int(cursor.path.size()), descent.depthOfLeaves, node, descent.bound);
    if (!s)
        return s;
    auto it = std::partition_point(node->entries.begin(), node->entries.end(),
                                   [&](const CdxNodeEntry& e) { return before(e.key, e.recno); });
    cursor.path.push_back({descent.leaf, int(it - node->entries.begin())});
    return settle(cursor, true);
}

Status CdxTree::lowerBound(Cursor& cursor, const Before& before) {
    Descent descent;
    Status s = descendToLeaf(cursor, before, descent);
    return s ? lowerBoundInLeaf(cursor, before, descent) : s;
}

bool CdxTree::descendRaw(Cursor& cursor, std::string_view prefix, std::uint32_t& leaf) {
    cursor.path.clear();
    int depthOfLeaves = 0;
    if (!leafDepth(depthOfLeaves))
        return false;
    const std::size_t keyLength = std::size_t(format_.keyLength);
    const std::size_t stride = keyLength + 8;
    leaf = header_.root;
    while (int(cursor.path.size()) < depthOfLeaves) {
        int n = 0;
        const char* entries = rawInteriorEntries(leaf, n);
        if (!entries)
            return false;
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (bytesBelow(entries + std::size_t(mid) * stride, prefix.data(), prefix.size()))
                lo = mid + 1;
            else
                hi = mid;
        }
        // Past the highest key of every child: on into the last one, as the
        // decoded descent does.
        const int index = std::min(lo, n - 1);
        cursor.path.push_back({leaf, index});
        leaf = cdx::be32(entries + std::size_t(index) * stride + keyLength + 4);
    }
    return true;
}

Status CdxTree::seekPrefix(Cursor& cursor, std::string_view prefix) {
    bool found = false;
    int index = 0;
    std::uint32_t recno = 0;
    std::uint32_t leaf = 0;
    if (prefix.size() > std::size_t(format_.keyLength) || !descendRaw(cursor, prefix, leaf))
        return seekPrefixDecoded(cursor, prefix);
    const char* page = pager_.rawLeaf(leaf);
    if (page)
        prefetchCdxPage(page);
    if (!page || !scanCdxLeaf(page, format_, prefix, found, index, cursor.key, recno))
        return seekPrefixDecoded(cursor, prefix); // which reports a damaged page
    cursor.path.push_back({leaf, index});
    if (!found)
        return settle(cursor, true); // on to the next leaf
    cursor.recno = recno;
    cursor.valid = true;
    cursor.generation = pager_.generation();
    cursor.leaf = nullptr; // not decoded: a step loads it
    return Status::success();
}

Status CdxTree::seekPrefixDecoded(Cursor& cursor, std::string_view prefix) {
    return lowerBound(cursor, [prefix](std::string_view key, std::uint32_t) {
        return key.substr(0, prefix.size()) < prefix;
    });
}

Status CdxTree::lowerBound(Cursor& cursor, std::string_view key, std::uint32_t recno) {
    return lowerBound(cursor, [key, recno](std::string_view k, std::uint32_t r) {
        return compareCdxKeys(k, r, key, recno) < 0;
    });
}

Status CdxTree::restore(Cursor& cursor, bool& exact) {
    std::string key = cursor.key;
    std::uint32_t recno = cursor.recno;
    Status s = lowerBound(cursor, key, recno);
    exact = s && cursor.valid && cursor.key == key && cursor.recno == recno;
    return s;
}

Status CdxTree::step(Cursor& cursor, bool forward) {
    if (!cursor.valid)
        return Status::success();
    if (cursor.generation == pager_.generation() && cursor.leaf && cursor.leafEpoch == pager_.cacheEpoch() &&
        !cursor.path.empty()) {
        const int next = cursor.path.back().index + (forward ? 1 : -1);
        if (next >= 0 && next < int(cursor.leaf->entries.size())) {
            cursor.path.back().index = next;
            fill(cursor, *cursor.leaf);
            return Status::success();
        }
    }
    if (cursor.generation != pager_.generation()) {
        bool exact = false;
        Status s = restore(cursor, exact);
        if (!s)
            return s;
        if (!exact) {
            if (forward)
                return Status::success(); // already on the following entry
            if (!cursor.valid)
                return last(cursor);
        }
    }
    cursor.path.back().index += forward ? 1 : -1;
    return settle(cursor, forward);
}

Status CdxTree::setSibling(std::uint32_t offset, bool left, std::uint32_t value) {
    // Only the link changes: the page is patched, not decoded and encoded.
    return pager_.setLink(offset, left, value);
}

Status CdxTree::updateParentKey(Path& path, int level, const CdxNode& child) {
    if (level == 0 || child.entries.empty())
        return Status::success();
    const CdxNode* parent = nullptr;
    Status s = load(path[level - 1].offset, parent);
    if (!s)
        return s;
    int index = path[level - 1].index;
    const CdxNodeEntry& high = child.entries.back();
    if (index < 0 || index >= int(parent->entries.size()))
        return damaged("Pfad");
    if (parent->entries[index].key == high.key && parent->entries[index].recno == high.recno)
        return Status::success();
    CdxNode changed;
    if (!(s = pager_.takeNode(path[level - 1].offset, format_, changed)))
        return s;
    changed.entries[index].key = high.key;
    changed.entries[index].recno = high.recno;
    return store(path, level - 1, std::move(changed));
}

Status CdxTree::store(Path& path, int level, CdxNode node) {
    const std::uint32_t offset = path[level].offset;
    if (const CdxNode* stored = pager_.putNode(offset, std::move(node), format_))
        return updateParentKey(path, level, *stored);
    const std::size_t n = node.entries.size();
    if (n < 2)
        return damaged("Schlüssel passt nicht in eine Seite");
    std::uint32_t newOffset = 0;
    Status s = pager_.allocate(newOffset);
    if (!s)
        return s;
    CdxNode left, right;
    left.attributes = right.attributes = std::uint16_t(node.attributes & ~CdxNode::Root);
    left.entries.assign(std::make_move_iterator(node.entries.begin()),
                        std::make_move_iterator(node.entries.begin() + n / 2));
    right.entries.assign(std::make_move_iterator(node.entries.begin() + n / 2),
                         std::make_move_iterator(node.entries.end()));
    left.left = node.left;
    left.right = newOffset;
    right.left = offset;
    right.right = node.right;
    if (node.right != kCdxNoPage && !(s = setSibling(node.right, true, newOffset)))
        return s;
    CdxNodeEntry leftHigh{left.entries.back().key, left.entries.back().recno, offset};
    CdxNodeEntry rightHigh{right.entries.back().key, right.entries.back().recno, newOffset};
    if (!pager_.putNode(offset, std::move(left), format_) ||
        !pager_.putNode(newOffset, std::move(right), format_))
        return damaged("Seite zu voll");
    if (level == 0) {
        std::uint32_t rootOffset = 0;
        if (!(s = pager_.allocate(rootOffset)))
            return s;
        CdxNode root;
        root.attributes = CdxNode::Root;
        root.entries = {std::move(leftHigh), std::move(rightHigh)};
        if (!pager_.putNode(rootOffset, root, format_))
            return damaged("Wurzelseite");
        header_.root = rootOffset;
        pager_.treeReshaped();
        return writeHeader();
    }
    const CdxNode* parent = nullptr;
    if (!(s = load(path[level - 1].offset, parent)))
        return s;
    int index = path[level - 1].index;
    if (index < 0 || index >= int(parent->entries.size()))
        return damaged("Pfad");
    CdxNode changed;
    if (!(s = pager_.takeNode(path[level - 1].offset, format_, changed)))
        return s;
    changed.entries[index] = std::move(leftHigh);
    changed.entries.insert(changed.entries.begin() + index + 1, std::move(rightHigh));
    return store(path, level - 1, std::move(changed));
}

Status CdxTree::dropNode(Path& path, int level, const CdxNode& node) {
    Status s = Status::success();
    if (node.left != kCdxNoPage && !(s = setSibling(node.left, false, node.right)))
        return s;
    if (node.right != kCdxNoPage && !(s = setSibling(node.right, true, node.left)))
        return s;
    pager_.release(path[level].offset);
    const CdxNode* parent = nullptr;
    if (!(s = load(path[level - 1].offset, parent)))
        return s;
    int index = path[level - 1].index;
    if (index < 0 || index >= int(parent->entries.size()))
        return damaged("Pfad");
    CdxNode copy = *parent;
    copy.entries.erase(copy.entries.begin() + index);
    if (!copy.entries.empty())
        return store(path, level - 1, std::move(copy));
    if (copy.isRoot()) {
        // The last key is gone: the root becomes an empty leaf again.
        copy.attributes = CdxNode::Root | CdxNode::Leaf;
        copy.left = copy.right = kCdxNoPage;
        pager_.putNode(path[level - 1].offset, copy, format_);
        pager_.treeReshaped();
        return Status::success();
    }
    return dropNode(path, level - 1, copy);
}

Status CdxTree::insert(std::string_view key, std::uint32_t recno, bool unique) {
    Cursor cursor;
    Status s = Status::success();
    if (unique) {
        s = lowerBound(cursor, [key](std::string_view k, std::uint32_t) { return k < key; });
        if (!s)
            return s;
        if (cursor.valid && cursor.key == key)
            return Status::success();
    }
    int depthOfLeaves = 0;
    if (!(s = leafDepth(depthOfLeaves)))
        return s;
    Path path;
    std::uint32_t offset = header_.root;
    const CdxNodeEntry* bound = nullptr;
    while (true) {
        int depth = int(path.size());
        const CdxNode* node = nullptr;
        if (!(s = loadAt(offset, depth, depthOfLeaves, node, bound)))
            return s;
        auto it =
            std::partition_point(node->entries.begin(), node->entries.end(), [&](const CdxNodeEntry& e) {
                return compareCdxKeys(e.key, e.recno, key, recno) < 0;
            });
        int index = int(it - node->entries.begin());
        if (node->isLeaf()) {
            if (it != node->entries.end() && it->recno == recno && it->key == key)
                return Status::success();
            path.push_back({offset, index});
            if (const CdxNode* changed = pager_.insertIntoLeaf(offset, format_, index, key, recno))
                return updateParentKey(path, depth, *changed);
            CdxNode changed;
            if (!(s = pager_.takeNode(offset, format_, changed)))
                return s;
            changed.entries.insert(changed.entries.begin() + index, CdxNodeEntry{std::string(key), recno, 0});
            return store(path, depth, std::move(changed));
        }
        index = std::min(index, int(node->entries.size()) - 1);
        path.push_back({offset, index});
        bound = &node->entries[index];
        offset = bound->child;
    }
}

Status CdxTree::remove(std::string_view key, std::uint32_t recno, bool& removed) {
    removed = false;
    Cursor cursor;
    Status s = lowerBound(cursor, key, recno);
    if (!s || !cursor.valid || cursor.key != key || cursor.recno != recno)
        return s;
    Path path = cursor.path;
    const int level = int(path.size()) - 1;
    const CdxNode* leaf = nullptr;
    if (!(s = load(path[level].offset, leaf)))
        return s;
    CdxNode copy = *leaf;
    copy.entries.erase(copy.entries.begin() + path[level].index);
    removed = true;
    if (copy.entries.empty() && !copy.isRoot())
        return dropNode(path, level, copy);
    return store(path, level, std::move(copy));
}

Status CdxTree::writeHeader() {
    char bytes[CdxTagHeader::kSize];
    header_.encode(bytes);
    pager_.putBytes(headerOffset_, bytes, CdxTagHeader::kSize);
    return Status::success();
}

Status CdxTree::markRebuilding() {
    // A build cut short (a crash, a write that fails) leaves a tree part old,
    // part new: a header without a root makes every open report the file
    // instead of reading it.
    CdxTagHeader unusable = header_;
    unusable.root = 0;
    char bytes[CdxTagHeader::kSize];
    unusable.encode(bytes);
    return pager_.overwrite(headerOffset_, bytes, sizeof bytes);
}

Status CdxTree::buildEmpty() {
    KeySort none({std::size_t(format_.keyLength), false, EqualKeys::OneEntry}, {});
    return build(none);
}

namespace {

// Hands the pages of a tree built anew to the pager one level after the
// other, each as soon as its right neighbour is known, so that no more than
// one waits in memory. Pages beyond the file's end and, in large runs, the
// pages of the tree it replaces go straight to the file as a fresh build
// writes them; pages from the free list (it runs through them) and a few
// pages of a small tree wait for the flush.
class TreePageWriter {
public:
    using Page = CdxPager::Page;

    // markRebuilding runs once, before the first page the file refers to is
    // written over.
    TreePageWriter(CdxPager& pager, const std::vector<std::uint32_t>& reuse,
                   std::function<Status()> markRebuilding)
        : pager_(pager), reuse_(reuse), markRebuilding_(std::move(markRebuilding)),
          fileEnd_(pager.committedSize()) {
        run_.reserve(kPagesPerWrite * kCdxPageSize);
    }

    // The next page of the level; the caller fills it (its neighbour links
    // are set here). Beyond the pages to reuse, pages come from the free
    // list first.
    Status next(Page*& page) {
        std::uint32_t offset = 0;
        const bool reused = used_ < reuse_.size();
        if (reused) {
            offset = reuse_[used_];
        } else if (Status s = pager_.allocate(offset); !s) {
            return s;
        }
        ++used_;
        if (held_) {
            if (Status s = emit(offset); !s)
                return s;
            left_ = heldOffset_;
        }
        held_ = true;
        heldOffset_ = offset;
        heldKind_ = offset >= fileEnd_ ? Kind::New : reused ? Kind::Replaced : Kind::Free;
        page = &heldPage_;
        return Status::success();
    }
    std::uint32_t offset() const { return heldOffset_; }

    // The level's last page is written; the last level's is the root.
    Status endLevel(bool root) {
        if (root)
            heldPage_[0] = char(heldPage_[0] | CdxNode::Root);
        Status s = emit(kCdxNoPage);
        held_ = false;
        left_ = kCdxNoPage;
        return s;
    }

    // Writes what waits; the pages of the old tree not used again are left
    // over for the caller.
    Status finish(std::vector<std::uint32_t>& leftOver) {
        if (Status s = writeRun(); !s)
            return s;
        leftOver.assign(reuse_.begin() + std::ptrdiff_t(std::min(used_, reuse_.size())), reuse_.end());
        return Status::success();
    }

private:
    static constexpr std::size_t kPagesPerWrite = kBuildIoBytes / kCdxPageSize;
    // New: beyond the file's end, nothing refers to it yet. Replaced: a page
    // of the tree being replaced. Free: from the free list.
    enum class Kind { New, Replaced, Free };

    Status emit(std::uint32_t right) {
        cdx::putLe32(heldPage_.data() + 4, left_);
        cdx::putLe32(heldPage_.data() + 8, right);
        if (heldKind_ == Kind::Free) {
            pager_.putPage(heldOffset_, heldPage_);
            return Status::success();
        }
        const std::size_t pages = run_.size() / kCdxPageSize;
        if (pages > 0 &&
            (pages == kPagesPerWrite || heldOffset_ != runStart_ + run_.size() || heldKind_ != runKind_))
            if (Status s = writeRun(); !s)
                return s;
        if (run_.empty()) {
            runStart_ = heldOffset_;
            runKind_ = heldKind_;
        }
        const std::size_t at = run_.size();
        run_.resize(at + kCdxPageSize);
        std::memcpy(run_.data() + at, heldPage_.data(), kCdxPageSize);
        return Status::success();
    }

    Status writeRun() {
        const std::size_t pages = run_.size() / kCdxPageSize;
        Status s = Status::success();
        if (pages > 0 && runKind_ == Kind::New)
            s = pager_.writeNewPages(runStart_, run_.data(), pages);
        else if (pages > 0 && !marked_ && pages < kPagesPerWrite)
            keepForFlush(pages);
        else if (pages > 0)
            s = writeOver();
        run_.clear();
        return s;
    }

    // Until the old tree is written over anyway, a few of its pages (the
    // empty tree a tag is made with, a small tree) wait for the flush: a
    // build that fails leaves the old tree as it was.
    void keepForFlush(std::size_t pages) {
        for (std::size_t p = 0; p < pages; ++p) {
            Page page;
            std::memcpy(page.data(), run_.data() + p * kCdxPageSize, kCdxPageSize);
            pager_.putPage(std::uint32_t(runStart_ + p * kCdxPageSize), page);
        }
    }

    Status writeOver() {
        if (!marked_) {
            marked_ = true;
            if (Status s = markRebuilding_(); !s)
                return s;
        }
        return pager_.overwrite(runStart_, run_.data(), run_.size());
    }

    CdxPager& pager_;
    const std::vector<std::uint32_t>& reuse_;
    std::function<Status()> markRebuilding_;
    bool marked_ = false;
    const std::uint64_t fileEnd_; // the pages the file refers to lie before it
    std::size_t used_ = 0;
    bool held_ = false;
    Page heldPage_{};
    std::uint32_t heldOffset_ = 0;
    Kind heldKind_ = Kind::New;
    std::uint32_t left_ = kCdxNoPage;
    LargeArray<char> run_; // pages next to each other, all of one kind
    std::uint32_t runStart_ = 0;
    Kind runKind_ = Kind::New;
};

// Packs the sorted keys into leaves, each as full as it goes, and hands each
// leaf on in the packer with its last entry (the last leaf too, empty when
// there are no keys). The packer looks at the keys of the leaf it fills where
// they lie: each key is kept in a ring with room for more keys than a leaf
// can hold.
using LeafDone =
    std::function<Status(const CdxLeafPacker& leaf, std::string_view lastKey, std::uint32_t lastRecno)>;
Status packLeaves(KeySort& keys, const CdxKeyFormat& format, const LeafDone& leafDone) {
    constexpr std::size_t kRingKeys = 2 * kCdxPageSize;
    const std::size_t keyLength = std::size_t(format.keyLength);
    std::string ring(kRingKeys * keyLength, '\0');
    std::size_t ringAt = 0;
    std::string_view lastKey;
    std::uint32_t lastRecno = 0;
    CdxLeafPacker packer(format);
    std::string_view next;
    std::uint32_t recno = 0;
    while (keys.next(next, recno)) {
        char* kept = ring.data() + ringAt * keyLength;
        ringAt = (ringAt + 1) % kRingKeys;
        std::memcpy(kept, next.data(), keyLength);
        const std::string_view key(kept, keyLength);
        if (!packer.tryAdd(key, recno)) {
            if (Status s = leafDone(packer, lastKey, lastRecno); !s)
                return s;
            packer.clear();
            packer.tryAdd(key, recno);
        }
        lastKey = key;
        lastRecno = recno;
    }
    if (Status s = keys.status(); !s)
        return s;
    return leafDone(packer, lastKey, lastRecno);
}

// The entries of a level that go into each page of the level above: as few
// pages as hold them, filled evenly.
std::size_t entriesPerInteriorPage(std::size_t entries, const CdxKeyFormat& format) {
    const std::size_t capacity = std::size_t(format.interiorCapacity());
    const std::size_t nodes = (entries + capacity - 1) / capacity;
    return (entries + nodes - 1) / nodes;
}

// The pages of a tree over this many leaves: the leaves and the levels above.
std::uint64_t treePages(std::uint64_t leaves, const CdxKeyFormat& format) {
    std::uint64_t pages = leaves;
    for (std::uint64_t level = leaves; level > 1; pages += level) {
        const std::uint64_t per = entriesPerInteriorPage(level, format);
        level = (level + per - 1) / per;
    }
    return pages;
}

} // namespace

Status CdxTree::pagesFor(KeySort& keys, std::uint64_t& pages) {
    std::uint64_t leaves = 0;
    Status s = packLeaves(keys, format_, [&](const CdxLeafPacker&, std::string_view, std::uint32_t) {
        ++leaves;
        return Status::success();
    });
    if (!s)
        return s;
    pages = treePages(leaves, format_);
    return keys.readAgain();
}

Status CdxTree::makeRoom(KeySort& keys, std::size_t reused) {
    // Room for as many pages as the keys can take at most, worked out from
    // their number without reading them; only where the file system has not
    // that much are the keys packed once more to count the pages the tree
    // takes. Every byte the rebuild writes then lies inside the file or in
    // the room reserved, where the process's limit on the size of its files
    // must let it write too (reserve looks).
    const auto perLeaf = std::uint64_t(cdxLeafEntriesAtLeast(format_));
    const std::uint64_t leavesAtMost =
        std::max<std::uint64_t>(1, (keys.entriesAtMost() + perLeaf - 1) / perLeaf);
    const std::uint64_t atMost = treePages(leavesAtMost, format_);
    if (atMost <= reused)
        return pager_.reserve(0);
    if (pager_.reserve(atMost - reused))
        return Status::success();
    std::uint64_t pages = 0;
    Status s = pagesFor(keys, pages);
    return s ? pager_.reserve(pages > reused ? pages - reused : 0) : s;
}

Status CdxTree::build(KeySort& keys, const std::vector<std::uint32_t>& reuse,
                      std::vector<std::uint32_t>* leftOver) {
    if (Status s = keys.finish(); !s)
        return s;
    // The pages the new tree takes beyond the old tree's are made sure of
    // before the first of those is written over: a disk too full for them
    // leaves the old tree as it was.
    if (!reuse.empty())
        if (Status s = makeRoom(keys, reuse.size()); !s)
            return s;
    TreePageWriter writer(pager_, reuse, [this] { return markRebuilding(); });

    std::vector<CdxNodeEntry> level;
    Status s = packLeaves(
        keys, format_, [&](const CdxLeafPacker& leaf, std::string_view lastKey, std::uint32_t lastRecno) {
            CdxPager::Page* page = nullptr;
            if (Status st = writer.next(page); !st)
                return st;
            leaf.write(page->data(), CdxNode::Leaf, kCdxNoPage, kCdxNoPage);
            if (leaf.count() > 0)
                level.push_back({std::string(lastKey), lastRecno, writer.offset()});
            else
                level.push_back({std::string(format_.keyLength, format_.pad), 0, writer.offset()});
            return Status::success();
        });
    if (!s || !(s = writer.endLevel(level.size() == 1)))
        return s;

    while (level.size() > 1) {
        const std::size_t per = entriesPerInteriorPage(level.size(), format_);
        std::vector<CdxNodeEntry> upper;
        for (std::size_t start = 0; start < level.size(); start += per) {
            CdxPager::Page* page = nullptr;
            if (!(s = writer.next(page)))
                return s;
            CdxNode node;
            node.attributes = 0;
            std::size_t end = std::min(level.size(), start + per);
            node.entries.assign(std::make_move_iterator(level.begin() + std::ptrdiff_t(start)),
                                std::make_move_iterator(level.begin() + std::ptrdiff_t(end)));
            encodeCdxNode(node, format_, page->data());
            upper.push_back({std::move(node.entries.back().key), node.entries.back().recno, writer.offset()});
        }
        if (!(s = writer.endLevel(upper.size() == 1)))
            return s;
        level = std::move(upper);
    }
    std::vector<std::uint32_t> unused;
    if (!(s = writer.finish(unused)))
        return s;
    if (leftOver)
        *leftOver = std::move(unused);
    else
        for (std::uint32_t page : unused)
            pager_.release(page);
    header_.root = level.front().child;
    return writeHeader();
}

Status CdxTree::walk(std::vector<KeyEntry>* entries, std::vector<std::uint32_t>* pages) {
    int depthOfLeaves = 0;
    Status s = leafDepth(depthOfLeaves);
    if (!s)
        return s;
    std::unordered_set<std::uint32_t> visited;
    // The leaves are linked in key order, each to the one before and after
    // it, the ends to none: a reader that goes along the links meets what
    // the walk down the tree meets.
    std::uint32_t lastLeaf = kCdxNoPage;
    std::uint32_t lastLeafRight = kCdxNoPage;
    std::function<Status(std::uint32_t, int, const CdxNodeEntry*)> visit =
        [&](std::uint32_t offset, int depth, const CdxNodeEntry* bound) -> Status {
        if (!visited.insert(offset).second)
            return damaged("Seite mehrfach verwendet");
        const CdxNode* node = nullptr;
        Status st = loadAt(offset, depth, depthOfLeaves, node, bound);
        if (!st)
            return st;
        if (pages)
            pages->push_back(offset);
        if (node->isLeaf()) {
            if (node->left != lastLeaf || (lastLeaf != kCdxNoPage && lastLeafRight != offset))
                return damaged("Blattseiten nicht verkettet");
            lastLeaf = offset;
            lastLeafRight = node->right;
            if (entries) {
                for (const CdxNodeEntry& e : node->entries) {
                    if (!entries->empty() &&
                        compareCdxKeys(entries->back().encodedKey, entries->back().recno, e.key, e.recno) > 0)
                        return damaged("Schlüssel nicht sortiert");
                    entries->push_back({e.key, e.recno});
                }
            }
            return Status::success();
        }
        for (const CdxNodeEntry& e : node->entries)
            if (!(st = visit(e.child, depth + 1, &e)))
                return st;
        return Status::success();
    };
    if (Status st = visit(header_.root, 0, nullptr); !st)
        return st;
    return lastLeafRight == kCdxNoPage ? Status::success() : damaged("Blattseiten nicht verkettet");
}

Status CdxTree::pages(std::vector<std::uint32_t>& pages) {
    PageWalk walk;
    Status s = leafDepth(walk.depthOfLeaves);
    if (!s)
        return s;
    pages.clear();
    walk.pages = &pages;
    if (!(s = collectPages(header_.root, 0, nullptr, walk)))
        return s;
    std::vector<std::uint32_t> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return damaged("Seite mehrfach verwendet");
    return s;
}

Status CdxTree::collectPages(std::uint32_t offset, int depth, const CdxNodeEntry* bound, PageWalk& walk) {
    if (depth < walk.depthOfLeaves) {
        const CdxNode* node = nullptr;
        Status s = loadAt(offset, depth, walk.depthOfLeaves, node, bound);
        if (!s)
            return s;
        walk.pages->push_back(offset);
        for (const CdxNodeEntry& e : node->entries)
            if (!(s = collectPages(e.child, depth + 1, &e, walk)))
                return s;
        return s;
    }
    if (offset % kCdxPageSize != 0 || offset < kCdxPageSize ||
        std::uint64_t(offset) + kCdxPageSize > pager_.fileSize())
        return damaged("ungültiger Seitenverweis");
    char head[12]; // attributes, key count, left and right neighbour
    Status s = pager_.readBytes(offset, head, sizeof head);
    if (!s)
        return s;
    if (!(cdx::le16(head) & CdxNode::Leaf))
        return damaged("ungleich tiefe Blattseiten");
    if (walk.lastLeaf != kCdxNoPage && (cdx::le32(head + 4) != walk.lastLeaf || walk.lastLeafRight != offset))
        return damaged("Blattseiten nicht verkettet");
    walk.lastLeaf = offset;
    walk.lastLeafRight = cdx::le32(head + 8);
    walk.pages->push_back(offset);
    return s;
}

} // namespace tessarin::xbase
