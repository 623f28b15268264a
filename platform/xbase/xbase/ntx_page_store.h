#pragma once
// The pages of one NTX file as the tree code sees them: decoded, cached, and
// written back at the end of an update together with the header and its
// bumped version counter. It keeps the header's free-page list, and drops
// its cache whenever another writer changed the version counter.
#include "xbase/fast_read.h"
#include "xbase/file_io.h"
#include "xbase/ntx_file_handle.h"
#include "xbase/ntx_header.h"
#include "xbase/ntx_page.h"
#include "xbase/tessarin_xbase_export.h"
#include "xbase/upper_page_copies.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessarin::xbase {

// Pages of one file, each marked at most once: a bit a page, so that a check
// of every page of a large file takes little memory.
class NtxPageSet {
public:
    explicit NtxPageSet(std::uint64_t fileSize) : marked_(fileSize / kNtxPageSize + 1, false) {}
    // False when the page was marked before or lies past the file.
    bool insert(std::uint32_t offset) {
        const std::size_t page = offset / kNtxPageSize;
        if (page >= marked_.size() || marked_[page])
            return false;
        marked_[page] = true;
        return true;
    }

private:
    std::vector<bool> marked_;
};

class TESSARIN_XBASE_EXPORT NtxPageStore {
public:
    NtxPageStore(std::shared_ptr<NtxFileHandle> handle, std::string path)
        : handle_(std::move(handle)), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    NtxFileHandle& handle() { return *handle_; }
    const NtxHeader& header() const { return header_; }
    NtxHeader& mutableHeader() {
        headerDirty_ = true;
        return header_;
    }

    // Reads the header anew and drops the cache. Fails for a file that is no
    // NTX file or whose header does not fit its size.
    Status load();
    // Re-reads the version counter (in one read, with the root and the free
    // list); on a change (or after a damaged read) loads the header again.
    // Call with the file locked.
    Status refreshIfChanged();

    // Changes a number that moves whenever cached pages or paths into them
    // may be stale: a reload, or any change to the tree.
    std::uint64_t generation() const { return generation_; }
    void touch() { ++generation_; }
    // Moves whenever decoded pages leave the cache: a page pointer kept from
    // an earlier call is good while this and generation() stay.
    std::uint64_t cacheEpoch() const { return cacheEpoch_; }

    // Lets clean pages go when they take more than a few MB, however the file
    // is held: leaves first, an eighth of the bound at a time. Pointers to
    // pages stay valid until then.
    void trimCache();
    // A page; nullptr when it cannot be read or is damaged (then damaged()).
    const NtxPage* page(std::uint32_t offset);
    // How many keys a page holds, inside an update without decoding a page
    // not in the cache: an insert looks at both neighbours of a full page
    // and changes at most one. -1 when the page cannot be read or is damaged.
    int keyCount(std::uint32_t offset);
    // While no change is pending, inside a read in shared use: the page's
    // bytes as the file holds them, for a search that needs no decoded page;
    // good until the next call. nullptr otherwise (page() then serves and
    // reports what failed).
    const unsigned char* rawPage(std::uint32_t offset);
    // The same for a page a search reads but once: the leaf it expects, or
    // an interior page it makes a copy of (UpperPageCopies). In a file the
    // block pool holds little of (BlockCache::holdsLittleOf) it is read alone
    // unless held: such a leaf is seldom met again before its block would
    // leave the pool, and the copy serves every later search.
    const unsigned char* rawPageOnce(std::uint32_t offset);
    // The page (from rawPage) lies above the leaves: every search passes it.
    void keepPage(std::uint32_t offset) { raw_.keep(offset); }
    // The copies of interior pages that a seek may search when rawPage()
    // would give pages now, else nullptr. They go with every change and
    // reload of the file, as the bytes they were made from do.
    UpperPageCopies* upperPages();
    // The same page for changing; it is written by flush().
    NtxPage* mutablePage(std::uint32_t offset);
    // A new empty page, from the free list or the end of the file.
    std::uint32_t allocate();
    void release(std::uint32_t offset);

    bool damaged() const { return damaged_; }
    // A navigation met what a sound tree does not hold (a path deeper than
    // any tree, more keys than the file has room for).
    void markDamaged() { damaged_ = true; }
    // Walks the free-page list: it must end, and hold no page of the tree
    // (given) nor any page twice.
    Status checkFreeList(NtxPageSet& treePages);
    std::uint64_t fileSize() const { return fileSize_; }
    Status damagedStatus() const;
    // Most keys a walk can meet in the file as it is: every page full.
    std::uint64_t keyCapacity() const {
        return fileSize_ / kNtxPageSize * (std::uint64_t(header_.maxItems) + 1);
    }

    // The table holds its file exclusively: nobody else changes this index,
    // so neither the lock nor the version counter is needed.
    void setExclusive(bool exclusive) { exclusive_ = exclusive; }
    // The file's bytes are kept in this pool from now on.
    void shareBlocks(std::shared_ptr<BlockPool> pool) { raw_.usePool(std::move(pool)); }

    // An update holds the exclusive lock from begin to end; end writes the
    // changed pages and the header with the next version number. Updates nest.
    Status beginUpdate();
    Status endUpdate();
    bool updating() const { return updateDepth_ > 0; }
    // For reading: a fresh cache, under the shared lock (unless updating)
    // only when the version counter moved or cannot be seen without a system
    // call; otherwise the lock waits for the first page that must come from
    // the file. Reads nest: only the outermost looks.
    Status beginRead();
    void endRead();

    // Fast reading (see IndexFile::setFastRead): a read then takes the lock
    // and looks at the version counter only when a page must come from the
    // disk. Each call makes the next read look at once.
    void setFastRead(bool on) { fast_.set(on); }
    void lookNext() { fast_.lookNext(); }
    // Whether a fast read found the file changed by another writer since the
    // cached pages were read; the pages it gave since then are not to be
    // trusted, and the move is to be made again after reloadStale().
    bool staleRead() const { return fast_.stale(); }
    // Whether the read under way goes without the lock so far: only such a
    // read can find the file changed under it.
    bool readingLazily() const { return fast_.lazy(); }
    // Inside a read: takes the lock (when the fast read has not yet) and
    // loads the file as it is now.
    Status reloadStale();

    // Forgets unwritten changes (after a failed update) and reloads.
    void discard();

private:
    Status flush();
    // A write of the file failed: the message names what the system said.
    Status writeError() const;
    // What one decoded page takes at most.
    std::size_t decodedPageBytes() const;
    // Whether the header's version counter, root and free list are as loaded.
    bool unchangedByOthers() const;
    // Whether the file is still the one loaded, and not shorter: another
    // program may cut or replace it outside the locks, leaving its first
    // bytes as they were. Asked before a page is read from the file.
    bool fileStillAsLoaded();
    // Whether a page may be read: from the pool, or from the file under the
    // lock (taken now by a lazy read), the file as loaded and the offset
    // within it. False, and damaged() where it is damage, when not.
    bool mayRead(std::uint32_t offset);
    Status cutOrReplacedStatus() const;
    // Whether rawPage() may give the page's bytes (then they are read).
    bool mayReadRaw(std::uint32_t offset);
    std::uint32_t nextFreePage(std::uint32_t offset);
    struct Cached {
        NtxPage page;
        bool dirty = false;
        std::uint64_t lastUsed = 0; // the trims before its last use
    };
    using Cache = std::unordered_map<std::uint32_t, Cached>;
    // An entry for a page about to be decoded, in the memory of a page that
    // left the cache when there is one: decoding into it takes no memory.
    Cache::iterator cacheSlot(std::uint32_t offset);
    // A page leaves the cache; its memory is kept for the next page decoded
    // (as much as one trim lets go).
    void recycle(Cache::iterator it);
    // Every decoded page leaves the cache.
    void dropDecoded();
    std::shared_ptr<NtxFileHandle> handle_;
    std::string path_;
    NtxHeader header_;
    bool headerDirty_ = false;
    std::uint64_t fileSize_ = 0;
    FileStamp stamp_;        // the file as loaded, grown by what flush() wrote
    bool stampSeen_ = false; // the file compared with stamp_ under the lock held now
    std::uint64_t generation_ = 0;
    std::uint64_t cacheEpoch_ = 0;
    std::uint64_t trims_ = 0;
    bool damaged_ = false;
    Cache cache_;
    std::vector<Cache::node_type> spare_;     // pages that left the cache, for their memory
    std::vector<std::uint32_t> dirtyPages_;   // what flush() writes, each page once
    BlockCache raw_;                          // the file's bytes as of the last load, with our writes
    UpperPageCopies upper_;                   // made from raw_'s interior pages
    std::vector<unsigned char> run_;          // neighbouring changed pages, written together
    std::unordered_set<std::uint32_t> freed_; // pages released since the last load
    bool anyDirty_ = false;
    bool exclusive_ = false;
    int updateDepth_ = 0;
    bool updateLocked_ = false;
    int readDepth_ = 0;
    bool readLocked_ = false;
    FastRead fast_;
    // A fast read about to go to the disk: takes the lock and compares the
    // version counter; false when the cache is stale (or the lock not had).
    bool lockLazily();
};

} // namespace tessarin::xbase
