#include "xbase/cdx_pager.h"

#include "core/open_file_table.h"
#include "xbase/cdx_bytes.h"
#include "xbase/decoded_trim.h"
#include "xbase/large_array.h"
#include "xbase/lock_table.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessarin::xbase {

using namespace cdx;

namespace {
// The byte that FoxPro-compatible programs lock to change a CDX file.
constexpr off_t kIndexLockOffset = 0x7FFFFFFE;
// What decoded nodes may take, in shared and exclusive use alike. The file's
// bytes stay in the block pool, so a node decoded again costs no read.
constexpr std::size_t kDecodedLimitBytes = std::size_t(2) << 20;
// Nodes kept for decoding into; bounds the memory they hold (under a MB).
constexpr std::size_t kSpareLimit = 256;

// What a decoded node takes: its entries, their keys out of line when longer
// than a string holds in place, the cache's own node, and the page kept with it.
std::size_t decodedBytes(const CdxNode& node, int keyLength, bool withPage = false) {
    const std::size_t keyBytes = keyLength > 15 ? std::size_t(keyLength) + 1 + 16 : 0;
    return 96 + node.entries.capacity() * sizeof(CdxNodeEntry) + node.entries.size() * keyBytes +
           (withPage ? kCdxPageSize : 0);
}
} // namespace

CdxPager::~CdxPager() {
    if (fd_ < 0)
        return;
    if (lockDepth_ > 0) {
        lockDepth_ = 1;
        unlock();
    }
    head_.detach();
    OpenFileTable::close(fd_);
}

Status CdxPager::ioError(const char* what) const {
    return Status::failure(std::string("Die Indexdatei ") + path_.string() + " " + what + ": " +
                           systemErrorText(errno) + ".");
}

Status CdxPager::open(const std::filesystem::path& path, bool create) {
    path_ = path;
    if (create) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && OpenFileTable::isInUse(path))
            return Status::failure("Die Indexdatei " + path.string() +
                                   " wird verwendet und kann nicht neu angelegt werden.");
        const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made < 0)
            return ioError("kann nicht angelegt werden");
        ::close(made);
    }
    // Through the process-wide table of open files, so that the file counts
    // as in use while it is open here.
    std::string error;
    fd_ = OpenFileTable::open(path, OpenFileTable::Access::ReadWrite, OpenFileTable::Share::Shared, error);
    writable_ = fd_ >= 0;
    if (fd_ < 0 && !create && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd_ = OpenFileTable::open(path, OpenFileTable::Access::ReadOnly, OpenFileTable::Share::Shared, error);
    if (fd_ < 0)
        return Status::failure("Die Indexdatei " + path.string() + " kann nicht geöffnet werden: " + error);
    stamp_ = stampOf(fd_);
    if (stamp_.inode == 0)
        return ioError("kann nicht gelesen werden");
    fileSize_ = stamp_.size;
    if (create)
        return Status::success();
    head_.attach(fd_, writable_);
    // What is read here is read without the lock: the first read looks
    // again under it.
    fast_.lookNext();
    return readVersion();
}

Status CdxPager::readVersion() {
    char head[12] = {};
    if (!readHead(head)) {
        if (fileSize_ == 0 && ::pread(fd_, head, sizeof head, 0) == 0)
            return Status::success(); // a file being created
        return Status::failure("Die Indexdatei " + path_.string() + " ist zu kurz.");
    }
    // A writer moves the change counter with every change it writes: while
    // it and the free list stay, so do the file and its size.
    if (unchanged(head))
        return Status::success();
    const FileStamp now = stampOf(fd_);
    if (now.inode == 0)
        return ioError("kann nicht gelesen werden");
    dropCache();
    changedByOthers_ = true;
    version_ = be32(head + 8);
    freeHead_ = le32(head + 4);
    stamp_ = now;
    fileSize_ = stamp_.size;
    return Status::success();
}

bool CdxPager::fileStillAsRead() {
    // Held exclusively, the file is this process's alone; under the lock the
    // look once serves every read until the lock goes.
    if (exclusive_ || stampSeen_)
        return true;
    stampSeen_ = fileChangeSince(path_, stamp_) != FileChange::ShrunkOrReplaced;
    if (!stampSeen_)
        version_ = ~version_; // the next lock reads the file anew, as it is now
    return stampSeen_;
}

Status CdxPager::cutOrReplaced() const {
    return Status::failure("Die Indexdatei " + path_.string() +
                           " wurde von einem anderen Programm gekürzt oder ersetzt und muss neu aufgebaut "
                           "werden.");
}

bool CdxPager::readHead(char (&head)[12]) {
    return head_.read(head, sizeof head) || ::pread(fd_, head, sizeof head, 0) == ssize_t(sizeof head);
}

bool CdxPager::unchanged(const char* head) const {
    return be32(head + 8) == version_ && le32(head + 4) == freeHead_;
}

bool CdxPager::changedByOthers() {
    bool changed = changedByOthers_;
    changedByOthers_ = false;
    return changed;
}

bool CdxPager::takeLock(short type) {
    // Open-file-description locks: they also keep two opens of the file in
    // this process apart, and closing another descriptor does not drop them.
    // Waiting is bounded, so that two opens in one thread cannot hang.
    bool failedHard = false;
    const bool taken = LockTable::retryUntilLimit([&] {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = kIndexLockOffset;
        fl.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
            return true;
        failedHard = errno != EAGAIN && errno != EACCES && errno != EINTR;
        return failedHard;
    });
    return taken && !failedHard;
}

Status CdxPager::lockError() const {
    return Status::failure("Die Indexdatei " + path_.string() + " ist von einem anderen Programm gesperrt.");
}

Status CdxPager::lockShared() {
    if (lockDepth_++ > 0 || exclusive_)
        return Status::success();
    lockExclusive_ = false;
    if (fast_.beginWithoutLock(true, [&] {
            char head[12] = {};
            return head_.mapped() && head_.read(head, sizeof head) && unchanged(head);
        }))
        return Status::success();
    if (!takeLock(F_RDLCK)) {
        --lockDepth_;
        return lockError();
    }
    lockExclusive_ = false;
    Status s = readVersion();
    if (!s)
        unlock();
    return s;
}

Status CdxPager::lockExclusive() {
    if (!writable_)
        return Status::failure("Die Indexdatei " + path_.string() + " ist schreibgeschützt.");
    if ((lockDepth_ > 0 && lockExclusive_) || exclusive_) {
        ++lockDepth_;
        return Status::success();
    }
    if (!takeLock(F_WRLCK))
        return lockError();
    ++lockDepth_;
    lockExclusive_ = true;
    fast_.lockTaken();
    Status s = readVersion();
    // A writer never writes into a file cut short or replaced under it.
    stampSeen_ = false;
    if (s && !fileStillAsRead())
        s = cutOrReplaced();
    if (!s)
        unlock();
    return s;
}

void CdxPager::unlock() {
    if (lockDepth_ == 0 || --lockDepth_ > 0 || exclusive_)
        return;
    if (fast_.end())
        return; // no lock was taken
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kIndexLockOffset;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    lockExclusive_ = false;
    stampSeen_ = false;
}

bool CdxPager::lockLazily() {
    return fast_.lockLazily([&] { return takeLock(F_RDLCK); },
                            [&] {
                                char head[12] = {};
                                return readHead(head) && unchanged(head);
                            });
}

Status CdxPager::reloadStale() {
    fast_.reloading();
    if (fast_.lazy()) {
        if (!takeLock(F_RDLCK))
            return lockError();
        fast_.lockTaken();
    }
    return readVersion();
}

CdxPager::Cache::iterator CdxPager::cacheNode(std::uint32_t offset, CachedNode&& cached) {
    cached.bytes = decodedBytes(cached.node, cached.keyLength, cached.encoded != nullptr);
    cached.lastUsed = trims_;
    cachedBytes_ += cached.bytes;
    if (spare_.empty())
        return cache_.emplace(offset, std::move(cached)).first;
    Cache::node_type slot = std::move(spare_.back());
    spare_.pop_back();
    slot.key() = offset;
    slot.mapped() = std::move(cached);
    return cache_.insert(std::move(slot)).position;
}

void CdxPager::forget(std::uint32_t offset) {
    if (auto it = cache_.find(offset); it != cache_.end())
        recycle(it);
    ++cacheEpoch_;
}

void CdxPager::recycle(Cache::iterator it) {
    cachedBytes_ -= it->second.bytes;
    if (spare_.size() < kSpareLimit)
        spare_.push_back(cache_.extract(it));
    else
        cache_.erase(it);
}

void CdxPager::forgetDecoded() {
    while (!cache_.empty() && spare_.size() < kSpareLimit)
        recycle(cache_.begin());
    cache_.clear();
    cachedBytes_ = 0;
    ++cacheEpoch_;
}

void CdxPager::dropCache() {
    forgetDecoded();
    raw_.clear();
    ++generation_;
    ++shapeGeneration_;
}

void CdxPager::trimCache() {
    if (cachedBytes_ <= kDecodedLimitBytes || !dirty_.empty())
        return;
    ++cacheEpoch_;
    // Some of the leaves go, an eighth of the bytes each time: the interior
    // pages above them serve every search, and the nodes that go leave their
    // memory for the next ones read. When the interior pages alone take more
    // (a large tag has thousands), those used longest ago go too, so that
    // the upper tree stays; the file's bytes stay in the pool either way.
    const std::size_t target = kDecodedLimitBytes - kDecodedLimitBytes / 8;
    trimDecodedPages(
        cache_, [](const CachedNode& c) { return c.node.isLeaf(); },
        [](const CachedNode& c) { return c.lastUsed; }, [this](Cache::iterator it) { recycle(it); },
        [&] { return cachedBytes_ > target; });
    ++trims_;
}

const CdxNode* CdxPager::node(std::uint32_t offset, const CdxKeyFormat& format, Status& status) {
    auto it = cache_.find(offset);
    if (it != cache_.end() && it->second.keyLength == format.keyLength && it->second.pad == format.pad) {
        it->second.lastUsed = trims_;
        return &it->second.node;
    }
    if (offset % kCdxPageSize != 0 || offset < kCdxPageSize ||
        std::uint64_t(offset) + kCdxPageSize > fileSize_) {
        status = Status::failure("Die Indexdatei " + path_.string() +
                                 " ist beschädigt (ungültiger Seitenverweis).");
        return nullptr;
    }
    Page page;
    status = readBytes(offset, page.data(), kCdxPageSize);
    if (!status)
        return nullptr;
    if (it = cache_.find(offset); it != cache_.end()) {
        recycle(it); // the node read for another key format is gone
        ++cacheEpoch_;
    }
    // Into a node that left the cache when there is one.
    Cache::node_type slot;
    if (!spare_.empty()) {
        slot = std::move(spare_.back());
        spare_.pop_back();
    }
    CachedNode fresh{};
    CachedNode& cached = slot ? slot.mapped() : fresh;
    cached.keyLength = format.keyLength;
    cached.pad = format.pad;
    cached.encoded.reset();
    // Room for the entries inserts add, taken at once: growing a page's
    // entries later moves them all.
    const std::size_t count = std::min(le16(page.data() + 2), kCdxPageSize);
    cached.node.entries.reserve(count + count / 4 + 2);
    if (Status decoded = decodeCdxNode(page.data(), format, fileSize_, cached.node); !decoded) {
        if (slot)
            spare_.push_back(std::move(slot));
        status = Status::failure("Die Indexdatei " + path_.string() + " ist beschädigt (" +
                                 decoded.message() + ").");
        return nullptr;
    }
    if (!cached.node.isLeaf())
        raw_.keep(offset);
    cached.bytes = decodedBytes(cached.node, cached.keyLength);
    cached.lastUsed = trims_;
    cachedBytes_ += cached.bytes;
    if (!slot)
        return &cache_.emplace(offset, std::move(fresh)).first->second.node;
    slot.key() = offset;
    return &cache_.insert(std::move(slot)).position->second.node;
}

bool CdxPager::mayReadRaw(std::uint32_t offset) {
    if (!dirty_.empty() || offset % kCdxPageSize != 0 || offset < kCdxPageSize ||
        std::uint64_t(offset) + kCdxPageSize > fileSize_ || (lockDepth_ == 0 && !exclusive_))
        return false;
    // As readBytes: from the pool, or from the file under the lock as read.
    return (raw_.holds(offset, kCdxPageSize) || ((!fast_.lazy() || lockLazily()) && fileStillAsRead())) &&
           !fast_.stale();
}

const char* CdxPager::rawPage(std::uint32_t offset) {
    return mayReadRaw(offset) ? raw_.view(fd_, offset, kCdxPageSize) : nullptr;
}

const char* CdxPager::rawLeaf(std::uint32_t offset) {
    if (!raw_.holdsLittleOf(fileSize_))
        return rawPage(offset);
    return mayReadRaw(offset) ? raw_.viewAlone(fd_, offset, kCdxPageSize) : nullptr;
}

Status CdxPager::takeNode(std::uint32_t offset, const CdxKeyFormat& format, CdxNode& into) {
    Status status = Status::success();
    if (!node(offset, format, status))
        return status;
    auto it = cache_.find(offset);
    into = std::move(it->second.node);
    recycle(it);
    ++cacheEpoch_;
    return status;
}

bool CdxPager::putNode(std::uint32_t offset, const CdxNode& node, const CdxKeyFormat& format) {
    CdxNode copy = node;
    return putNode(offset, std::move(copy), format) != nullptr;
}

const CdxNode* CdxPager::putNode(std::uint32_t offset, CdxNode&& node, const CdxKeyFormat& format) {
    Page page;
    if (!encodeCdxNode(node, format, page.data()))
        return nullptr;
    dirty_[offset] = page;
    ++generation_;
    // Only leaves take inserts (interior pages change an entry or split).
    std::unique_ptr<Page> kept = node.isLeaf() ? std::make_unique<Page>(page) : nullptr;
    CachedNode cached{std::move(node), format.keyLength, format.pad, 0, std::move(kept)};
    if (auto it = cache_.find(offset); it != cache_.end()) {
        cachedBytes_ -= it->second.bytes;
        cached.bytes = decodedBytes(cached.node, cached.keyLength, cached.encoded != nullptr);
        cachedBytes_ += cached.bytes;
        it->second = std::move(cached);
        return &it->second.node;
    }
    return &cacheNode(offset, std::move(cached))->second.node;
}

const CdxNode* CdxPager::insertIntoLeaf(std::uint32_t offset, const CdxKeyFormat& format, int index,
                                        std::string_view key, std::uint32_t recno) {
    const auto it = cache_.find(offset);
    if (it == cache_.end() || !it->second.encoded || it->second.keyLength != format.keyLength ||
        it->second.pad != format.pad)
        return nullptr;
    CachedNode& cached = it->second;
    if (!insertIntoLeafPage(cached.encoded->data(), cached.node, index, key, recno, format))
        return nullptr;
    dirty_[offset] = *cached.encoded;
    cached.node.entries.insert(cached.node.entries.begin() + index, CdxNodeEntry{std::string(key), recno, 0});
    cachedBytes_ -= cached.bytes;
    cached.bytes = decodedBytes(cached.node, cached.keyLength, true);
    cachedBytes_ += cached.bytes;
    ++generation_;
    return &cached.node;
}

Status CdxPager::setLink(std::uint32_t offset, bool left, std::uint32_t value) {
    Status s = Status::success();
    if (offset % kCdxPageSize != 0 || offset < kCdxPageSize ||
        std::uint64_t(offset) + kCdxPageSize > fileSize_)
        return Status::failure("Die Indexdatei " + path_.string() +
                               " ist beschädigt (ungültiger Seitenverweis).");
    auto page = dirty_.find(offset);
    Page bytes;
    if (page == dirty_.end() && !(s = readBytes(offset, bytes.data(), kCdxPageSize)))
        return s;
    const char* now = page == dirty_.end() ? bytes.data() : page->second.data();
    // A neighbour is a leaf or an interior node, never the root.
    if ((le16(now) & ~std::uint32_t(CdxNode::Leaf)) != 0)
        return Status::failure("Die Indexdatei " + path_.string() + " ist beschädigt (Nachbarseite).");
    if (page == dirty_.end())
        page = dirty_.emplace(offset, bytes).first;
    putLe32(page->second.data() + (left ? 4 : 8), value);
    if (auto it = cache_.find(offset); it != cache_.end()) {
        (left ? it->second.node.left : it->second.node.right) = value;
        if (it->second.encoded)
            putLe32(it->second.encoded->data() + (left ? 4 : 8), value);
    }
    ++generation_;
    return Status::success();
}

Status CdxPager::readBytes(std::uint32_t offset, char* buffer, std::uint32_t length) {
    while (length > 0) {
        std::uint32_t pageStart = offset - offset % kCdxPageSize;
        std::uint32_t within = offset - pageStart;
        std::uint32_t chunk = std::min(length, kCdxPageSize - within);
        auto it = dirty_.find(pageStart);
        if (it != dirty_.end()) {
            std::memcpy(buffer, it->second.data() + within, chunk);
        } else if ((fast_.lazy() && !raw_.holds(offset, chunk) && !lockLazily()) || fast_.stale()) {
            // Nothing is mixed into a cache that no longer matches the file.
            return Status::failure("Die Indexdatei " + path_.string() + " wurde inzwischen geändert.");
        } else if (!raw_.holds(offset, chunk) && !fileStillAsRead()) {
            return cutOrReplaced();
        } else if (!raw_.read(fd_, buffer, chunk, offset)) {
            if (std::uint64_t(offset) + chunk > fileSize_)
                return Status::failure("Die Indexdatei " + path_.string() + " ist zu kurz.");
            return ioError("kann nicht gelesen werden");
        }
        buffer += chunk;
        offset += chunk;
        length -= chunk;
    }
    return Status::success();
}

void CdxPager::putBytes(std::uint32_t offset, const char* bytes, std::uint32_t length) {
    while (length > 0) {
        std::uint32_t pageStart = offset - offset % kCdxPageSize;
        std::uint32_t within = offset - pageStart;
        std::uint32_t chunk = std::min(length, kCdxPageSize - within);
        auto it = dirty_.find(pageStart);
        if (it == dirty_.end()) {
            Page page{};
            if (chunk < kCdxPageSize && pageStart < fileSize_) {
                ssize_t got = ::pread(fd_, page.data(), kCdxPageSize, off_t(pageStart));
                (void)got; // a short read leaves zeros, as the file would
            }
            it = dirty_.emplace(pageStart, page).first;
        }
        std::memcpy(it->second.data() + within, bytes, chunk);
        forget(pageStart);
        bytes += chunk;
        offset += chunk;
        length -= chunk;
    }
    ++generation_;
    ++shapeGeneration_;
}

Status CdxPager::reserve(std::uint64_t pages) {
    const std::uint64_t committed = committedSize();
    const std::uint64_t end =
        (fileSize_ + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize + pages * kCdxPageSize;
    if (end > 0xFFFFFE00u)
        return Status::failure("Die Indexdatei " + path_.string() + " würde zu groß.");
    // Every byte the change writes lies before the end: the limit on the
    // size of the process's files refuses a write past it also inside the
    // file as it is, so it is asked for the whole file.
    int error = sizeLimitErrorFor(std::max(end, committed));
    if (error == 0 && end > committed)
        error = reserveRoom(fd_, committed, end - committed);
    if (error != 0)
        return Status::failure("Die Indexdatei " + path_.string() +
                               " kann nicht aufgebaut werden: " + systemErrorText(error) + ".");
    if (end > committed) {
        sizeBeforeNewPages_ = committed;
        reserved_ = true;
    }
    return Status::success();
}

Status CdxPager::allocate(std::uint32_t& offset, int pages) {
    if (pages == 1 && freeHead_ != 0 && freeHead_ != kCdxNoPage) {
        std::uint32_t head = freeHead_;
        bool valid = head % kCdxPageSize == 0 && head >= kCdxPageSize && head + kCdxPageSize <= fileSize_;
        if (valid) {
            char next[4];
            Status s = readBytes(head, next, 4);
            if (!s)
                return s;
            freeHead_ = le32(next);
            headerDirty_ = true;
            offset = head;
            forget(offset);
            return Status::success();
        }
        // A broken free list is dropped; its pages stay unused.
        freeHead_ = 0;
        headerDirty_ = true;
    }
    if (fileSize_ + std::uint64_t(pages) * kCdxPageSize > 0xFFFFFE00u)
        return Status::failure("Die Indexdatei " + path_.string() + " ist zu groß.");
    // The flush writes the pages past this end first, and a change dropped
    // cuts them off again.
    if (!sizeBeforeNewPages_)
        sizeBeforeNewPages_ = fileSize_;
    fileSize_ = (fileSize_ + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
    offset = std::uint32_t(fileSize_);
    fileSize_ += std::uint64_t(pages) * kCdxPageSize;
    for (int i = 0; i < pages; ++i)
        dirty_[offset + i * kCdxPageSize] = Page{};
    return Status::success();
}

void CdxPager::release(std::uint32_t offset) {
    Page page{};
    putLe32(page.data(), freeHead_);
    dirty_[offset] = page;
    forget(offset);
    freeHead_ = offset;
    headerDirty_ = true;
    ++generation_;
}

Status CdxPager::writeNewPages(std::uint32_t offset, const char* bytes, std::size_t pages) {
    if (!sizeBeforeNewPages_)
        sizeBeforeNewPages_ = sizeOfFile(fd_);
    for (std::size_t i = 0; i < pages; ++i) {
        dirty_.erase(std::uint32_t(offset + i * kCdxPageSize));
        forget(std::uint32_t(offset + i * kCdxPageSize));
    }
    ++generation_;
    ++shapeGeneration_;
    return writeDirect(offset, bytes, pages * kCdxPageSize);
}

std::uint64_t CdxPager::committedSize() const {
    return sizeBeforeNewPages_ ? *sizeBeforeNewPages_ : sizeOfFile(fd_);
}

Status CdxPager::overwrite(std::uint32_t offset, const char* bytes, std::size_t length) {
    if (!overwritten_) {
        char counter[4];
        putBe32(counter, version_ + 1);
        if (Status s = writeDirect(8, counter, sizeof counter); !s)
            return s;
        ++version_;
        overwritten_ = true;
    }
    // A page changed earlier in this update keeps the new bytes too, so
    // that the flush writes what the file now holds.
    const std::uint32_t end = std::uint32_t(offset + length);
    for (std::uint32_t page = offset / kCdxPageSize * kCdxPageSize; page < end; page += kCdxPageSize) {
        if (auto it = dirty_.find(page); it != dirty_.end()) {
            const std::uint32_t from = std::max(page, offset);
            const std::uint32_t to = std::min<std::uint32_t>(page + kCdxPageSize, end);
            std::memcpy(it->second.data() + (from - page), bytes + (from - offset), to - from);
        }
        forget(page);
    }
    ++generation_;
    ++shapeGeneration_;
    return writeDirect(offset, bytes, length);
}

void CdxPager::putPage(std::uint32_t offset, const Page& page) {
    dirty_[offset] = page;
    forget(offset);
    ++generation_;
    ++shapeGeneration_;
}

Status CdxPager::writeDirect(std::uint32_t offset, const char* bytes, std::size_t length) {
    countWrite();
    raw_.update(bytes, length, offset);
    while (length > 0) {
        ssize_t put = ::pwrite(fd_, bytes, length, off_t(offset));
        if (put <= 0)
            return ioError("kann nicht geschrieben werden");
        bytes += put;
        offset += std::uint32_t(put);
        length -= std::size_t(put);
    }
    return Status::success();
}

Status CdxPager::writePages(Dirty::const_iterator from, Dirty::const_iterator to) {
    // Neighbouring pages go out in one write, gathered in a buffer of
    // bounded size (a tag built anew changes thousands of pages).
    constexpr std::size_t kRunBytes = std::size_t(1) << 20;
    LargeArray<char> run;
    std::uint32_t runStart = 0;
    for (auto it = from; it != to; ++it) {
        // A page with no neighbour to go with it (a single insert's leaf)
        // is written from where it lies.
        const auto next = std::next(it);
        if (run.empty() && (next == to || next->first != it->first + kCdxPageSize)) {
            Status s = writeDirect(it->first, it->second.data(), kCdxPageSize);
            if (!s)
                return s;
            continue;
        }
        if (!run.empty() && (it->first != runStart + run.size() || run.size() >= kRunBytes)) {
            Status s = writeDirect(runStart, run.data(), run.size());
            if (!s)
                return s;
            run.clear();
        }
        if (run.empty()) {
            run.reserve(std::min(kRunBytes, dirty_.size() * kCdxPageSize));
            runStart = it->first;
        }
        const std::size_t at = run.size();
        run.resize(at + kCdxPageSize);
        std::memcpy(run.data() + at, it->second.data(), kCdxPageSize);
    }
    if (!run.empty())
        return writeDirect(runStart, run.data(), run.size());
    return Status::success();
}

Status CdxPager::flush() {
    // The pages beyond the file's old end (a split's new page, pages written
    // ahead) go first: on a full disk that fails before a page the file
    // refers to is overwritten, and the change is dropped whole.
    const auto firstNew = sizeBeforeNewPages_
                              ? dirty_.lower_bound(std::uint32_t(std::min<std::uint64_t>(
                                    *sizeBeforeNewPages_, std::numeric_limits<std::uint32_t>::max())))
                              : dirty_.end();
    Status written = writePages(firstNew, dirty_.end());
    if (written)
        written = writePages(dirty_.begin(), firstNew);
    if (!written)
        return written;
    // Room reserved and not taken: cutting it off again cannot fail for want
    // of room; where it fails, the pages past the end stay unused.
    if (reserved_)
        (void)::ftruncate(fd_, off_t(fileSize_));
    reserved_ = false;
    dirty_.clear();
    sizeBeforeNewPages_.reset();
    overwritten_ = false;
    ++version_;
    char head[8];
    putLe32(head, freeHead_);
    putBe32(head + 4, version_);
    // The counter goes through the mapped first page where there is one: a
    // store instead of a system call.
    Status s = Status::success();
    if (fileSize_ >= 4 + sizeof head && head_.write(4, head, sizeof head))
        raw_.update(head, sizeof head, 4);
    else
        s = writeDirect(4, head, sizeof head);
    headerDirty_ = false;
    // fileSize_ already counts every page allocated at the end: all written now.
    stamp_.size = std::max(stamp_.size, fileSize_);
    return s;
}

void CdxPager::discardChanges() {
    // Pages written ahead of the flush are cut off again; where that fails
    // they stay unused, as nothing in the file refers to them.
    if (sizeBeforeNewPages_ && fd_ >= 0 && ::ftruncate(fd_, off_t(*sizeBeforeNewPages_)) != 0)
        sizeBeforeNewPages_.reset();
    sizeBeforeNewPages_.reset();
    reserved_ = false;
    overwritten_ = false;
    dirty_.clear();
    headerDirty_ = false;
    dropCache();
    // Reload the counter, the free list and the size from the file.
    version_ = ~version_;
    // A failed read leaves the counter inverted: the next reader reloads anyway.
    if (fd_ >= 0)
        (void)readVersion();
    changedByOthers_ = true;
}

} // namespace tessarin::xbase
