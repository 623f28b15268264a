#pragma once
// The B+-tree of one CDX tag: positions (cursors), insertion with page splits,
// removal, building from sorted keys, and walks. Interior entries carry the
// highest key of their child, as other readers of the format expect; every
// key lives in a leaf. Pages come from the file's CdxPager.
#include "xbase/cdx_node.h"
#include "xbase/cdx_pager.h"
#include "xbase/cdx_tag_header.h"
#include "xbase/index_order.h"
#include "xbase/key_sort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

class CdxTree {
public:
    struct Cursor {
        struct Step {
            std::uint32_t offset;
            int index;
        };
        std::vector<Step> path; // root first, leaf last
        std::uint64_t generation = 0;
        bool valid = false; // false: past either end
        std::string key;
        std::uint32_t recno = 0;
        // The leaf it stands in, for steps within it; good while the pager's
        // generation and cache epoch are those it was filled under.
        const CdxNode* leaf = nullptr;
        std::uint64_t leafEpoch = 0;
    };
    // True for entries that lie before the place searched for.
    using Before = std::function<bool(std::string_view key, std::uint32_t recno)>;

    CdxTree(CdxPager& pager, std::uint32_t headerOffset, const CdxTagHeader& header, char pad);

    std::uint32_t headerOffset() const { return headerOffset_; }
    const CdxTagHeader& header() const { return header_; }
    void setHeader(const CdxTagHeader& header) {
        header_ = header;
        leafDepth_ = -1;
    }
    const CdxKeyFormat& format() const { return format_; }
    void setPad(char pad) { format_.pad = pad; }

    Status first(Cursor& cursor);
    Status last(Cursor& cursor);
    // The first entry for which `before` is false.
    Status lowerBound(Cursor& cursor, const Before& before);
    Status lowerBound(Cursor& cursor, std::string_view key, std::uint32_t recno);
    // The first entry whose key does not begin below the prefix; with the
    // pages at hand as bytes, they are searched without decoding them.
    Status seekPrefix(Cursor& cursor, std::string_view prefix);
    Status step(Cursor& cursor, bool forward);
    // Brings a cursor kept across changes back onto its entry; `exact` tells
    // whether that entry is still there (otherwise the cursor is on the next).
    Status restore(Cursor& cursor, bool& exact);

    // With unique set, a key already present is not added again.
    Status insert(std::string_view key, std::uint32_t recno, bool unique);
    Status remove(std::string_view key, std::uint32_t recno, bool& removed);

    // Replaces the (empty or released) tree by one built from the keys
    // (finished here) and writes the header. The pages in reuse (those of
    // the tag this one replaces, in ascending order) are written first,
    // straight over the old tree in large runs as a fresh build writes its
    // pages, once the file system holds the room for the pages the tree
    // takes beyond them (a disk too full for them leaves the old tree as it
    // was): a build that fails after it began doing so leaves the file
    // reported as damaged, never read half-written. Pages left over go to
    // leftOver when given, else to the free list.
    Status build(KeySort& keys, const std::vector<std::uint32_t>& reuse = {},
                 std::vector<std::uint32_t>* leftOver = nullptr);
    // An empty tree: one root leaf.
    Status buildEmpty();
    Status writeHeader();
    // Before a build writes over the tree's own pages: the file names the
    // tag as damaged (its header no root) until the header is written again;
    // the tree kept here stays as it was.
    Status markRebuilding();

    // Every entry in ascending order; every page is visited once, so a
    // damaged tree (cycles, mixed depths) is reported.
    Status walk(std::vector<KeyEntry>* entries, std::vector<std::uint32_t>* pages);
    // Every page of the tree, for giving them back. Interior pages are
    // checked as walk checks them; of the leaves, whose keys do not matter
    // here, only the leaf mark and the links between neighbours are read, so
    // that a page of another tag is not taken for one of this tree's.
    Status pages(std::vector<std::uint32_t>& pages);

private:
    using Path = std::vector<Cursor::Step>;
    Status load(std::uint32_t offset, const CdxNode*& node);
    // A node at a given depth, which must be a leaf exactly at the leaves' depth.
    Status loadAt(std::uint32_t offset, int depth, int depthOfLeaves, const CdxNode*& node,
                  const CdxNodeEntry* bound = nullptr);
    // Down the interior pages towards the first entry that is not `before`:
    // the path holds them, descent the leaf below and its parent's entry.
    struct Descent {
        std::uint32_t leaf = 0;
        const CdxNodeEntry* bound = nullptr;
        int depthOfLeaves = 0;
    };
    Status descendToLeaf(Cursor& cursor, const Before& before, Descent& descent);
    // The same for a prefix, from the interior pages' bytes without decoding
    // them; false when a page is not at hand as bytes or does not read as
    // sound (the decoded descent then reports it).
    bool descendRaw(Cursor& cursor, std::string_view prefix, std::uint32_t& leaf);
    // The entries of an interior page as bytes, the page kept in the pool as
    // the tree's upper pages are, and their count; nullptr when the page is
    // not at hand as bytes or does not read as an interior page.
    const char* rawInteriorEntries(std::uint32_t offset, int& count);
    Status seekPrefixDecoded(Cursor& cursor, std::string_view prefix);
    Status lowerBoundInLeaf(Cursor& cursor, const Before& before, const Descent& descent);
    Status descendEdge(Cursor& cursor, std::uint32_t offset, bool leftmost,
                       const CdxNodeEntry* bound = nullptr);
    // Down to the first or last leaf, the interior pages read as bytes where
    // they are at hand and read as sound, else decoded (which reports them).
    // standing: the cursor already stands on the first entry.
    Status descendToEdge(Cursor& cursor, bool leftmost, bool& standing);
    // Onto the first entry of a leaf from its bytes; false when the leaf is
    // not at hand as bytes, does not read as sound or holds no entry.
    bool standOnFirstRaw(Cursor& cursor, std::uint32_t leaf);
    // The interior part of that from the pages' bytes: the leaf below and its
    // parent's entry; false sends the caller to the decoded descent.
    bool descendEdgeRaw(Cursor& cursor, bool leftmost, int depthOfLeaves, std::uint32_t& leaf,
                        CdxNodeEntry& bound);
    Status settle(Cursor& cursor, bool forward);
    void fill(Cursor& cursor, const CdxNode& leaf);
    Status leafDepth(int& depth);
    // Down the first children from the pages' bytes; false when a page is not
    // at hand as bytes or does not read as sound.
    bool leafDepthRaw(int& depth);
    Status leafDepthDecoded(int& depth);
    struct PageWalk {
        int depthOfLeaves = 0;
        std::vector<std::uint32_t>* pages = nullptr;
        std::uint32_t lastLeaf = kCdxNoPage; // the leaf before, and its right neighbour
        std::uint32_t lastLeafRight = kCdxNoPage;
    };
    Status collectPages(std::uint32_t offset, int depth, const CdxNodeEntry* bound, PageWalk& walk);
    Status store(Path& path, int level, CdxNode node);
    Status updateParentKey(Path& path, int level, const CdxNode& child);
    Status dropNode(Path& path, int level, const CdxNode& node);
    Status setSibling(std::uint32_t offset, bool left, std::uint32_t value);
    Status damaged(const char* what) const;

    CdxPager& pager_;
    // The pages a tree built from the keys takes; they are read from the
    // first again after.
    Status pagesFor(KeySort& keys, std::uint64_t& pages);
    // Before a build over `reused` pages of the tree it replaces: makes sure
    // the file can take the pages the new tree needs beyond them.
    Status makeRoom(KeySort& keys, std::size_t reused);
    std::uint32_t headerOffset_;
    CdxTagHeader header_;
    CdxKeyFormat format_;
    int leafDepth_ = -1;
    std::uint64_t leafDepthGeneration_ = 0;
    std::uint32_t leafDepthRoot_ = kCdxNoPage;
};

} // namespace tessarin::xbase
