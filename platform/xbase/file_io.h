#pragma once
// Whole reads and writes at an offset, and the size of an open file: the
// few POSIX calls every engine file goes through.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tessarin::xbase {

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset);
std::uint64_t sizeOfFile(int fd);

// Large aligned blocks of a file kept in memory, so that reading small
// pieces all over it (records in index order, index pages) costs one system
// call per block instead of one per piece. The owner decides when what is
// cached may be stale and clears it; writes it makes to the file go through
// update() so that cached blocks stay in step.
class BlockCache {
public:
    static constexpr std::size_t kBlockBytes = 32 * 1024;

    explicit BlockCache(std::size_t limitBytes = std::size_t(64) << 20)
        : limitBlocks_(limitBytes / kBlockBytes) {}

    // False on a read error or when the file ends before offset + size.
    bool read(int fd, void* buffer, std::size_t size, std::uint64_t offset);
    // Whether read() would give these bytes without going to the file.
    bool holds(std::uint64_t offset, std::size_t size) const;
    // The bytes at offset, read in with their block when needed; good until
    // the next call. nullptr on a read error, past the file's end, or for
    // bytes that cross the end of a block.
    const char* view(int fd, std::uint64_t offset, std::size_t size);
    // The file now holds these bytes at offset.
    void update(const void* bytes, std::size_t size, std::uint64_t offset);
    void clear();
    bool empty() const { return loaded_.empty(); }

private:
    const std::string* block(int fd, std::uint64_t number, std::size_t need);

    std::size_t limitBlocks_;
    // Indexed by block number, so that finding a block costs no search; an
    // empty string is a block not held.
    std::vector<std::string> blocks_;
    std::deque<std::uint64_t> loaded_; // oldest first, for eviction
};

} // namespace tessarin::xbase
