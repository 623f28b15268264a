#pragma once
// The one order of an NTX file: a B-tree whose interior pages hold real keys.
// Keys compare byte by byte (inverted for a descending file, which stores its
// keys from the highest down); equal keys keep the order of their record
// numbers when they are inserted. A cursor remembers the path from the root
// to the current key and the key itself, so that it finds its place again
// after a change to the tree or a reload.
#include "xbase/index_order.h"
#include "xbase/ntx_page_store.h"
#include "xbase/tessarin_xbase_export.h"

#include <vector>

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT NtxOrder : public IndexOrder {
public:
    NtxOrder(NtxPageStore& store, OrderDefinition definition)
        : store_(store), definition_(std::move(definition)) {}

    const OrderDefinition& definition() const override { return definition_; }
    void setDefinition(OrderDefinition definition) { definition_ = std::move(definition); }

    std::string encodeKey(const KeyValue& key) const override;
    std::string encodeSeekKey(const KeyValue& key) const override;

    Status insertKey(std::string_view encodedKey, std::uint32_t recno) override;
    Status removeKey(std::string_view encodedKey, std::uint32_t recno) override;

    std::uint32_t first() override;
    std::uint32_t last() override;
    std::uint32_t next() override;
    std::uint32_t previous() override;
    SeekResult seek(std::string_view encodedSeekKey) override;
    bool locate(std::string_view encodedKey, std::uint32_t recno) override;
    std::string_view currentKey() const override { return currentKey_; }
    std::vector<KeyEntry> entries() override;

    // Walks every page once and checks that the keys run in order; false for
    // a tree that loops, shares pages or holds keys out of order.
    Status verify();

private:
    struct Step {
        std::uint32_t page;
        int index; // the current item on top, the child taken below it
    };
    int compareKeys(std::string_view a, std::string_view b) const;
    int compareEntries(std::string_view keyA, std::uint32_t recA, std::string_view keyB,
                       std::uint32_t recB) const;

    // Whether the path is deeper than any tree: pages that lead back up;
    // the file then counts as damaged.
    bool tooDeep();
    // Counts one key passed since the walk began (restart: begins it); false,
    // and the file damaged, past the most keys the file has room for.
    bool withinWalkBound(bool restart);

    // Cursor moves without locking; each answers whether it stands on a key.
    bool descendLeftmost(std::uint32_t page);
    bool descendRightmost(std::uint32_t page);
    bool settleForward();
    bool settleBackward();
    // Puts the cursor on an item of a page (remembering the page when it is
    // a leaf), and moves within that leaf without the cache.
    void settleOn(const NtxPage& page, const NtxItem& item);
    bool stepInLeaf(int direction);
    bool stepForward();
    bool stepBackward();
    // Positions on the first entry that is not before the target (a prefix
    // when prefixOnly; with recno as the tie-break when withRecno).
    bool lowerBound(std::string_view key, std::uint32_t recno, bool withRecno, bool prefixOnly);
    bool locateExact(std::string_view key, std::uint32_t recno);
    // The prefix search of seek() on the pages' bytes, without decoding
    // them; false when a page is not at hand that way or does not look
    // sound, and the decoded search decides (and reports damage).
    bool seekInRawPages(std::string_view key, bool& onKey);
    // Puts the cursor on an item of a page's bytes; false for an item no
    // sound page holds.
    bool settleOnRawItem(const unsigned char* item);
    // After the raw search ran past its leaf's last key: on to the item
    // above it, as settleForward does, on the pages' bytes.
    bool settleForwardInRawPages(bool& onKey);
    bool ensureCursor();
    // Runs a move inside a read; when a fast read finds the file changed by
    // another writer, the move is made again from the cursor's key.
    template <typename Move> auto navigate(Move move) -> decltype(move());
    std::uint32_t answer(bool onKey);

    Status checkKey(std::string_view key) const;
    Status change(std::string_view key, std::uint32_t recno,
                  Status (NtxOrder::*operation)(std::string_view, std::uint32_t));
    Status insertUnlocked(std::string_view key, std::uint32_t recno);
    Status removeUnlocked(std::string_view key, std::uint32_t recno);
    Status rebalance(std::size_t level);
    // After an insert overfilled the page at this level: moves one key to a
    // sibling with room instead of splitting; false when neither has room.
    bool shiftToNeighbour(std::size_t level, Status& status);
    // When neither neighbour has room: the page, a full neighbour and a new
    // page share their keys, each two thirds full; carry and right are the key
    // for the parent and the new page after it. False without a neighbour.
    bool splitWithNeighbour(std::size_t level, NtxItem& carry, std::uint32_t& right, Status& status);
    bool pathRepeatsAPage() const;
    Status verifyPage(std::uint32_t page, int depth, std::string& previous, bool& havePrevious,
                      NtxPageSet& seen);

    NtxPageStore& store_;
    OrderDefinition definition_;
    std::vector<Step> path_;
    std::vector<NtxItem> splitScratch_; // the keys of two pages being split into three; kept for its memory
    bool positioned_ = false;
    std::string currentKey_;
    std::string keptKey_;  // the cursor's key while a change walks the tree
    std::string savedKey_; // the cursor's key before the move under way
    std::uint32_t currentRecno_ = 0;
    std::uint64_t pathGeneration_ = 0;
    // How deep the last raw search found a leaf (0 before one): every leaf
    // of the tree lies that deep until the tree grows a level, and a search
    // reads the page it meets there as a leaf, alone in a large file. A
    // page there that is none is read all the same, only not kept.
    std::size_t leafDepth_ = 0;
    // The leaf the cursor stands in, so that a step within it needs no look
    // into the cache; good while the store's generation and cache epoch stay.
    const NtxPage* leaf_ = nullptr;
    std::uint64_t leafEpoch_ = 0;
    std::uint64_t walkSteps_ = 0;
    std::uint64_t walkGeneration_ = 0;
};

} // namespace tessarin::xbase
