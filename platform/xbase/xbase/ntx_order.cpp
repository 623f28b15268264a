/*
 * Implements an NTX index order as a B-tree over pages held by an NtxPageStore: it compares
 * encoded keys, moves a cursor, seeks, inserts and removes entries, and checks the tree. The
 * cursor is path_, a stack of (page, index) steps from the root, plus currentKey_ and
 * currentRecno_. When the store's generation has moved on, the path is dropped and the entry is
 * found again by its key. Every public move runs inside navigate, which holds the read lock and,
 * in lazy-read mode, repeats the move once if the file changed underneath. Changes run through
 * change, which takes the update lock, lets the operation use path_, and gives the cursor its key
 * back afterwards. Seeks first try the raw page bytes and copies of upper pages, and fall back to
 * decoded pages when that way cannot decide.
 */
#include "xbase/ntx_order.h"

#include "xbase/ntx_key_codec.h"
#include "xbase/order_damage.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

namespace {

// Far deeper than any real tree (two keys a page and 2^32 records give 32);
// a deeper path means pages that point back at each other.
constexpr std::size_t kMaxDepth = 64;

// Copies an interior page for later seeks (UpperPageCopies::add): not a
// page with a child pointer that is no whole page inside the file.
std::uint32_t copyPage(UpperPageCopies& copies, std::uint32_t offset, const unsigned char* raw,
                       const NtxHeader& h, std::uint64_t fileSize, bool descending, std::uint32_t parent,
                       std::size_t link) {
    // The first two bytes of a page give its key count; the page holds count + 1 items, and the
    // last item carries only the right child.
    const std::size_t count = ntxGet16(raw);
    const unsigned char* keys[kNtxPageSize / 8];
    std::uint32_t children[kNtxPageSize / 8];
    // The arrays hold count + 1 entries. A count above the header's limit, or one that leaves no
    // slot for the last child, gets no copy.
    if (count > h.maxItems || count >= std::size(keys))
        return UpperPageCopies::kNone;
    // A leaf's child pointers are 0, and a missing item also gives 0; either fails the check
    // below, so only interior pages whose children all lie inside the file are copied.
    for (std::size_t i = 0; i <= count; ++i) {
        const unsigned char* item = ntxRawItem(raw, i, h);
        children[i] = item ? ntxGet32(item) : 0;
        if (children[i] < kNtxPageSize || children[i] % kNtxPageSize != 0 ||
            children[i] + std::uint64_t(kNtxPageSize) > fileSize)
            return UpperPageCopies::kNone;
        // Key bytes follow the 4-byte child and 4-byte record number of each item; item is never
        // null here, because a null item already returned above.
        keys[i] = item + 8;
    }
    // The copy holds count keys and count + 1 children; parent and link tie it to the slot of the
    // copy that pointed here.
    return copies.add({offset, h.keySize, {keys, count}, {children, count + 1}}, descending, parent, link);
}

// Holds the read lock and a fresh cache for one navigation.
class ReadScope {
public:
    // The lock is released only when beginRead succeeded; a failed begin leaves the scope false,
    // and callers return at once.
    explicit ReadScope(NtxPageStore& store) : store_(store), ok_(store.beginRead().ok()) {}
    ~ReadScope() {
        if (ok_)
            store_.endRead();
    }
    explicit operator bool() const { return ok_; }

private:
    NtxPageStore& store_;
    bool ok_;
};

// Changes outside IndexFile::beginUpdate/endUpdate take the lock themselves.
class UpdateScope {
public:
    explicit UpdateScope(NtxPageStore& store) : store_(store), status_(store.beginUpdate()) {}
    // If beginUpdate failed, that failure is the answer and no endUpdate is called. Otherwise the
    // update ends, and a failed result wins over endUpdate's status: a failed insert with a good
    // end still reports the insert's failure.
    Status finish(Status result) {
        if (!status_)
            return status_;
        // Marks the update as ended, so the destructor does not call endUpdate a second time.
        ended_ = true;
        Status end = store_.endUpdate();
        return result ? end : result;
    }
    ~UpdateScope() {
        // Only on a path that already failed: its status is the answer.
        if (status_ && !ended_)
            (void)store_.endUpdate();
    }
    const Status& status() const { return status_; }

private:
    NtxPageStore& store_;
    Status status_;
    bool ended_ = false;
};

} // namespace

std::string NtxOrder::encodeKey(const KeyValue& key) const {
    return encodeNtxKey(key, definition_.keyLength, definition_.decimals);
}

std::string NtxOrder::encodeSeekKey(const KeyValue& key) const {
    return encodeNtxSeekKey(key, definition_.keyLength, definition_.decimals);
}

// Compares byte by byte over the shorter length, and then the shorter key comes first. For
// example, "AB" before "ABC" gives -1, and 1 in a descending order.
int NtxOrder::compareKeys(std::string_view a, std::string_view b) const {
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c == 0)
        c = a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    return definition_.descending ? -c : c;
}

// Equal keys are ordered by record number, ascending even in a descending order, because only
// compareKeys is negated.
int NtxOrder::compareEntries(std::string_view keyA, std::uint32_t recA, std::string_view keyB,
                             std::uint32_t recB) const {
    if (int c = compareKeys(keyA, keyB); c != 0)
        return c;
    return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

// ---- cursor ---------------------------------------------------------------

bool NtxOrder::tooDeep() {
    // A path of kMaxDepth steps marks the store damaged; callers then treat the page as unreadable
    // and end up unpositioned.
    if (path_.size() < kMaxDepth)
        return false;
    store_.markDamaged();
    return true;
}

bool NtxOrder::withinWalkBound(bool restart) {
    // Every key passed once, a walk meets at most as many keys as the file
    // has room for; one that meets more while the file stays as it is goes
    // round in a circle of pages.
    if (restart || walkGeneration_ != store_.generation()) {
        // The count restarts for a new walk, or when the file changed, since a changed file may
        // legitimately hold more keys than before.
        walkGeneration_ = store_.generation();
        walkSteps_ = 0;
    }
    // With a key capacity of 100, the 101st step of one walk returns false and marks the store
    // damaged.
    if (++walkSteps_ <= store_.keyCapacity())
        return true;
    store_.markDamaged();
    return false;
}

void NtxOrder::settleOn(const NtxPage& page, const NtxItem& item) {
    currentKey_ = item.key;
    currentRecno_ = item.recno;
    positioned_ = true;
    // Records the generation the path belongs to; ensureCursor trusts path_ only while it is
    // unchanged.
    pathGeneration_ = store_.generation();
    // A leaf page pointer is kept only with the cache epoch, so that stepInLeaf can tell whether
    // the pointer still points into the current cache.
    leaf_ = page.isLeaf() ? &page : nullptr;
    leafEpoch_ = store_.cacheEpoch();
}

bool NtxOrder::stepInLeaf(int direction) {
    // Moves inside the cached leaf without going to the store. It fails when the cache was
    // renewed, when the position came from raw pages (leaf_ is null), or when the step would leave
    // the leaf; the caller then takes the full step, with the index unchanged.
    if (!leaf_ || leafEpoch_ != store_.cacheEpoch() || path_.empty())
        return false;
    const int i = path_.back().index + direction;
    if (i < 0 || std::size_t(i) >= leaf_->count())
        return false;
    path_.back().index = i;
    const NtxItem& item = leaf_->items[std::size_t(i)];
    currentKey_ = item.key;
    currentRecno_ = item.recno;
    return true;
}

// An index equal to a page's count means past its last item. Popping to the parent, whose step
// index j named child j, lands on the parent's item j, the next entry in key order.
bool NtxOrder::settleForward() {
    while (!path_.empty()) {
        const NtxPage* page = store_.page(path_.back().page);
        if (!page)
            break;
        // For example, a leaf at index 3 of 3 pops to a parent at index 1, and the parent's item 1
        // is the next entry.
        if (std::size_t(path_.back().index) < page->count()) {
            settleOn(*page, page->items[std::size_t(path_.back().index)]);
            return true;
        }
        path_.pop_back(); // after child j of the parent comes its item j
    }
    // Past the last entry, or a page that cannot be read: the cursor is no longer positioned.
    path_.clear();
    positioned_ = false;
    return false;
}

// Index -1 means before a page's first item. The parent's index is then decremented so that it
// names the item just before that child.
bool NtxOrder::settleBackward() {
    while (!path_.empty()) {
        if (path_.back().index >= 0) {
            const NtxPage* page = store_.page(path_.back().page);
            const std::size_t i = std::size_t(path_.back().index);
            if (!page || i >= page->count())
                break;
            settleOn(*page, page->items[i]);
            return true;
        }
        path_.pop_back(); // before child j of the parent comes its item j - 1
        if (!path_.empty())
            --path_.back().index;
    }
    path_.clear();
    positioned_ = false;
    return false;
}

// Pushes index 0 on each level and follows child 0. Entries already on path_ stay, so stepForward
// can climb back out of this subtree. An unreadable page or too deep a path clears the path and
// leaves the cursor unpositioned.
bool NtxOrder::descendLeftmost(std::uint32_t offset) {
    for (;;) {
        const NtxPage* page = tooDeep() ? nullptr : store_.page(offset);
        if (!page) {
            path_.clear();
            return settleForward();
        }
        path_.push_back({offset, 0});
        if (page->isLeaf())
            return settleForward();
        offset = page->child(0);
    }
}

// An interior page is pushed with index n, its right child. When settleBackward leaves that
// subtree, it decrements the index to n - 1, the page's last item. An empty leaf is pushed with
// index -1 and is popped at once.
bool NtxOrder::descendRightmost(std::uint32_t offset) {
    for (;;) {
        const NtxPage* page = tooDeep() ? nullptr : store_.page(offset);
        if (!page) {
            path_.clear();
            return settleBackward();
        }
        const int n = int(page->count());
        if (page->isLeaf()) {
            path_.push_back({offset, n - 1});
            return settleBackward();
        }
        path_.push_back({offset, n});
        offset = page->rightChild;
    }
}

// In a leaf the next item follows directly, or settleForward climbs. In an interior page, after
// item j comes the leftmost entry of child j + 1; for example, from item 2 the index becomes 3 and
// the cursor descends into child(3).
bool NtxOrder::stepForward() {
    const NtxPage* page = path_.empty() ? nullptr : store_.page(path_.back().page);
    if (!page) {
        path_.clear();
        return settleForward();
    }
    const int next = ++path_.back().index;
    if (page->isLeaf())
        return settleForward();
    return descendLeftmost(page->child(std::size_t(next)));
}

// In an interior page the entry before item j is the rightmost entry of child j. The index stays
// at j, so that climbing back out of that subtree decrements it to item j - 1.
bool NtxOrder::stepBackward() {
    const NtxPage* page = path_.empty() ? nullptr : store_.page(path_.back().page);
    if (!page) {
        path_.clear();
        return settleBackward();
    }
    if (page->isLeaf()) {
        --path_.back().index;
        return settleBackward();
    }
    return descendRightmost(page->child(std::size_t(path_.back().index)));
}

// Finds the first entry not below the key. With prefixOnly, each item's key is cut to the search
// key's length, so "ABX" counts as equal to "AB" and is not below it. withRecno also orders by
// record number, and otherwise keys alone decide.
bool NtxOrder::lowerBound(std::string_view key, std::uint32_t recno, bool withRecno, bool prefixOnly) {
    path_.clear();
    std::uint32_t offset = store_.header().root;
    for (;;) {
        const NtxPage* page = tooDeep() ? nullptr : store_.page(offset);
        if (!page) {
            path_.clear();
            return settleForward();
        }
        std::size_t lo = 0, hi = page->count();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const NtxItem& item = page->items[mid];
            int c;
            if (prefixOnly)
                c = compareKeys(std::string_view(item.key).substr(0, key.size()), key);
            else if (withRecno)
                c = compareEntries(item.key, item.recno, key, recno);
            else
                c = compareKeys(item.key, key);
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // At an interior page the search goes down child lo; in a leaf, settleForward takes item
        // lo, or climbs to the parent's item when lo is past the leaf's end. That parent item is
        // the first entry above the subtree. A false result means every entry is below the key.
        path_.push_back({offset, int(lo)});
        if (page->isLeaf())
            return settleForward();
        offset = page->child(lo);
    }
}

// Seeks on raw page bytes, letting copies of upper pages choose children without reading them. A
// false result means the way could not decide, and seek falls back to lowerBound. A true result
// with onKey false means past the last entry.
bool NtxOrder::seekInRawPages(std::string_view key, bool& onKey) {
    const NtxHeader& h = store_.header();
    const std::size_t compared = std::min<std::size_t>(key.size(), h.keySize);
    // When the search key is longer than the stored keys, an item that matches it on all its bytes
    // still sorts below it.
    const bool longer = key.size() > compared;
    const auto* wanted = reinterpret_cast<const unsigned char*>(key.data());
    UpperPageCopies* upper = store_.upperPages();
    path_.clear();
    std::uint32_t offset = h.root;
    // The copy of the page at offset, and the one whose child pointer led
    // there (for the copy made on the way).
    std::uint32_t node = upper ? upper->root(offset) : UpperPageCopies::kNone;
    std::uint32_t parent = UpperPageCopies::kRoot;
    std::size_t link = 0;
    while (path_.size() < kMaxDepth) {
        UpperPageCopies::Range range;
        if (node != UpperPageCopies::kNone) {
            range = upper->place(node, wanted, compared, longer, definition_.descending);
            // An empty range means the copy alone chose the child: the page is neither read nor
            // searched, only recorded in the path.
            if (range.lo == range.hi) {
                path_.push_back({offset, int(range.lo)});
                parent = node;
                link = range.lo;
                offset = upper->child(node, range.lo);
                node = upper->childNode(node, range.lo);
                continue;
            }
        }
        // A page that is to be copied is read for the copy alone, as a
        // leaf is: its copy serves from now on, its bytes but seldom.
        const bool once = path_.size() + 1 == leafDepth_ || (node == UpperPageCopies::kNone && upper &&
                                                             upper->roomFor(h.maxItems, h.maxItems + 1u));
        const unsigned char* raw = once ? store_.rawPageOnce(offset) : store_.rawPage(offset);
        if (!raw)
            return false;
        const std::size_t n = ntxGet16(raw);
        if (n > h.maxItems)
            return false;
        auto item = [&](std::size_t i) {
            return ntxRawItem(raw, i, h);
        };
        // As lowerBound: the first item whose key does not begin below the
        // prefix, among those the page's copy left open.
        std::size_t lo = range.lo, hi = node != UpperPageCopies::kNone ? range.hi : n;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const unsigned char* it = item(mid);
            if (!it)
                return false;
            int c = std::memcmp(it + 8, key.data(), compared);
            if (c == 0 && longer)
                c = -1;
            if (definition_.descending)
                c = -c;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // A right child of 0 marks a leaf. The child taken is the one at item lo, or the right
        // child when lo equals n.
        const unsigned char* extra = item(n); // holds the right child
        const unsigned char* at = lo < n ? item(lo) : extra;
        if (!extra || !at)
            return false;
        const bool leaf = ntxGet32(extra) == 0;
        const std::uint32_t child = ntxGet32(at);
        path_.push_back({offset, int(lo)});
        // A leaf must point nowhere, and an interior page must point at a page-aligned offset.
        // Anything else stops this way of seeking and leaves the seek to the decoded pages.
        if (leaf != (child == 0) || (child != 0 && child % kNtxPageSize != 0))
            return false;
        // Remembers the leaf depth so the next seek reads its leaf once; interior pages are kept,
        // because settleForwardInRawPages may read them again.
        if (leaf)
            leafDepth_ = path_.size();
        else
            store_.keepPage(offset);
        // Item lo of the leaf is the answer; with lo past the leaf's end, the next entry is an
        // ancestor's item.
        if (leaf && lo < n)
            return onKey = settleOnRawItem(at);
        if (leaf)
            return settleForwardInRawPages(onKey);
        // The first seek through an interior page copies it, so later seeks can skip reading it.
        if (upper && node == UpperPageCopies::kNone)
            node = copyPage(*upper, offset, raw, h, store_.fileSize(), definition_.descending, parent, link);
        parent = node;
        link = lo;
        node = node != UpperPageCopies::kNone ? upper->childNode(node, lo) : UpperPageCopies::kNone;
        offset = child;
    }
    // kMaxDepth steps without reaching a leaf: the pages loop, and the seek is left to lowerBound.
    return false;
}

bool NtxOrder::settleOnRawItem(const unsigned char* item) {
    const std::uint32_t recno = ntxGet32(item + 4);
    // Record number 0 does not name a record, so the item is not accepted as a position.
    if (recno == 0)
        return false;
    // No decoded page backs this position: leaf_ is cleared, and the next step goes through the
    // store by path_.
    currentKey_.assign(reinterpret_cast<const char*>(item + 8), store_.header().keySize);
    currentRecno_ = recno;
    positioned_ = true;
    pathGeneration_ = store_.generation();
    leaf_ = nullptr;
    return true;
}

bool NtxOrder::settleForwardInRawPages(bool& onKey) {
    const NtxHeader& h = store_.header();
    // As settleForward: after child j of a page comes its item j. The pages
    // above the leaf were read on the way down and are at hand.
    for (path_.pop_back(); !path_.empty(); path_.pop_back()) {
        const unsigned char* raw = store_.rawPage(path_.back().page);
        if (!raw || ntxGet16(raw) > h.maxItems)
            return false;
        const std::size_t index = std::size_t(path_.back().index);
        if (index < ntxGet16(raw)) {
            const unsigned char* item = ntxRawItem(raw, index, h);
            return item && (onKey = settleOnRawItem(item));
        }
    }
    // Every ancestor was past its last item: the seek decided that nothing follows, so it returns
    // true and seek does not fall back.
    positioned_ = false; // past the last key
    onKey = false;
    return true;
}

bool NtxOrder::locateExact(std::string_view key, std::uint32_t recno) {
    // The usual order, equal keys by record number, finds the entry directly, and leaves path_ on
    // it for removeUnlocked.
    if (lowerBound(key, recno, true, false) && currentKey_ == key && currentRecno_ == recno)
        return true;
    // Files written elsewhere need not keep equal keys in record order.
    bool on = lowerBound(key, 0, false, false);
    // The fallback walks all entries with the key in stored order until the record turns up or the
    // key ends.
    while (on && currentKey_ == key) {
        if (currentRecno_ == recno)
            return true;
        on = stepForward();
    }
    return false;
}

std::uint32_t NtxOrder::answer(bool onKey) {
    // 0 means no record: the move found nothing, or a lock or reload failed.
    return onKey ? currentRecno_ : 0;
}

template <typename Move> auto NtxOrder::navigate(Move move) -> decltype(move()) {
    ReadScope scope(store_);
    // A lock that cannot be taken, or a stale cache that cannot be reloaded, gives the
    // value-initialized result: 0, an empty list or a SeekResult not found.
    if (!scope || (store_.staleRead() && !store_.reloadStale()))
        return {};
    if (!store_.readingLazily())
        return move(); // under the lock nothing changes: no key kept aside for a second try
    const bool wasPositioned = positioned_;
    const std::uint32_t recno = currentRecno_;
    // The cursor's state before the move, so that a repeated move starts from the same entry.
    savedKey_ = currentKey_;
    auto result = move();
    if (!store_.staleRead())
        return result;
    // A fast read found the file changed since its pages were cached: the
    // move again, from the same key, on the file as it is now.
    if (!store_.reloadStale())
        return {};
    // pathGeneration_ 0 makes ensureCursor fail, so next and previous find the entry again by its
    // key in the reloaded file.
    positioned_ = wasPositioned;
    currentKey_ = savedKey_;
    currentRecno_ = recno;
    path_.clear();
    pathGeneration_ = 0;
    return move();
}

std::uint32_t NtxOrder::first() {
    return navigate([&] {
        path_.clear();
        // Each whole walk starts a fresh step count.
        withinWalkBound(true);
        return answer(descendLeftmost(store_.header().root));
    });
}

std::uint32_t NtxOrder::last() {
    return navigate([&] {
        path_.clear();
        withinWalkBound(true);
        return answer(descendRightmost(store_.header().root));
    });
}

bool NtxOrder::ensureCursor() {
    if (!positioned_)
        return false;
    return pathGeneration_ == store_.generation();
}

std::uint32_t NtxOrder::next() {
    return navigate([&]() -> std::uint32_t {
        // Each step is counted. A cursor caught in a loop of pages stops with 0 rather than going
        // on for ever.
        if (!positioned_ || !withinWalkBound(false))
            return 0;
        if (ensureCursor())
            return answer(stepInLeaf(+1) || stepForward());
        const std::string key = currentKey_;
        const std::uint32_t recno = currentRecno_;
        if (locateExact(key, recno))
            return answer(stepForward());
        // The current key went away meanwhile: the key that followed it is next.
        return answer(lowerBound(key, recno, true, false));
    });
}

std::uint32_t NtxOrder::previous() {
    return navigate([&]() -> std::uint32_t {
        if (!positioned_ || !withinWalkBound(false))
            return 0;
        if (ensureCursor())
            return answer(stepInLeaf(-1) || stepBackward());
        const std::string key = currentKey_;
        const std::uint32_t recno = currentRecno_;
        // If the entry is gone, lowerBound stands on the entry that followed it, and the step back
        // from there reaches the entry before the old one.
        if (locateExact(key, recno) || lowerBound(key, recno, true, false))
            return answer(stepBackward());
        // No entry follows the old key, so the previous entry is the last one in the order.
        path_.clear(); // it was the last key
        return answer(descendRightmost(store_.header().root));
    });
}

SeekResult NtxOrder::seek(std::string_view encodedSeekKey) {
    // Only the key's length in bytes takes part; a longer encoded key is cut.
    const std::string_view key = encodedSeekKey.substr(0, std::size_t(definition_.keyLength));
    return navigate([&]() -> SeekResult {
        withinWalkBound(true);
        bool onKey = false;
        // When the raw pages cannot decide, the decoded search compares by prefix and by key only.
        if (!seekInRawPages(key, onKey))
            onKey = lowerBound(key, 0, false, true);
        if (!onKey)
            return {};
        SeekResult result;
        result.recno = currentRecno_;
        // The cursor stops on the first entry not below the key. For example, seeking "SMI" over
        // "SMITH" is found; with only "SMYTH" after it, SMYTH's record is returned with found
        // false.
        result.found = currentKey_.compare(0, key.size(), key) == 0;
        return result;
    });
}

bool NtxOrder::locate(std::string_view encodedKey, std::uint32_t recno) {
    const bool wasPositioned = positioned_;
    const std::string key = currentKey_;
    const std::uint32_t currentRecno = currentRecno_;
    if (navigate([&] {
            withinWalkBound(true);
            return locateExact(encodedKey, recno);
        }))
        return true;
    // Not there: the cursor stays on its entry, found again by its next move.
    positioned_ = wasPositioned;
    currentKey_ = key;
    currentRecno_ = currentRecno;
    pathGeneration_ = 0;
    path_.clear();
    return false;
}

std::vector<KeyEntry> NtxOrder::entries() {
    const bool wasPositioned = positioned_;
    const std::string key = currentKey_;
    const std::uint32_t recno = currentRecno_;
    std::vector<KeyEntry> result = navigate([&] {
        std::vector<KeyEntry> walked;
        path_.clear();
        withinWalkBound(true);
        // The walk also counts its steps, so a loop of pages ends the list instead of growing it
        // without limit.
        for (bool on = descendLeftmost(store_.header().root); on && withinWalkBound(false);
             on = stepForward())
            walked.push_back({currentKey_, currentRecno_});
        return walked;
    });
    // The walk moved the cursor; it gets back its own entry, to be found again by key.
    positioned_ = wasPositioned;
    currentKey_ = key;
    currentRecno_ = recno;
    pathGeneration_ = 0; // the path went elsewhere: find the key again
    path_.clear();
    return result;
}

// ---- changes --------------------------------------------------------------

Status NtxOrder::checkKey(std::string_view key) const {
    // A key must be exactly the key length: encoded keys are padded or cut, so any other size is
    // not an encoded key. The messages are in German.
    if (key.size() != std::size_t(definition_.keyLength))
        return Status::failure("Der Schlüssel für " + store_.path() + " hat " + std::to_string(key.size()) +
                               " statt " + std::to_string(definition_.keyLength) + " Zeichen.");
    return Status::success();
}

Status NtxOrder::change(std::string_view key, std::uint32_t recno,
                        Status (NtxOrder::*operation)(std::string_view, std::uint32_t)) {
    if (Status s = checkKey(key); !s)
        return s;
    if (recno == 0)
        return Status::failure("Satznummer 0 kann nicht in " + store_.path() + " eingetragen werden.");
    UpdateScope scope(store_);
    if (!scope.status())
        return scope.status();
    // An order marked for its rebuild holds no keys: the rebuild takes
    // every record's.
    if (store_.header().markedForRebuild)
        return scope.finish(Status::success());
    // The change walks the tree with the cursor's path; the cursor keeps its
    // key and finds it again on its next move.
    const bool wasPositioned = positioned_;
    // keptKey_ holds the cursor's key during the operation, and currentKey_ is left free for
    // lowerBound and locateExact to overwrite.
    std::swap(currentKey_, keptKey_); // kept aside without a copy
    const std::uint32_t currentRecno = currentRecno_;
    // The operation runs under the update lock; its status goes through finish, so a failed
    // operation is reported even when the lock ends cleanly.
    Status result = (this->*operation)(key, recno);
    positioned_ = wasPositioned;
    std::swap(currentKey_, keptKey_);
    currentRecno_ = currentRecno;
    pathGeneration_ = 0;
    path_.clear();
    return scope.finish(std::move(result));
}

Status NtxOrder::insertKey(std::string_view encodedKey, std::uint32_t recno) {
    return change(encodedKey, recno, &NtxOrder::insertUnlocked);
}

Status NtxOrder::removeKey(std::string_view encodedKey, std::uint32_t recno) {
    return change(encodedKey, recno, &NtxOrder::removeUnlocked);
}

Status NtxOrder::insertUnlocked(std::string_view key, std::uint32_t recno) {
    // In a unique order, any entry with the same key makes the insert a quiet no-op.
    if (definition_.unique && lowerBound(key, 0, false, false) && currentKey_ == key)
        return Status::success(); // a unique order keeps the first record of a key
    if (store_.damaged())
        return store_.damagedStatus();
    // Down to the leaf where the entry belongs: after every entry not greater.
    path_.clear();
    std::uint32_t offset = store_.header().root;
    for (;;) {
        const NtxPage* page = store_.page(offset);
        if (!page || path_.size() >= kMaxDepth)
            return store_.damagedStatus();
        // upper_bound by (key, record) takes the position after every entry not greater, so a new
        // entry follows earlier equal keys that have lower record numbers.
        const auto it =
            std::upper_bound(page->items.begin(), page->items.end(), 0, [&](int, const NtxItem& item) {
                return compareEntries(key, recno, item.key, item.recno) < 0;
            });
        const std::size_t i = std::size_t(it - page->items.begin());
        path_.push_back({offset, int(i)});
        if (page->isLeaf())
            break;
        offset = page->child(i);
    }
    // A page met twice on the way down means a looped tree; changing it would corrupt the pages,
    // so the insert stops.
    if (pathRepeatsAPage())
        return store_.damagedStatus();
    const std::size_t maxItems = store_.header().maxItems;
    NtxItem carry{0, recno, std::string(key)};
    std::uint32_t right = 0;
    // Goes up from the leaf: carry is the item to insert at this level, and right is the page that
    // belongs to its right; in a leaf, right is 0.
    for (std::size_t level = path_.size(); level-- > 0;) {
        NtxPage* page = store_.mutablePage(path_[level].page);
        if (!page)
            return store_.damagedStatus();
        const std::size_t i = std::size_t(path_[level].index);
        if (i > page->count())
            return store_.damagedStatus();
        page->items.insert(page->items.begin() + std::ptrdiff_t(i), std::move(carry));
        // The item inserted at i takes the old child i as its own child, and the page to its right
        // becomes child i + 1.
        page->setChild(i + 1, right);
        if (page->count() <= maxItems)
            return Status::success();
        // A neighbour with room takes one key through the parent: pages fill
        // up before they split, so the file stays close to a built one.
        if (level > 0) {
            Status shifted = Status::success();
            // A page that overflows first tries to pass a key to a neighbour, and then a split of
            // two pages into three; the root level has no neighbours and skips both.
            if (shiftToNeighbour(level, shifted))
                return shifted;
            // Both neighbours are full: two pages become three.
            if (splitWithNeighbour(level, carry, right, shifted)) {
                if (!shifted)
                    return shifted;
                // The three-page split left a key in carry and a new page in right, with the
                // parent's index already set; the next level up inserts them.
                continue;
            }
        }
        // Split: the middle key moves up, the larger half to a new page.
        const std::size_t mid = page->count() / 2;
        NtxItem median = std::move(page->items[mid]);
        const std::uint32_t newOffset = store_.allocate();
        NtxPage* sibling = store_.mutablePage(newOffset);
        sibling->items.assign(std::make_move_iterator(page->items.begin() + std::ptrdiff_t(mid) + 1),
                              std::make_move_iterator(page->items.end()));
        sibling->rightChild = page->rightChild;
        page->items.resize(mid);
        // The median's old child becomes this page's right child. The median goes up pointing at
        // this page, with the new page to its right.
        page->rightChild = median.child;
        carry = NtxItem{path_[level].page, median.recno, std::move(median.key)};
        right = newOffset;
    }
    // The root split: a new root above the two halves.
    const std::uint32_t rootOffset = store_.allocate();
    NtxPage* root = store_.mutablePage(rootOffset);
    root->items.push_back(std::move(carry));
    root->rightChild = right;
    store_.mutableHeader().root = rootOffset;
    return store_.damaged() ? store_.damagedStatus() : Status::success();
}

Status NtxOrder::removeUnlocked(std::string_view key, std::uint32_t recno) {
    // The entry must be in the tree. Without damage in the store, its absence is reported as order
    // damage for this record.
    if (!locateExact(key, recno))
        return store_.damaged() ? store_.damagedStatus()
                                : orderDamage(definition_.tagName, store_.path(), recno);
    const std::uint32_t at = path_.back().page;
    const std::size_t i = std::size_t(path_.back().index);
    NtxPage* page = store_.mutablePage(at);
    if (!page)
        return store_.damagedStatus();
    if (page->isLeaf()) {
        page->items.erase(page->items.begin() + std::ptrdiff_t(i));
        // rebalance starts at the leaf's level and goes up the path.
        return rebalance(path_.size() - 1);
    }
    // An interior key: its predecessor, the last key of the left subtree,
    // takes its place and leaves its leaf.
    std::uint32_t offset = page->child(i);
    // The path goes down the predecessor's way: an interior page is recorded at its right child's
    // index and the leaf at its last item, so rebalance sees the right child links.
    for (;;) {
        const NtxPage* below = store_.page(offset);
        if (!below || path_.size() >= kMaxDepth)
            return store_.damagedStatus();
        if (below->isLeaf()) {
            if (below->count() == 0)
                return store_.damagedStatus();
            path_.push_back({offset, int(below->count()) - 1});
            break;
        }
        path_.push_back({offset, int(below->count())});
        offset = below->rightChild;
    }
    if (pathRepeatsAPage())
        return store_.damagedStatus();
    NtxPage* leaf = store_.mutablePage(offset);
    // The predecessor's key and record replace the removed entry; the item's child pointer stays
    // as it was.
    page->items[i].key = std::move(leaf->items.back().key);
    page->items[i].recno = leaf->items.back().recno;
    leaf->items.pop_back();
    return rebalance(path_.size() - 1);
}

// Returns false when no neighbour can take a key, leaving the caller to split. Otherwise it
// returns true with the result in status. The fuller neighbour is spared: the left one takes the
// key unless the right holds fewer keys.
bool NtxOrder::shiftToNeighbour(std::size_t level, Status& status) {
    const std::size_t maxItems = store_.header().maxItems;
    const NtxPage* parentView = store_.page(path_[level - 1].page);
    const std::size_t ci = std::size_t(path_[level - 1].index);
    if (!parentView || ci > parentView->count())
        return false;
    const std::uint32_t leftOffset = ci > 0 ? parentView->child(ci - 1) : 0;
    const std::uint32_t rightOffset = ci < parentView->count() ? parentView->child(ci + 1) : 0;
    // A neighbour that cannot be read counts as full.
    auto keysIn = [&](std::uint32_t offset) -> std::size_t {
        // A missing neighbour, one already on the path, or one whose count cannot be read reports
        // maxItems, so it is never chosen.
        if (offset == 0 ||
            std::any_of(path_.begin(), path_.end(), [offset](const Step& s) { return s.page == offset; }))
            return maxItems; // only a damaged tree links back into the path
        const int count = store_.keyCount(offset);
        return count >= 0 ? std::min(std::size_t(count), maxItems) : maxItems;
    };
    const std::size_t leftCount = keysIn(leftOffset);
    const std::size_t rightCount = keysIn(rightOffset);
    if (leftCount >= maxItems && rightCount >= maxItems)
        return false;
    NtxPage* page = store_.mutablePage(path_[level].page);
    NtxPage* parent = store_.mutablePage(path_[level - 1].page);
    if (!page || !parent) {
        status = store_.damagedStatus();
        return true;
    }
    if (leftCount <= rightCount) {
        NtxPage* left = store_.mutablePage(leftOffset);
        if (!left) {
            status = store_.damagedStatus();
            return true;
        }
        NtxItem& separator = parent->items[ci - 1];
        // Shift left: the parent's separator drops to the end of the left page, taking the left
        // page's old right child, and this page's first key rises to take its place.
        left->items.push_back(NtxItem{left->rightChild, separator.recno, std::move(separator.key)});
        NtxItem& first = page->items.front();
        left->rightChild = first.child;
        separator.key = std::move(first.key);
        separator.recno = first.recno;
        page->items.erase(page->items.begin());
    } else {
        NtxPage* right = store_.mutablePage(rightOffset);
        if (!right) {
            status = store_.damagedStatus();
            return true;
        }
        NtxItem& separator = parent->items[ci];
        // Shift right: the separator drops to the front of the right page, taking this page's
        // right child, and this page's last key rises.
        right->items.insert(right->items.begin(),
                            NtxItem{page->rightChild, separator.recno, std::move(separator.key)});
        NtxItem& last = page->items.back();
        page->rightChild = last.child;
        separator.key = std::move(last.key);
        separator.recno = last.recno;
        page->items.pop_back();
    }
    status = store_.damaged() ? store_.damagedStatus() : Status::success();
    return true;
}

// Splits the overflowing page and one full neighbour, the left one when there is one, into three
// pages. The separator between the two pages joins their keys, and two keys go back up.
bool NtxOrder::splitWithNeighbour(std::size_t level, NtxItem& carry, std::uint32_t& right, Status& status) {
    const NtxPage* parentView = store_.page(path_[level - 1].page);
    const std::size_t ci = std::size_t(path_[level - 1].index);
    if (!parentView || ci > parentView->count() || parentView->count() == 0)
        return false;
    // The page and its neighbour, in key order, and the parent's key between them.
    const bool withLeft = ci > 0;
    const std::size_t between = withLeft ? ci - 1 : ci;
    const std::uint32_t firstOffset = parentView->child(between);
    const std::uint32_t secondOffset = parentView->child(between + 1);
    const std::uint32_t neighbour = withLeft ? firstOffset : secondOffset;
    if (neighbour == 0 ||
        std::any_of(path_.begin(), path_.end(), [neighbour](const Step& s) { return s.page == neighbour; }))
        return false; // only a damaged tree links back into the path
    NtxPage* parent = store_.mutablePage(path_[level - 1].page);
    NtxPage* first = store_.mutablePage(firstOffset);
    NtxPage* second = store_.mutablePage(secondOffset);
    if (!parent || !first || !second || first->isLeaf() != second->isLeaf()) {
        status = store_.damagedStatus();
        return true;
    }
    std::vector<NtxItem>& all = splitScratch_;
    all.clear();
    all.reserve(first->count() + second->count() + 1);
    std::move(first->items.begin(), first->items.end(), std::back_inserter(all));
    NtxItem& separator = parent->items[between];
    all.push_back(NtxItem{first->rightChild, separator.recno, std::move(separator.key)});
    std::move(second->items.begin(), second->items.end(), std::back_inserter(all));
    const std::uint32_t lastChild = second->rightChild;
    // Three pages share the keys evenly; two keys go up between them.
    const std::size_t share = all.size() - 2;
    const std::size_t a = share / 3 + (share % 3 > 0 ? 1 : 0);
    const std::size_t b = share / 3 + (share % 3 > 1 ? 1 : 0);
    const std::uint32_t thirdOffset = store_.allocate();
    NtxPage* third = store_.mutablePage(thirdOffset);
    auto take = [&all](NtxPage& page, std::size_t from, std::size_t to) {
        page.items.assign(std::make_move_iterator(all.begin() + std::ptrdiff_t(from)),
                          std::make_move_iterator(all.begin() + std::ptrdiff_t(to)));
    };
    take(*first, 0, a);
    // all[a] becomes the separator between the first and second pages, and its child becomes the
    // first page's right child.
    first->rightChild = all[a].child;
    separator.key = std::move(all[a].key);
    separator.recno = all[a].recno;
    take(*second, a + 1, a + 1 + b);
    second->rightChild = all[a + 1 + b].child;
    // all[a + 1 + b] goes up to the parent with the second page to its left, and the new third
    // page becomes its right.
    carry = NtxItem{secondOffset, all[a + 1 + b].recno, std::move(all[a + 1 + b].key)};
    take(*third, a + 2 + b, all.size());
    third->rightChild = lastChild;
    right = thirdOffset;
    // The key that goes up follows the one between the first two pages.
    path_[level - 1].index = int(between + 1);
    status = store_.damaged() ? store_.damagedStatus() : Status::success();
    return true;
}

bool NtxOrder::pathRepeatsAPage() const {
    // A path is a handful of pages deep: comparing each with those above is
    // cheaper than a set.
    for (std::size_t i = 1; i < path_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (path_[i].page == path_[j].page)
                return true;
    // Each page appears once in a sound path, at most kMaxDepth of them.
    return false;
}

Status NtxOrder::rebalance(std::size_t level) {
    // Only a tree that another writer damaged since it was checked can lead
    // a page back to itself; merging such pages would corrupt memory.
    if (pathRepeatsAPage())
        return store_.damagedStatus();
    // A page below half full borrows or merges. For example, with maxItems 4, minFill is 2.
    const std::size_t minFill = store_.header().maxItems / 2;
    for (std::size_t l = level; l > 0; --l) {
        NtxPage* node = store_.mutablePage(path_[l].page);
        NtxPage* parent = store_.mutablePage(path_[l - 1].page);
        if (!node || !parent)
            return store_.damagedStatus();
        // A page at or above the minimum ends the pass: the levels above lost no key.
        if (node->count() >= minFill)
            break;
        const std::size_t ci = std::size_t(path_[l - 1].index);
        if (ci > parent->count())
            return store_.damagedStatus();
        const std::uint32_t leftOffset = ci > 0 ? parent->child(ci - 1) : 0;
        const std::uint32_t rightOffset = ci < parent->count() ? parent->child(ci + 1) : 0;
        auto inPath = [this](std::uint32_t page) {
            return std::any_of(path_.begin(), path_.end(), [page](const Step& s) { return s.page == page; });
        };
        if ((leftOffset && inPath(leftOffset)) || (rightOffset && inPath(rightOffset)) ||
            (leftOffset && leftOffset == rightOffset))
            return store_.damagedStatus();
        NtxPage* left = leftOffset ? store_.mutablePage(leftOffset) : nullptr;
        NtxPage* right = rightOffset ? store_.mutablePage(rightOffset) : nullptr;
        if ((leftOffset && !left) || (rightOffset && !right))
            return store_.damagedStatus();
        // The left neighbour gives its last key only when it stays at or above the minimum. That
        // key rises, and the separator drops to the front of this page.
        if (left && left->count() > minFill) { // borrow through the parent from the left
            NtxItem& separator = parent->items[ci - 1];
            node->items.insert(node->items.begin(),
                               NtxItem{left->rightChild, separator.recno, separator.key});
            NtxItem& last = left->items.back();
            separator.key = std::move(last.key);
            separator.recno = last.recno;
            left->rightChild = last.child;
            left->items.pop_back();
            break;
        }
        if (right && right->count() > minFill) { // borrow from the right
            NtxItem& separator = parent->items[ci];
            node->items.push_back(NtxItem{node->rightChild, separator.recno, separator.key});
            NtxItem& first = right->items.front();
            separator.key = std::move(first.key);
            separator.recno = first.recno;
            node->rightChild = first.child;
            right->items.erase(right->items.begin());
            break;
        }
        // Neither neighbour can spare a key. For example, left 2 + separator 1 + node 1 = 4 fits
        // maxItems 4. The parent loses a key, so the next pass checks the parent.
        if (left) { // merge into the left sibling
            NtxItem& separator = parent->items[ci - 1];
            left->items.push_back(NtxItem{left->rightChild, separator.recno, std::move(separator.key)});
            std::move(node->items.begin(), node->items.end(), std::back_inserter(left->items));
            left->rightChild = node->rightChild;
            parent->items.erase(parent->items.begin() + std::ptrdiff_t(ci) - 1);
            // After the erase, slot ci - 1 holds the link the removed page had, and it now points
            // at the merged left page.
            parent->setChild(ci - 1, leftOffset);
            store_.release(path_[l].page);
        } else if (right) { // merge the right sibling into this page
            NtxItem& separator = parent->items[ci];
            node->items.push_back(NtxItem{node->rightChild, separator.recno, std::move(separator.key)});
            std::move(right->items.begin(), right->items.end(), std::back_inserter(node->items));
            node->rightChild = right->rightChild;
            parent->items.erase(parent->items.begin() + std::ptrdiff_t(ci));
            // The right neighbour's slot is gone. The slot it moved into now points at this page,
            // which holds both pages' keys.
            parent->setChild(ci, path_[l].page);
            store_.release(rightOffset);
        } else {
            break;
        }
    }
    const std::uint32_t rootOffset = store_.header().root;
    const NtxPage* root = store_.page(rootOffset);
    if (!root)
        return store_.damagedStatus();
    // An interior root left with no keys has only its right child, which becomes the root; the old
    // root page is released.
    if (root->count() == 0 && !root->isLeaf()) { // the root lost its last key
        store_.mutableHeader().root = root->rightChild;
        store_.release(rootOffset);
    }
    return store_.damaged() ? store_.damagedStatus() : Status::success();
}

// ---- checking -------------------------------------------------------------

Status NtxOrder::verify() {
    // Checks the tree in key order: any key below the one before it fails, and any page reached
    // twice or too deep counts as damage. After the walk, the free list is checked against the set
    // of pages the tree uses.
    store_.lookNext(); // a check reads the file as it is, even in fast mode
    ReadScope scope(store_);
    if (!scope)
        return store_.damagedStatus();
    if (store_.header().markedForRebuild)
        return orderUnbuilt(definition_.tagName, store_.path());
    std::string previous;
    bool havePrevious = false;
    NtxPageSet seen(store_.fileSize());
    if (Status s = verifyPage(store_.header().root, 0, previous, havePrevious, seen); !s)
        return s;
    return store_.checkFreeList(seen);
}

Status NtxOrder::verifyPage(std::uint32_t offset, int depth, std::string& previous, bool& havePrevious,
                            NtxPageSet& seen) {
    // A page already in the set means two links lead to it, or a loop.
    if (std::size_t(depth) >= kMaxDepth || !seen.insert(offset))
        return store_.damagedStatus();
    // Up to a limit the pages stay decoded for the navigation that follows.
    store_.trimCache();
    const NtxPage* page = store_.page(offset);
    if (!page)
        return store_.damagedStatus();
    // The page is copied, since the recursive calls trim the cache and may drop this page while it
    // is still in use.
    const NtxPage copy = *page;
    // In order: child i before item i, and the right child after the last item.
    for (std::size_t i = 0; i <= copy.count(); ++i) {
        if (copy.child(i) != 0) {
            if (Status s = verifyPage(copy.child(i), depth + 1, previous, havePrevious, seen); !s)
                return s;
        }
        if (i == copy.count())
            break;
        const std::string& key = copy.items[i].key;
        // Equal neighbouring keys pass; only a key that sorts below the one before it fails, in
        // descending orders too, since compareKeys flips the order.
        if (havePrevious && compareKeys(previous, key) > 0)
            return Status::failure("Die Indexdatei " + store_.path() +
                                   " ist beschädigt: Schlüssel nicht in Ordnung.");
        previous = key;
        havePrevious = true;
    }
    return Status::success();
}

} // namespace tessarin::xbase
