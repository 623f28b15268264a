#include "xbase/ntx_page_store.h"

#include "xbase/decoded_trim.h"

#include <algorithm>
#include <cerrno>

namespace tessarin::xbase {

namespace {

// What decoded pages may take, in shared and exclusive use alike; beyond
// that the cache starts afresh. The file's bytes stay in the block pool, so
// a page decoded again costs no read.
constexpr std::size_t kDecodedLimitBytes = std::size_t(2) << 20;

} // namespace

Status NtxPageStore::load() {
    dropDecoded();
    dirtyPages_.clear();
    raw_.clear();
    upper_.clear();
    freed_.clear();
    anyDirty_ = false;
    headerDirty_ = false;
    // Until the file reads as sound: a file that does not stays damaged,
    // read anew at every use, and is never taken as loaded.
    damaged_ = true;
    ++generation_;
    stamp_ = stampOf(handle_->fd());
    fileSize_ = stamp_.size;
    std::array<unsigned char, kNtxPageSize> raw{};
    if (fileSize_ < kNtxPageSize || !handle_->readAt(0, raw.data(), raw.size()))
        return Status::failure("Die Indexdatei " + path_ + " ist zu kurz für eine NTX-Datei.");
    NtxHeader header;
    if (Status s = NtxHeader::parse(raw, fileSize_, header); !s)
        return Status::failure("Die Indexdatei " + path_ + " ist beschädigt: " + s.message() + ".");
    header_ = std::move(header);
    damaged_ = false;
    return Status::success();
}

bool NtxPageStore::unchangedByOthers() const {
    // A writer moves the version counter with every change it writes, and
    // the root or the free list with most: while the three stay, so do the
    // file and its size, which then need no look of their own.
    // Nothing was loaded yet where the header has no item size (a file
    // marked for its rebuild has version, root and free list all zero).
    unsigned char raw[12];
    return header_.itemSize != 0 && handle_->readHead(raw, sizeof raw) &&
           ntxGet16(raw + 2) == header_.version && ntxGet32(raw + 4) == header_.root &&
           ntxGet32(raw + 8) == header_.freePage;
}

bool NtxPageStore::fileStillAsLoaded() {
    // Held exclusively, the file is this process's alone; under the lock the
    // look once serves every page read until the lock goes.
    if (exclusive_ || stampSeen_)
        return true;
    stampSeen_ = fileChangeSince(path_, stamp_) != FileChange::ShrunkOrReplaced;
    return stampSeen_;
}

Status NtxPageStore::cutOrReplacedStatus() const {
    return Status::failure("Die Indexdatei " + path_ +
                           " wurde von einem anderen Programm gekürzt oder ersetzt und muss neu aufgebaut "
                           "werden.");
}

Status NtxPageStore::refreshIfChanged() {
    if (!damaged_ && unchangedByOthers())
        return Status::success();
    return load();
}

std::size_t NtxPageStore::decodedPageBytes() const {
    // A full page: every item, its key out of line when longer than a
    // string holds in place, and the cache's own node.
    const std::size_t keyBytes = header_.keySize > 15 ? std::size_t(header_.keySize) + 1 + 16 : 0;
    return 96 + (std::size_t(header_.maxItems) + 1) * (sizeof(NtxItem) + keyBytes);
}

void NtxPageStore::trimCache() {
    if (anyDirty_ || cache_.size() * decodedPageBytes() < kDecodedLimitBytes)
        return;
    ++cacheEpoch_;
    // The interior pages above the leaves serve every move and stay, those
    // nearest the root first when they alone fill the bound; the pages that
    // go leave their memory for the next ones decoded.
    const std::size_t keep = (kDecodedLimitBytes - kDecodedLimitBytes / 8) / decodedPageBytes();
    trimDecodedPages(
        cache_, [](const Cached& c) { return c.page.isLeaf(); }, [](const Cached& c) { return c.lastUsed; },
        [this](Cache::iterator it) { recycle(it); }, [&] { return cache_.size() > keep; });
    ++trims_;
}

NtxPageStore::Cache::iterator NtxPageStore::cacheSlot(std::uint32_t offset) {
    if (spare_.empty())
        return cache_.try_emplace(offset).first;
    Cache::node_type slot = std::move(spare_.back());
    spare_.pop_back();
    slot.key() = offset;
    slot.mapped().dirty = false;
    return cache_.insert(std::move(slot)).position;
}

void NtxPageStore::recycle(Cache::iterator it) {
    freed_.erase(it->first);
    if (spare_.size() * decodedPageBytes() < kDecodedLimitBytes / 8)
        spare_.push_back(cache_.extract(it));
    else
        cache_.erase(it);
}

void NtxPageStore::dropDecoded() {
    while (!cache_.empty())
        recycle(cache_.begin());
    ++cacheEpoch_;
}

Status NtxPageStore::checkFreeList(NtxPageSet& treePages) {
    std::uint32_t offset = header_.freePage;
    for (std::uint64_t n = 0; offset != 0; ++n) {
        if (n > fileSize_ / kNtxPageSize || !treePages.insert(offset))
            return Status::failure("Die Indexdatei " + path_ + " ist beschädigt: Liste freier Seiten.");
        offset = nextFreePage(offset);
        if (damaged_)
            return damagedStatus();
    }
    return Status::success();
}

Status NtxPageStore::damagedStatus() const {
    return Status::failure("Die Indexdatei " + path_ + " ist beschädigt.");
}

bool NtxPageStore::mayRead(std::uint32_t offset) {
    const bool held = raw_.holds(offset, kNtxPageSize);
    if (fast_.lazy() && updateDepth_ == 0 && !held && !lockLazily())
        return false;
    if (fast_.stale())
        return false; // nothing is mixed into a cache that no longer matches the file
    if ((!held && !fileStillAsLoaded()) || offset < kNtxPageSize || offset % kNtxPageSize != 0 ||
        offset + std::uint64_t(kNtxPageSize) > fileSize_) {
        damaged_ = true;
        return false;
    }
    return true;
}

const NtxPage* NtxPageStore::page(std::uint32_t offset) {
    if (auto it = cache_.find(offset); it != cache_.end()) {
        it->second.lastUsed = trims_;
        return &it->second.page;
    }
    unsigned char raw[kNtxPageSize];
    if (!mayRead(offset))
        return nullptr;
    if (!raw_.read(handle_->fd(), raw, sizeof raw, offset)) {
        damaged_ = true;
        return nullptr;
    }
    const auto it = cacheSlot(offset);
    it->second.lastUsed = trims_;
    if (!NtxPage::decode(raw, header_, fileSize_, it->second.page)) {
        recycle(it);
        damaged_ = true;
        return nullptr;
    }
    if (!it->second.page.isLeaf())
        raw_.keep(offset);
    return &it->second.page;
}

int NtxPageStore::keyCount(std::uint32_t offset) {
    if (auto it = cache_.find(offset); it != cache_.end())
        return int(it->second.page.count());
    // The lock is held and every change of ours is in the cache: the bytes
    // of a page outside it are the file's.
    if (updateDepth_ > 0 && !damaged_ && offset >= kNtxPageSize && offset % kNtxPageSize == 0 &&
        offset + std::uint64_t(kNtxPageSize) <= fileSize_ && (raw_.holds(offset, 2) || fileStillAsLoaded())) {
        if (const char* raw = raw_.view(handle_->fd(), offset, 2)) {
            const std::uint16_t count = ntxGet16(reinterpret_cast<const unsigned char*>(raw));
            if (count <= header_.maxItems)
                return count;
        }
    }
    const NtxPage* p = page(offset); // decoded, so that damage is found as a read finds it
    return p ? int(p->count()) : -1;
}

bool NtxPageStore::mayReadRaw(std::uint32_t offset) {
    return !anyDirty_ && !damaged_ && (readDepth_ > 0 || updateDepth_ > 0 || exclusive_) && mayRead(offset);
}

const unsigned char* NtxPageStore::rawPage(std::uint32_t offset) {
    if (!mayReadRaw(offset))
        return nullptr;
    return reinterpret_cast<const unsigned char*>(raw_.view(handle_->fd(), offset, kNtxPageSize));
}

UpperPageCopies* NtxPageStore::upperPages() {
    if (anyDirty_ || damaged_ || fast_.stale() || (readDepth_ == 0 && updateDepth_ == 0 && !exclusive_))
        return nullptr;
    if (upper_.pool() != raw_.pool())
        upper_.usePool(raw_.pool()); // the room comes from the pool that holds the file's blocks
    return &upper_;
}

const unsigned char* NtxPageStore::rawPageOnce(std::uint32_t offset) {
    if (!raw_.holdsLittleOf(fileSize_))
        return rawPage(offset);
    if (!mayReadRaw(offset))
        return nullptr;
    return reinterpret_cast<const unsigned char*>(raw_.viewAlone(handle_->fd(), offset, kNtxPageSize));
}

NtxPage* NtxPageStore::mutablePage(std::uint32_t offset) {
    if (!page(offset))
        return nullptr;
    Cached& cached = cache_.at(offset);
    if (!cached.dirty)
        dirtyPages_.push_back(offset);
    cached.dirty = true;
    anyDirty_ = true;
    ++generation_;
    return &cached.page;
}

std::uint32_t NtxPageStore::nextFreePage(std::uint32_t offset) {
    if (auto it = cache_.find(offset); it != cache_.end() && freed_.count(offset))
        return it->second.page.rightChild; // freed here: the link is its only child
    // Written elsewhere: only the link in the first item's child field counts;
    // the rest of a free page may hold stale keys.
    unsigned char raw[kNtxPageSize];
    if (!handle_->readAt(offset, raw, sizeof raw)) {
        damaged_ = true;
        return 0;
    }
    const std::uint16_t at = ntxGet16(raw + 2);
    const std::uint32_t next = at + 4u <= kNtxPageSize ? ntxGet32(raw + at) : 1u;
    if (next != 0 &&
        (next % kNtxPageSize != 0 || next + std::uint64_t(kNtxPageSize) > fileSize_ || next == offset)) {
        damaged_ = true;
        return 0;
    }
    return next;
}

std::uint32_t NtxPageStore::allocate() {
    std::uint32_t offset = 0;
    if (header_.freePage != 0) {
        const std::uint32_t next = nextFreePage(header_.freePage);
        // A free page that the tree still uses is damage, not room.
        if (cache_.count(header_.freePage) && !freed_.count(header_.freePage))
            damaged_ = true;
        if (!damaged_) {
            offset = header_.freePage;
            mutableHeader().freePage = next;
        }
    }
    if (offset == 0) {
        offset = std::uint32_t((fileSize_ + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize);
        fileSize_ = offset + std::uint64_t(kNtxPageSize);
    }
    freed_.erase(offset);
    // In the memory of the page it was or of one that left the cache.
    auto it = cache_.find(offset);
    if (it == cache_.end())
        it = cacheSlot(offset);
    Cached& fresh = it->second;
    if (!fresh.dirty)
        dirtyPages_.push_back(offset);
    fresh.dirty = true;
    fresh.lastUsed = trims_;
    fresh.page.items.clear();
    fresh.page.rightChild = 0;
    fresh.page.items.reserve(std::size_t(header_.maxItems) + 1);
    anyDirty_ = true;
    ++generation_;
    return offset;
}

void NtxPageStore::release(std::uint32_t offset) {
    NtxPage* p = mutablePage(offset);
    if (!p)
        return;
    p->items.clear();
    p->rightChild = header_.freePage; // the next free page sits in the first item's child field
    mutableHeader().freePage = offset;
    freed_.insert(offset);
}

Status NtxPageStore::beginUpdate() {
    if (updateDepth_ > 0) {
        ++updateDepth_;
        return Status::success();
    }
    // Updates that follow one another without a read between them (appends)
    // would otherwise keep every page they decoded. A read under way may
    // still use its pages.
    if (readDepth_ == 0)
        trimCache();
    if (exclusive_) {
        if (Status s = damaged_ ? load() : Status::success(); !s)
            return s;
        updateDepth_ = 1;
        return Status::success();
    }
    if (Status s = handle_->acquireExclusive(); !s)
        return Status::failure(path_ + ": " + s.message());
    if (Status s = refreshIfChanged(); !s) {
        handle_->releaseExclusive();
        return s;
    }
    // A writer never writes into a file cut short or replaced under it.
    if (!fileStillAsLoaded()) {
        damaged_ = true;
        handle_->releaseExclusive();
        return cutOrReplacedStatus();
    }
    updateDepth_ = 1;
    updateLocked_ = true;
    return Status::success();
}

Status NtxPageStore::endUpdate() {
    if (updateDepth_ == 0)
        return Status::success();
    if (--updateDepth_ > 0)
        return Status::success();
    Status s = damaged_ ? damagedStatus() : flush();
    if (!s)
        discard();
    if (updateLocked_) {
        updateLocked_ = false;
        stampSeen_ = false;
        handle_->releaseExclusive();
    }
    return s;
}

Status NtxPageStore::beginRead() {
    if (readDepth_ > 0 || updateDepth_ > 0) {
        ++readDepth_;
        return Status::success();
    }
    if (exclusive_) {
        if (Status s = damaged_ ? load() : Status::success(); !s)
            return s;
    } else if (!fast_.beginWithoutLock(!damaged_,
                                       [&] { return handle_->headMapped() && unchangedByOthers(); })) {
        if (Status s = handle_->acquireShared(); !s)
            return Status::failure(path_ + ": " + s.message());
        if (Status s = refreshIfChanged(); !s) {
            handle_->releaseShared();
            return s;
        }
        readLocked_ = true;
    }
    trimCache();
    readDepth_ = 1;
    return Status::success();
}

void NtxPageStore::endRead() {
    if (readDepth_ == 0 || --readDepth_ > 0)
        return;
    fast_.end();
    if (readLocked_) {
        readLocked_ = false;
        stampSeen_ = false;
        handle_->releaseShared();
    }
}

bool NtxPageStore::lockLazily() {
    return fast_.lockLazily(
        [&] {
            readLocked_ = handle_->acquireShared().ok();
            return readLocked_;
        },
        [&] { return unchangedByOthers(); });
}

Status NtxPageStore::reloadStale() {
    fast_.reloading();
    if (!readLocked_ && !exclusive_ && updateDepth_ == 0) {
        if (Status s = handle_->acquireShared(); !s)
            return Status::failure(path_ + ": " + s.message());
        readLocked_ = true;
        fast_.lockTaken();
    }
    return load();
}

Status NtxPageStore::flush() {
    if (!anyDirty_ && !headerDirty_)
        return Status::success();
    upper_.clear();
    // Only the pages changed since the last flush, in file order; pages that
    // lie side by side go out in one write. The pages past the file's end
    // before the change go first: on a full disk that fails before a page
    // the file refers to is written over, and what was written of them is
    // cut off again (a file being made has nothing to keep).
    std::sort(dirtyPages_.begin(), dirtyPages_.end());
    const std::uint64_t sizeBefore = stamp_.size;
    std::rotate(dirtyPages_.begin(), std::lower_bound(dirtyPages_.begin(), dirtyPages_.end(), sizeBefore),
                dirtyPages_.end());
    std::uint32_t runStart = 0;
    auto writeRun = [&] {
        const bool written = run_.empty() || handle_->writeAt(runStart, run_.data(), run_.size());
        const int error = errno;
        if (written)
            raw_.update(run_.data(), run_.size(), runStart);
        else if (runStart >= sizeBefore && sizeBefore > 0)
            (void)handle_->truncate(sizeBefore);
        run_.clear();
        errno = error;
        return written;
    };
    for (std::uint32_t offset : dirtyPages_) {
        auto it = cache_.find(offset);
        if (it == cache_.end() || !it->second.dirty)
            continue;
        if (!run_.empty() && offset != runStart + run_.size() && !writeRun())
            return writeError();
        if (run_.empty())
            runStart = offset;
        run_.resize(run_.size() + kNtxPageSize);
        it->second.page.encode(header_, run_.data() + run_.size() - kNtxPageSize);
        it->second.dirty = false;
    }
    if (!writeRun())
        return writeError();
    dirtyPages_.clear();
    ++header_.version;
    const auto head = header_.serialize();
    // A file being made has no header yet to write over.
    const bool written = fileSize_ >= head.size() ? handle_->writeHead(head.data(), head.size())
                                                  : handle_->writeAt(0, head.data(), head.size());
    if (!written)
        return writeError();
    raw_.update(head.data(), head.size(), 0);
    anyDirty_ = false;
    headerDirty_ = false;
    // fileSize_ already counts every page allocated at the end: all written now.
    stamp_.size = std::max(stamp_.size, fileSize_);
    return Status::success();
}

Status NtxPageStore::writeError() const {
    return Status::failure("Die Indexdatei " + path_ +
                           " kann nicht geschrieben werden: " + systemErrorText(errno) + ".");
}

void NtxPageStore::discard() {
    if (!load())
        damaged_ = true;
}

} // namespace tessarin::xbase
