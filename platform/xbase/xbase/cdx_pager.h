#pragma once
// Page access to one CDX file: reads and caches decoded nodes, collects
// changed pages until they are written together, hands out and takes back
// pages through the file's free list, and keeps the file's lock and change
// counter so that changes by other processes drop what is cached.
#include "xbase/cdx_node.h"
#include "xbase/fast_read.h"
#include "xbase/file_head.h"
#include "xbase/file_io.h"
#include "xbase/status.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarin::xbase {

class CdxPager {
public:
    CdxPager() = default;
    ~CdxPager();
    CdxPager(const CdxPager&) = delete;
    CdxPager& operator=(const CdxPager&) = delete;

    // Opens an existing file (read-write when allowed, else read-only), or
    // creates an empty one, replacing any file of that name.
    Status open(const std::filesystem::path& path, bool create);
    const std::filesystem::path& path() const { return path_; }
    bool writable() const { return writable_; }
    std::uint64_t fileSize() const { return fileSize_; }
    // The file's size before this update allocated, wrote or reserved pages
    // past it: the pages the file refers to lie before it.
    std::uint64_t committedSize() const;

    // The table holds its file exclusively: nobody else changes this index,
    // so the locks below only count, and the change counter is not read.
    void setExclusive(bool exclusive) { exclusive_ = exclusive; }
    // The file's bytes are kept in this pool from now on.
    void shareBlocks(std::shared_ptr<BlockPool> pool) { raw_.usePool(std::move(pool)); }

    // The lock at the FoxPro offset: shared to read, exclusive to change.
    // Each also reads the change counter; when another writer moved it, every
    // cached page is dropped and changedByOthers() says so once.
    Status lockShared();
    Status lockExclusive();
    void unlock();
    bool changedByOthers();

    // Fast reading (see IndexFile::setFastRead): lockShared then takes no
    // lock, and the first read that must go to the disk takes it and looks at
    // the change counter. Each call makes the next lockShared look at once.
    void setFastRead(bool on) { fast_.set(on); }
    void lookNext() { fast_.lookNext(); }
    // Whether a fast read found the file changed by another writer since the
    // cached pages were read; reads then fail until reloadStale(), and the
    // move under way is to be made again.
    bool staleRead() const { return fast_.stale(); }
    // Takes the lock (when the fast read has not yet) and drops what the
    // cache holds of the file as it was.
    Status reloadStale();

    // While no change is pending, inside a read in shared use: a page's
    // bytes as the file holds them, for a search that needs no decoded node;
    // good until the next call. nullptr otherwise (node() then serves and
    // reports what failed).
    const char* rawPage(std::uint32_t offset);
    // The same for a leaf: in a file the block pool holds little of
    // (BlockCache::holdsLittleOf) it is read alone unless held, as such a
    // leaf is seldom met again before its block would leave the pool.
    const char* rawLeaf(std::uint32_t offset);
    // The page (from rawPage) lies above the leaves: every search passes it.
    void keepPage(std::uint32_t offset) { raw_.keep(offset); }
    // Nodes. The pointer stays valid until the next call that changes pages
    // or drops the cache.
    const CdxNode* node(std::uint32_t offset, const CdxKeyFormat& format, Status& status);
    // A node to change and store again with putNode, moved out of the cache
    // instead of copied (the cache reads it anew when it is not stored).
    Status takeNode(std::uint32_t offset, const CdxKeyFormat& format, CdxNode& into);
    // Stores a changed node; false when it does not fit into a page.
    bool putNode(std::uint32_t offset, const CdxNode& node, const CdxKeyFormat& format);
    // The same for a node given up: it moves into the cache when it fits,
    // and the cached node is answered; nullptr (node untouched) when not.
    const CdxNode* putNode(std::uint32_t offset, CdxNode&& node, const CdxKeyFormat& format);

    // Inserts an entry into a cached leaf, moving the bytes of its page
    // (insertIntoLeafPage) instead of encoding the page anew, and answers the
    // changed node. nullptr, nothing changed, when the leaf was not encoded
    // here (putNode keeps what it encodes), or the entry does not fit so;
    // putNode then serves.
    const CdxNode* insertIntoLeaf(std::uint32_t offset, const CdxKeyFormat& format, int index,
                                  std::string_view key, std::uint32_t recno);

    // Points a node's left (or right) neighbour link at another page, in
    // the page's bytes and in the cached node, without decoding the node;
    // fails when the page is no node that can have neighbours.
    Status setLink(std::uint32_t offset, bool left, std::uint32_t value);

    Status readBytes(std::uint32_t offset, char* buffer, std::uint32_t length);
    void putBytes(std::uint32_t offset, const char* bytes, std::uint32_t length);
    using Page = std::array<char, kCdxPageSize>;
    void putPage(std::uint32_t offset, const Page& page);

    // Writes pages that this update allocated at the end of the file, and
    // that nothing in the file refers to yet, straight to the file instead
    // of keeping them for the flush: a large tree need not wait in memory.
    // A change that is dropped cuts them off again.
    Status writeNewPages(std::uint32_t offset, const char* bytes, std::size_t pages);

    // Writes bytes over pages the file refers to now (a tag's tree rebuilt in
    // its own pages) straight to the file instead of at the flush. The first
    // such write of an update moves the change counter on at once, so that
    // other processes drop what they hold of those pages. Dropping the change
    // afterwards does not bring the old bytes back: the caller first makes
    // the file read as damaged until the change is complete.
    Status overwrite(std::uint32_t offset, const char* bytes, std::size_t length);

    // Makes sure the file system holds room for the pages allocated in this
    // update and `pages` more at the file's end, before a change writes over
    // pages the file refers to: writing them cannot fail for want of room
    // then. The file's end stays where the pages allocated put it; room
    // reserved beyond is given back at the flush, and all of it when the
    // change is dropped.
    Status reserve(std::uint64_t pages);
    // A page (or two adjacent pages for a tag header) for new data.
    Status allocate(std::uint32_t& offset, int pages = 1);
    void release(std::uint32_t offset);

    // Writes every changed page and the directory header with the counter
    // moved on. Called with the exclusive lock held.
    Status flush();
    void discardChanges();
    bool hasChanges() const { return !dirty_.empty() || headerDirty_ || overwritten_; }

    // Moves on whenever cached pages are dropped or pages change, so that
    // positions kept elsewhere know to find their place again.
    std::uint64_t generation() const { return generation_; }
    // Moves whenever decoded nodes leave the cache: a node pointer kept from
    // an earlier call is good while this and generation() stay.
    std::uint64_t cacheEpoch() const { return cacheEpoch_; }
    // Moves when a tree's shape may have changed other than by splitting or
    // joining pages below its root: cached pages dropped, bytes outside the
    // nodes (a tag header) written, or a tree saying so (a new root, a root
    // become a leaf). A depth worked out under one value holds while it stays.
    std::uint64_t shapeGeneration() const { return shapeGeneration_; }
    void treeReshaped() { ++shapeGeneration_; }
    void dropCache();
    // Drops the decoded nodes only; the file's bytes stay in the pool.
    void forgetDecoded();
    // Between operations: forgets cached pages when there are very many.
    void trimCache();

private:
    // Whether rawPage() may give the page's bytes (then they are read).
    bool mayReadRaw(std::uint32_t offset);
    struct CachedNode {
        CdxNode node;
        int keyLength;
        char pad;
        std::size_t bytes; // what it takes, counted in cachedBytes_
        // A leaf's page as putNode encoded it, kept so that an insert can
        // move its bytes instead of encoding it anew; none for a node decoded
        // from the file, whose page another writer may have encoded otherwise.
        std::unique_ptr<Page> encoded;
        std::uint64_t lastUsed = 0; // the trims before its last use
    };
    Status readVersion();
    // The directory header's first bytes as the file holds them now.
    bool readHead(char (&head)[12]);
    // Whether the directory header's first bytes hold the change counter
    // and free list as last read.
    bool unchanged(const char* head) const;
    bool lockLazily();
    // Whether the file is still the one read, and not shorter: another
    // program may cut or replace it outside the locks, leaving the change
    // counter as it was. Asked before bytes are read from the file.
    bool fileStillAsRead();
    Status cutOrReplaced() const;
    bool takeLock(short type);
    Status lockError() const;
    Status ioError(const char* what) const;
    Status writeDirect(std::uint32_t offset, const char* bytes, std::size_t length);
    using Dirty = std::map<std::uint32_t, Page>;
    Status writePages(Dirty::const_iterator from, Dirty::const_iterator to);
    using Cache = std::unordered_map<std::uint32_t, CachedNode>;
    // Keeps a node leaving the cache (up to a few) for the next page to be
    // decoded into, so that a decode reuses its memory.
    void recycle(Cache::iterator it);
    // Puts a node into the cache, into the memory of a spare one when there is one.
    Cache::iterator cacheNode(std::uint32_t offset, CachedNode&& cached);
    // The page's node, when cached, leaves the cache.
    void forget(std::uint32_t offset);

    std::filesystem::path path_;
    int fd_ = -1;
    bool writable_ = false;
    std::uint64_t fileSize_ = 0;
    FileStamp stamp_;        // the file as last read, grown by what flush() wrote
    bool stampSeen_ = false; // the file compared with stamp_ under the lock held now
    std::uint32_t version_ = 0;
    std::uint32_t freeHead_ = 0;
    bool headerDirty_ = false;
    bool changedByOthers_ = false;
    int lockDepth_ = 0;
    bool lockExclusive_ = false;
    std::uint64_t generation_ = 1;
    std::uint64_t cacheEpoch_ = 0;
    std::uint64_t trims_ = 0;
    std::uint64_t shapeGeneration_ = 1;
    Cache cache_;
    std::size_t cachedBytes_ = 0; // what the decoded nodes in cache_ take
    std::vector<Cache::node_type> spare_;
    Dirty dirty_;
    std::optional<std::uint64_t> sizeBeforeNewPages_; // the file's size before this update's pages past it
    bool reserved_ = false;                           // reserve() may have grown the file past fileSize_
    bool overwritten_ = false;                        // overwrite() moved the counter in this update
    BlockCache raw_; // the file's bytes while the change counter stays, with our writes
    bool exclusive_ = false;
    FastRead fast_; // a shared lock counted but not taken while it reads lazily
    FileHead head_; // the change counter without a system call where the file system allows
};

} // namespace tessarin::xbase
