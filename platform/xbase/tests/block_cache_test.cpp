// The blocks kept of a table's files: bounded in bytes by their pool however
// large the files are, shared by several files, and always the file's bytes.
#include "support/temp_folder.h"
#include "xbase/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

class BlockCacheTest : public ::testing::Test {
protected:
    // A file of `bytes` bytes, each telling its offset and the file apart.
    int makeFile(const std::string& name, std::size_t bytes, unsigned seed) {
        std::string content(bytes, '\0');
        for (std::size_t i = 0; i < bytes; ++i)
            content[i] = char((i * 131 + seed) % 251);
        const int fd = ::open((dir / name).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(writeAt(fd, content.data(), content.size(), 0));
        fds_.push_back(fd);
        return fd;
    }
    static char expected(std::uint64_t offset, unsigned seed) { return char((offset * 131 + seed) % 251); }
    ~BlockCacheTest() override {
        for (int fd : fds_)
            ::close(fd);
    }

    TempFolder dir;

private:
    std::vector<int> fds_;
};

TEST_F(BlockCacheTest, FilesLargerThanTheirPoolReadRightWithinItsBytes) {
    auto pool = std::make_shared<BlockPool>(64 * 1024);
    const std::size_t sizes[] = {3 * 1024 * 1024 + 77, 1024 * 1024};
    const int fds[] = {makeFile("A.DBF", sizes[0], 1), makeFile("A.NTX", sizes[1], 2)};
    BlockCache caches[] = {BlockCache(pool), BlockCache(pool)};
    std::mt19937 random(7);
    char piece[100];
    for (int i = 0; i < 20000; ++i) {
        const int f = i % 2;
        const std::uint64_t offset = random() % (sizes[f] - sizeof piece);
        ASSERT_TRUE(caches[f].read(fds[f], piece, sizeof piece, offset));
        for (std::size_t k = 0; k < sizeof piece; ++k)
            ASSERT_EQ(piece[k], expected(offset + k, unsigned(f + 1)))
                << "file " << f << " at " << offset + k;
        ASSERT_LE(pool->heldBytes(), pool->limitBytes());
    }
    EXPECT_EQ(pool->heldBytes(), pool->limitBytes());
    // Past the end nothing is read; a clear gives the bytes back.
    EXPECT_FALSE(caches[0].read(fds[0], piece, sizeof piece, sizes[0] - 10));
    caches[0].clear();
    caches[1].clear();
    EXPECT_EQ(pool->heldBytes(), 0u);
    // Cleared, they read the files again, nothing of before mixed in.
    for (int i = 0; i < 200; ++i) {
        const int f = i % 2;
        const std::uint64_t offset = random() % (sizes[f] - sizeof piece);
        ASSERT_TRUE(caches[f].read(fds[f], piece, sizeof piece, offset));
        ASSERT_EQ(piece[0], expected(offset, unsigned(f + 1)));
        ASSERT_EQ(piece[sizeof piece - 1], expected(offset + sizeof piece - 1, unsigned(f + 1)));
    }
}

TEST_F(BlockCacheTest, ABlockReadAgainAndAgainOutlastsBlocksReadOnce) {
    auto pool = std::make_shared<BlockPool>(64 * 1024);
    const int fd = makeFile("B.DBF", 2 * 1024 * 1024, 3);
    BlockCache cache(pool);
    char byte;
    for (std::uint64_t block = 1; block < 500; ++block) {
        ASSERT_TRUE(cache.read(fd, &byte, 1, 10)); // the root of a tree, say
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * BlockCache::kBlockBytes));
        ASSERT_EQ(byte, expected(block * BlockCache::kBlockBytes, 3));
    }
    EXPECT_TRUE(cache.holds(10, 1));
    EXPECT_FALSE(cache.holds(2 * BlockCache::kBlockBytes, 1));
}

TEST_F(BlockCacheTest, KeptBlocksOutlastBlocksReadOnceAndLeaveAnEighthOfThePoolToThem) {
    auto pool = std::make_shared<BlockPool>(64 * 1024); // 16 blocks
    const int fd = makeFile("K.NTX", 2 * 1024 * 1024, 4);
    BlockCache cache(pool);
    constexpr std::uint64_t kBlock = BlockCache::kBlockBytes;
    char byte;
    // Each of the first 40 blocks holds a tree's upper page: kept while there is room.
    for (std::uint64_t block = 0; block < 40; ++block) {
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock));
        cache.keep(block * kBlock);
    }
    // Blocks read once, many times what the pool holds, read right.
    for (std::uint64_t block = 40; block < 500; ++block) {
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock + 7));
        ASSERT_EQ(byte, expected(block * kBlock + 7, 4));
        ASSERT_LE(pool->heldBytes(), pool->limitBytes());
    }
    int keptHeld = 0;
    for (std::uint64_t block = 0; block < 40; ++block)
        keptHeld += cache.holds(block * kBlock, 1);
    EXPECT_EQ(keptHeld, 14); // the first ones kept, two blocks left for the others
    EXPECT_TRUE(cache.holds(0, 1));
    EXPECT_FALSE(cache.holds(100 * kBlock, 1));
    // Cleared, the kept blocks give their room back to the next ones kept.
    cache.clear();
    EXPECT_EQ(pool->heldBytes(), 0u);
    for (std::uint64_t block = 100; block < 114; ++block) {
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock));
        cache.keep(block * kBlock);
    }
    for (std::uint64_t block = 200; block < 500; ++block)
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock));
    for (std::uint64_t block = 100; block < 114; ++block)
        EXPECT_TRUE(cache.holds(block * kBlock, 1)) << block;
}

TEST_F(BlockCacheTest, LentRoomCountsAmongThePoolsBytesAndOutlastsBlocksReadOnce) {
    auto pool = std::make_shared<BlockPool>(64 * 1024); // 16 blocks
    const int fd = makeFile("L.NTX", 2 * 1024 * 1024, 5);
    BlockCache cache(pool);
    constexpr std::uint64_t kBlock = BlockCache::kBlockBytes;
    char byte;
    // Lent as kept blocks are: up to an eighth of the pool short of its bound,
    // the room taken from blocks read before.
    for (std::uint64_t block = 0; block < 16; ++block)
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock));
    std::vector<std::uint32_t> lent;
    while (pool->mayLend()) {
        lent.push_back(pool->lend());
        std::memset(pool->lentBytes(lent.back()), int('a' + lent.size()), kBlock);
    }
    EXPECT_EQ(lent.size(), 14u);
    EXPECT_EQ(pool->lend(), BlockPool::kNoRoom);
    EXPECT_EQ(pool->heldBytes(), pool->limitBytes());
    // Blocks read once pass through the rest, and never through lent room.
    for (std::uint64_t block = 20; block < 300; ++block) {
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock + 3));
        ASSERT_EQ(byte, expected(block * kBlock + 3, 5));
        ASSERT_LE(pool->heldBytes(), pool->limitBytes());
    }
    for (std::size_t i = 0; i < lent.size(); ++i) {
        const char* bytes = pool->lentBytes(lent[i]);
        EXPECT_EQ(std::count(bytes, bytes + kBlock, char('a' + i + 1)), std::ptrdiff_t(kBlock)) << i;
    }
    // Given back, the room serves blocks again.
    for (std::uint32_t slot : lent)
        pool->giveBack(slot);
    EXPECT_TRUE(pool->mayLend());
    for (std::uint64_t block = 300; block < 320; ++block)
        ASSERT_TRUE(cache.read(fd, &byte, 1, block * kBlock));
    EXPECT_EQ(pool->heldBytes(), pool->limitBytes());
    EXPECT_TRUE(cache.holds(319 * kBlock, 1));
    EXPECT_TRUE(cache.holds(305 * kBlock, 1));
}

TEST_F(BlockCacheTest, BytesThatMayLieAnywhereComeWithTheirBlockOnlyWhenItIsHeldOrWasMetBefore) {
    auto pool = std::make_shared<BlockPool>(64 * 1024);
    const int fd = makeFile("S.DBF", 100000, 6);
    BlockCache cache(pool);
    constexpr std::uint64_t kBlock = BlockCache::kBlockBytes;
    char byte;
    ASSERT_TRUE(cache.read(fd, &byte, 1, 3 * kBlock));
    const struct {
        std::uint64_t offset;
        std::size_t size;
        bool worth;
    } cases[] = {
        {3 * kBlock + 100, 49, true},  // held
        {5 * kBlock + 10, 49, false},  // met for the first time
        {5 * kBlock + 3000, 49, true}, // the same block met again
        {6 * kBlock - 20, 49, false},  // across a block met and one not
        {8 * kBlock - 20, 49, false},  // across two blocks, neither met
        {8 * kBlock - 20, 49, true},   // both met now
        {12 * kBlock + 7, 49, false},  // another block
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.worthItsBlock(c.offset, c.size, 100000), c.worth) << c.offset;
    // Being asked reads nothing in.
    EXPECT_FALSE(cache.holds(5 * kBlock, 1));
    EXPECT_EQ(pool->heldBytes(), kBlock);
}

TEST_F(BlockCacheTest, PiecesOfAFileThePoolHoldsLittleOfAreReadAloneUnlessHeld) {
    auto pool = std::make_shared<BlockPool>(64 * 1024);
    constexpr std::size_t kFileBytes = 300000; // more than four pools
    const int fd = makeFile("L.NTX", kFileBytes, 9);
    BlockCache cache(pool);
    constexpr std::uint64_t kBlock = BlockCache::kBlockBytes;
    char byte;
    ASSERT_TRUE(cache.read(fd, &byte, 1, 3 * kBlock));
    for (const std::uint64_t offset :
         {3 * kBlock + 1024, 10 * kBlock + 5, 10 * kBlock + 5, kFileBytes - 1024}) {
        const char* piece = cache.viewAlone(fd, offset, 1024);
        ASSERT_TRUE(piece) << offset;
        for (std::size_t i = 0; i < 1024; ++i)
            ASSERT_EQ(piece[i], expected(offset + i, 9)) << offset + i;
        EXPECT_TRUE(cache.worthItsBlock(offset, 49, kFileBytes) == (offset / kBlock == 3)) << offset;
    }
    EXPECT_FALSE(cache.viewAlone(fd, kFileBytes - 512, 1024)) << "past the end";
    EXPECT_EQ(pool->heldBytes(), kBlock);
}

TEST_F(BlockCacheTest, WritesKeepTheBlocksHeldInStepWithTheFile) {
    auto pool = std::make_shared<BlockPool>(64 * 1024);
    const int fd = makeFile("C.DBF", 10000, 4);
    BlockCache cache(pool);
    char piece[8];
    ASSERT_TRUE(cache.read(fd, piece, sizeof piece, 4090)); // across two blocks
    ASSERT_TRUE(writeAt(fd, "ABCDEFGH", 8, 4090));
    cache.update("ABCDEFGH", 8, 4090);
    ASSERT_TRUE(cache.read(fd, piece, sizeof piece, 4090));
    EXPECT_EQ(std::string(piece, 8), "ABCDEFGH");
    // The file grows past its short last block: the new bytes are read.
    ASSERT_TRUE(writeAt(fd, "XYZ", 3, 10000));
    ASSERT_TRUE(cache.read(fd, piece, 3, 10000));
    EXPECT_EQ(std::string(piece, 3), "XYZ");
    // Cleared, the blocks come from the file again.
    cache.clear();
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(pool->heldBytes(), 0u);
    ASSERT_TRUE(writeAt(fd, "12345678", 8, 4090));
    ASSERT_TRUE(cache.read(fd, piece, sizeof piece, 4090));
    EXPECT_EQ(std::string(piece, 8), "12345678");
}

} // namespace
} // namespace tessarin::xbase
