// Seeks in index files far larger than their block pool, which read the
// leaf they land on alone: every seek finds what the file holds now, also
// after another user changed it and its tree lost levels.
#include "support/temp_folder.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/file_io.h"
#include "xbase/index_drivers.h"
#include "xbase/index_order.h"
#include "xbase/ntx_key_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

// Keys are spaced ten apart, so a name between two keys is absent; for example, name(5) lands on
// K00000010, which is record 1.
constexpr int kKeys = 40000;
// SetUp checks that the file is over 4 × 64 KiB = 256 KiB, so the pool can never hold the whole
// file.
constexpr std::size_t kPoolBytes = 64 * 1024; // less than a fourth of either file

// Eight zero-padded digits make text order equal number order; for example, 400000 becomes
// "K00400000", nine characters, which fit in the 16-byte buffer with its terminator.
std::string name(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "K%08d", n);
    return text;
}

// make receives the raw names in encodedKey and encodes them itself; open takes the pool so that
// the reader shares the small BlockPool.
struct Driver {
    const char* extension;
    friend void PrintTo(const Driver& d, std::ostream* os) { *os << d.extension; }
    std::unique_ptr<IndexFile> (*make)(const std::filesystem::path&, std::vector<KeyEntry>, Status&);
    std::unique_ptr<IndexFile> (*open)(const std::filesystem::path&, Status&, std::shared_ptr<BlockPool>);
};

// Both drivers use this one character order, and its key length of 20 matches the 20 passed to
// each encoder below.
OrderDefinition nameOrder() {
    OrderDefinition d;
    d.tagName = "NAME";
    d.keyExpression = "NAME";
    d.keyType = KeyType::Character;
    d.keyLength = 20;
    return d;
}

// NTX writes its order in one call, while CDX creates an empty file first and then builds the
// order into it.
const Driver kDrivers[] = {
    {".ntx",
     [](const std::filesystem::path& path, std::vector<KeyEntry> entries, Status& status) {
         // Each name is replaced by its NTX form, 20 bytes long with 0 decimals.
         for (KeyEntry& e : entries)
             e.encodedKey = encodeNtxKey(KeyValue(e.encodedKey), 20, 0);
         return createNtxFile(path, nameOrder(), std::move(entries), status);
     },
     openNtxFile},
    {".cdx",
     [](const std::filesystem::path& path, std::vector<KeyEntry> entries, Status& status) {
         for (KeyEntry& e : entries)
             e.encodedKey = encodeCdxKey(KeyValue(e.encodedKey), 20);
         auto file = createCdxFile(path, status);
         if (file)
             status = file->buildOrder(nameOrder(), std::move(entries));
         // Null when either creating or building failed; status then holds the reason.
         return status ? std::move(file) : nullptr;
     },
     openCdxFile},
};

// writer built the file and reader is a second handle on the same path, so writer's changes reach
// reader only through the file.
class LargeIndexSeek : public ::testing::TestWithParam<Driver> {
protected:
    void SetUp() override {
        path = dir / (std::string("NAMES") + GetParam().extension);
        std::vector<KeyEntry> entries;
        for (int r = 1; r <= kKeys; ++r)
            entries.push_back({name(r * 10), std::uint32_t(r)});
        Status status = Status::success();
        writer = GetParam().make(path, std::move(entries), status);
        ASSERT_TRUE(writer) << status.message();
        // The file must exceed four times the pool, or the seeks could be served from cached
        // blocks alone.
        ASSERT_GT(std::filesystem::file_size(path), 4 * kPoolBytes);
        reader = GetParam().open(path, status, pool);
        ASSERT_TRUE(reader) << status.message();
    }
    IndexOrder& seeker() { return *reader->orders()[0]; }
    // A seek for key n stands on this record, n's own when found.
    void expectSeek(int n, std::uint32_t recno, bool found) {
        const SeekResult r = seeker().seek(seeker().encodeSeekKey(KeyValue(name(n))));
        EXPECT_EQ(r.found, found) << name(n);
        EXPECT_EQ(r.recno, recno) << name(n);
    }

    TempFolder dir;
    std::filesystem::path path;
    std::shared_ptr<BlockPool> pool = std::make_shared<BlockPool>(kPoolBytes);
    std::unique_ptr<IndexFile> writer;
    std::unique_ptr<IndexFile> reader;
};

TEST_P(LargeIndexSeek, FindsEveryKeyInItsLeafOrInAPageAboveTheLeaves) {
    for (int r = 1; r <= kKeys; ++r)
        expectSeek(r * 10, std::uint32_t(r), true);
    expectSeek(5, 1, false);
    // 400005 lies past the last key, 400000, so the seek stands on no record, which shows as 0.
    EXPECT_EQ(seeker().seek(seeker().encodeSeekKey(KeyValue(name(kKeys * 10 + 5)))).recno, 0u);
}

TEST_P(LargeIndexSeek, SeeksFindAnotherUsersChangesAlsoWhenTheTreeLostLevels) {
    for (int r = 1; r <= kKeys; r += 7)
        expectSeek(r * 10, std::uint32_t(r), true); // the pages above the leaves come into the pool
    IndexOrder& changer = *writer->orders()[0];
    auto remove = [&](int r) {
        return changer.removeKey(changer.encodeKey(KeyValue(name(r * 10))), std::uint32_t(r));
    };

    // This seek reads the leaf holding key 100 into the pool.
    expectSeek(100, 10, true);
    ASSERT_TRUE(writer->beginUpdate());
    ASSERT_TRUE(remove(10));
    ASSERT_TRUE(writer->endUpdate());
    // Record 10 is gone, so the seek lands on the next key, 110 (record 11), not found; a stale
    // cached leaf would still report record 10.
    expectSeek(100, 11, false); // the leaf read last, read anew

    ASSERT_TRUE(writer->beginUpdate());
    // What remains is records 1 to 9 and each multiple of 50, 809 keys in all, few enough that the
    // tree needs fewer levels.
    for (int r = 11; r <= kKeys; ++r)
        if (r % 50 != 0)
            ASSERT_TRUE(remove(r));
    // A key above every other one, with a record number no build gave out.
    ASSERT_TRUE(changer.insertKey(changer.encodeKey(KeyValue(name(kKeys * 10 + 5))), 900000));
    ASSERT_TRUE(writer->endUpdate());
    expectSeek(kKeys * 10 + 5, 900000, true);
    for (int r = 11; r <= kKeys; r += 7) // a removed key: on the next one kept
        expectSeek(r * 10, std::uint32_t((r + 49) / 50 * 50), r % 50 == 0);
    for (int r = 50; r <= kKeys; r += 50)
        expectSeek(r * 10, std::uint32_t(r), true);
}

// Test names take the extension without its dot: "ntx" and "cdx".
INSTANTIATE_TEST_SUITE_P(Drivers, LargeIndexSeek, ::testing::ValuesIn(kDrivers),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

} // namespace
} // namespace tessarin::xbase
