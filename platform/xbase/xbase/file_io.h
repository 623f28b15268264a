#pragma once
// Whole reads and writes at an offset, and the size of an open file: the
// few POSIX calls every engine file goes through.
#include "core/system_error_text.h"
#include "xbase/tessarin_xbase_export.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessarin::xbase {

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
TESSARIN_XBASE_EXPORT bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset);

// The writes of the engine's files in this process: every write of a table,
// memo, index or sort file (through writeAt, an index file's own writes and
// stores to a mapped first page), each counted just before it is made, by
// countWrite().
TESSARIN_XBASE_EXPORT std::uint64_t writesMade();
// For tests of what a process killed in the middle of a change leaves: once
// `writes` more writes have been made, the process is killed (SIGKILL) just
// before the next one, as if it had been killed from outside there. Nothing
// is cleaned up or flushed: the files are left as the kill leaves them.
TESSARIN_XBASE_EXPORT void killBeforeWrite(std::uint64_t writes);
// The same with `action` run there, once, in place of the kill (another
// program's change at that moment); the write then goes on.
TESSARIN_XBASE_EXPORT void runBeforeWrite(std::uint64_t writes, std::function<void()> action);
void countWrite();
std::uint64_t sizeOfFile(int fd);
// Makes sure the file system holds room for the bytes from offset to
// offset + length, growing the file to their end where it is shorter, so
// that writing them later cannot fail for want of room, nor for the
// process's limit on the size of its files. 0, or the system's error number;
// the file then keeps the size it had.
int reserveRoom(int fd, std::uint64_t offset, std::uint64_t length);
// Whether the process's limit on the size of the files it writes lets it
// write bytes up to `end`: the limit refuses every write that reaches past
// it, also one inside a file already longer. 0, or EFBIG.
int sizeLimitErrorFor(std::uint64_t end);

// The bytes an index build reads or writes at once. Its buffers are used
// again for every piece: memory fresh from the system costs a fault per
// 4 KB page, which on a busy machine costs far more than the few more calls
// a smaller buffer makes, and a small one stays in the cache.
inline constexpr std::size_t kBuildIoBytes = std::size_t(64) << 10;

// What a process that keeps a file's bytes knows of the file: which file it
// has open and how long it was. The first bytes of a file (its change
// counter) say nothing of another program that cuts the file short or puts
// another file in its place outside the locks; this does.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
};
// The open file as it is now; all zero when it cannot be asked.
FileStamp stampOf(int fd);
enum class FileChange { None, Grown, ShrunkOrReplaced };
// Compares the file its name now leads to with the stamp, taken of the open
// file: another file there, or the same one shorter, is a change. A file
// that only grew (pages another writer was killed before it counted)
// keeps what was read of it: the stamp takes the new size. A file cut short,
// or a name that leads elsewhere, makes every byte kept of it suspect.
FileChange fileChangeSince(const std::filesystem::path& path, FileStamp& stamp);

// The memory that the blocks of a table and its index files share: a fixed
// number of bytes, whatever the size of the files, taken as blocks are read
// and handed on to the next block read once it is full. The block given up
// is one not used since the hand of a clock last passed it, so that blocks
// read again and again (the records of a small table) stay while blocks read
// once (the leaves of a walk) make room. Blocks that hold a tree's upper
// pages are kept apart (up to most of the pool): every seek passes them, but
// in a large tree each one seldom, less often than the clock comes round.
class TESSARIN_XBASE_EXPORT BlockPool {
public:
    static constexpr std::size_t kBlockBytes = 4096;
    // What a table and its index files keep of their files' bytes at most.
    static constexpr std::size_t kDefaultLimitBytes = std::size_t(48) << 20;

    explicit BlockPool(std::size_t limitBytes = kDefaultLimitBytes);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    std::size_t limitBytes() const { return limitSlots_ * kBlockBytes; }
    // Bytes held by blocks now.
    std::size_t heldBytes() const { return (slots_.size() - free_.size()) * kBlockBytes; }

    // The room of a block lent for data of the borrower's own (a tree's
    // copies of its upper pages): it counts among the pool's bytes as a block
    // does, is never handed to another block and stays until given back.
    // kNoRoom when kept blocks and lent room take all that kept blocks may.
    static constexpr std::uint32_t kNoRoom = ~std::uint32_t(0);
    std::uint32_t lend();
    bool mayLend() const { return keptSlots_ < limitSlots_ - limitSlots_ / 8; }
    char* lentBytes(std::uint32_t slot) { return bytes(slot); }
    void giveBack(std::uint32_t slot) { give(slot); }

private:
    friend class BlockCache;
    struct Slot {
        class BlockCache* owner = nullptr; // nullptr: free or lent
        std::uint64_t number = 0;
        std::uint32_t size = 0; // bytes held, short for the block at the file's end
        bool used = false;      // read since the clock's hand last passed
        bool kept = false;      // holds upper pages of a tree, or lent: not given to another block
    };
    // A slot for block `number` of `owner`, taking it from another block when
    // every byte is in use (that block's owner forgets it).
    std::uint32_t take(BlockCache* owner, std::uint64_t number);
    void give(std::uint32_t slot);
    std::size_t slotCount() const { return slots_.size(); }
    Slot& slot(std::uint32_t slot) { return slots_[slot]; }
    char* bytes(std::uint32_t slot) {
        return chunks_[slot / kSlotsPerChunk].get() + slot % kSlotsPerChunk * kBlockBytes;
    }
    void use(std::uint32_t slot) { slots_[slot].used = true; }
    // The slot's block stays until its owner drops it, unless kept blocks
    // already fill what the pool lets them.
    void keep(std::uint32_t slot);

    // The slots' bytes are taken 2 MB at a time, aligned so that the chunks
    // after the first can lie in huge pages: reads all over a pool of many
    // MB otherwise miss the address cache on nearly every block, which costs
    // more than copying the block (most in a virtual machine).
    static constexpr std::uint32_t kSlotsPerChunk = 512;
    static constexpr std::size_t kChunkBytes = kSlotsPerChunk * kBlockBytes;
    struct FreeChunk {
        void operator()(char* chunk) const;
    };
    void addChunk();
    std::size_t limitSlots_;
    std::size_t keptSlots_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<char[], FreeChunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::size_t hand_ = 0;
};

// Aligned blocks of one file kept in memory, so that reading small pieces
// all over it (records in index order, index pages) costs one system call
// per block instead of one per piece. The bytes live in a pool (the table's,
// shared with its index files) that bounds them all. The owner decides when
// what is cached may be stale and clears it; writes it makes to the file go
// through update() so that cached blocks stay in step.
class TESSARIN_XBASE_EXPORT BlockCache {
public:
    static constexpr std::size_t kBlockBytes = BlockPool::kBlockBytes;

    // A cache with a pool of its own of the default size.
    BlockCache();
    explicit BlockCache(std::shared_ptr<BlockPool> pool);
    ~BlockCache();
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

    // From now on the blocks live in this pool (the cache starts empty).
    void usePool(std::shared_ptr<BlockPool> pool);
    const std::shared_ptr<BlockPool>& pool() const { return pool_; }

    // False on a read error or when the file ends before offset + size.
    bool read(int fd, void* buffer, std::size_t size, std::uint64_t offset);
    // Whether read() would give these bytes without going to the file.
    bool holds(std::uint64_t offset, std::size_t size) const;
    // For a read that may land anywhere in the file (the record a seek
    // finds): whether these bytes are to be read with their block, which
    // they are when it is held or when such a read met the block before.
    // Else they are better read alone: a block read whole for a piece of it
    // costs a copy of the whole block and the room of another block, and in
    // a file larger than the pool a random block is seldom met again; the
    // block is remembered, so that one met again comes in whole.
    // In a file the pool holds little of (holdsLittleOf), only held bytes are.
    bool worthItsBlock(std::uint64_t offset, std::size_t size, std::uint64_t fileSize);
    // The block holding offset, when held, serves every search (it holds a
    // page of a tree's upper levels): it stays while other blocks make room.
    void keep(std::uint64_t offset);
    // The bytes at offset, read in with their block when needed; good until
    // the next call to any cache of the pool. nullptr on a read error, past
    // the file's end, or for bytes that cross the end of a block.
    const char* view(int fd, std::uint64_t offset, std::size_t size);
    // Whether the pool can hold but little of a file this large (a fourth at
    // most): a block of it read for a piece at random is seldom met again
    // before it leaves, so the piece is better read alone.
    bool holdsLittleOf(std::uint64_t fileSize) const { return fileSize / 4 > pool_->limitBytes(); }
    // As view() when the bytes are held; else they are read alone into a
    // buffer of this cache's own, which copies no more than asked and takes
    // no block's room: for a piece read once (the leaf a seek lands on in a
    // file the pool holds little of). Good until the next call.
    const char* viewAlone(int fd, std::uint64_t offset, std::size_t size);
    // The file now holds these bytes at offset.
    void update(const void* bytes, std::size_t size, std::uint64_t offset);
    void clear();
    bool empty() const { return held_ == 0; }

private:
    friend class BlockPool;
    static constexpr std::uint32_t kNotHeld = ~std::uint32_t(0);
    // The block's bytes when at least `need` of them are held or can be read.
    const char* block(int fd, std::uint64_t number, std::size_t need);
    // The pool slot holding the block, or kNotHeld.
    std::uint32_t find(std::uint64_t number) const {
        const std::size_t group = std::size_t(number >> kGroupBits);
        return group < slotGroups_.size() && slotGroups_[group] ? (*slotGroups_[group])[number & kGroupMask]
                                                                : kNotHeld;
    }
    // The same as a place to write, made when the block's group has none.
    std::uint32_t& slotOf(std::uint64_t number);
    void forget(std::uint64_t number); // the pool took the block's slot
    void drop(std::uint64_t number);   // gives the block's slot back to the pool

    std::shared_ptr<BlockPool> pool_;
    // The slot of each block by its number, so that finding a block costs no
    // search and taking or losing one takes or frees no memory: four bytes a
    // block, in groups of blocks made where the file is read. A read at the
    // end of a large file (an index's root) costs one group, not four bytes
    // for every block before it; a group of 1 KB lets the few places an open
    // reads share a page of memory instead of each taking one of its own.
    static constexpr unsigned kGroupBits = 8;
    static constexpr std::uint64_t kGroupMask = (std::uint64_t(1) << kGroupBits) - 1;
    using SlotGroup = std::array<std::uint32_t, std::size_t(1) << kGroupBits>;
    std::vector<std::unique_ptr<SlotGroup>> slotGroups_;
    std::size_t held_ = 0;
    // A bit for each block that worthItsBlock() met.
    std::vector<bool> met_;
    std::vector<char> alone_; // what viewAlone() read
};

} // namespace tessarin::xbase
