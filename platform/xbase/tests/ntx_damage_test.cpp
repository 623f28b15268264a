// Damaged and foreign files: a damaged header is refused at opening, damage
// deeper in the tree is met by the walk that reaches it and found by the
// tree's check; nothing is read out of bounds or walked in circles.
#include "ntx_test_support.h"

#include "xbase/ntx_file.h"
#include "xbase/ntx_header.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// Reads the whole file as raw bytes.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter byte string also leaves a shorter file.
void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// Little-endian: 999, which is 0x03E7, is written as E7 then 03.
void put16(std::string& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = char(v & 0xff);
    bytes[at + 1] = char(v >> 8);
}
void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xff);
}
std::uint32_t get32(const std::string& bytes, std::size_t at) {
    return ntxGet32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

// GOOD.NTX holds 400 six-byte numeric keys for records 1 to 400; each case damages a copy of its
// bytes.
class NtxDamage : public NtxTempDir {
protected:
    void SetUp() override {
        NtxTempDir::SetUp();
        std::vector<KeyEntry> entries;
        for (std::uint32_t r = 1; r <= 400; ++r)
            entries.push_back({encodeNtxKey(double(r), 6, 0), r});
        Status status = Status::success();
        auto file = createNtxFile(dir / "GOOD.NTX", ntxDefinition("NR", 6), entries, status);
        ASSERT_TRUE(file) << status.message();
        good = readAll(dir / "GOOD.NTX");
        // The root page's offset is the 32-bit value at header offset 4.
        root = get32(good, 4);
        ASSERT_GT(good.size(), 4 * kNtxPageSize); // a root over several leaves
    }
    // Also checks that a null file always comes with a failing status, and an open file with a
    // passing one.
    Status openDamaged(const std::string& bytes) {
        writeAll(dir / "BAD.NTX", bytes);
        Status status = Status::success();
        auto file = openNtxFile(dir / "BAD.NTX", status);
        EXPECT_EQ(file == nullptr, !status.ok());
        return status;
    }
    std::string good;
    std::uint32_t root = 0;
};

} // namespace

TEST_F(NtxDamage, DamagedHeadersAndPagesAreReportedAsSuch) {
    ASSERT_TRUE(openDamaged(good).ok());
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Item data starts after the page's 2-byte count and one 2-byte offset per item,
    // maxItemsFor(6) + 1 of them; each item is 14 bytes: child at +0, record at +4, the 6-byte key
    // at +8.
    const std::uint32_t itemBase = 2 + 2 * (NtxHeader::maxItemsFor(6) + 1);
    const Case cases[] = {
        {"empty file",
         [](std::string& b) {
             b.clear();
         }},
        {"half a header",
         [](std::string& b) {
             b.resize(500);
         }},
        {"a table, not an index",
         [](std::string& b) {
             b[0] = 0x03;
             b[1] = 0x7A;
         }},
        {"a CDX-like signature",
         [](std::string& b) {
             put16(b, 0, 0);
         }},
        {"key size zero",
         [](std::string& b) {
             put16(b, 14, 0);
             // The item size of 8 still equals key + 8, so only the zero key size is wrong.
             put16(b, 12, 8);
         }},
        {"item size not key + 8",
         [](std::string& b) {
             // 20 is not 6 + 8, so the item size no longer matches the key size.
             put16(b, 12, 20);
         }},
        {"too many items a page",
         [](std::string& b) {
             put16(b, 18, 200);
         }},
        {"root beyond the end",
         [](std::string& b) {
             // The root now points just past the last byte of the file.
             put32(b, 4, std::uint32_t(b.size()));
         }},
        {"root not on a page",
         [](std::string& b) {
             put32(b, 4, 1500);
         }},
        {"root in the header",
         [](std::string& b) {
             put32(b, 4, 0);
         }},
        {"free list beyond the end",
         [](std::string& b) {
             put32(b, 8, 0x7FFFFC00);
         }},
        {"truncated tree",
         [](std::string& b) {
             // Dropping the last page leaves pages that still point into the removed range.
             b.resize(b.size() - kNtxPageSize);
         }},
        {"key count above the page's room",
         [this](std::string& b) {
             put16(b, root, 999);
         }},
        {"item offset out of the page",
         [this](std::string& b) {
             put16(b, root + 2, 1020);
         }},
        {"child beyond the end",
         [this, itemBase](std::string& b) {
             // Replaces the root's first child pointer.
             put32(b, root + itemBase, 0x00100000);
         }},
        {"child pointing at the root",
         [this, itemBase](std::string& b) {
             // The root's first child is the root itself, a cycle one level deep.
             put32(b, root + itemBase, root);
         }},
        {"two keys pointing at one child",
         [this, itemBase](std::string& b) {
             // The second item's child, 14 bytes on, now repeats the first item's.
             put32(b, root + itemBase + 14, get32(b, root + itemBase));
         }},
        {"leaf pointing back up",
         [this, itemBase](std::string& b) {
             const std::uint32_t leaf = get32(b, root + itemBase);
             // Every child slot of the first leaf, including the one past the last key, points at
             // the root.
             for (std::uint32_t i = 0; i <= NtxHeader::maxItemsFor(6); ++i)
                 put32(b, leaf + itemBase + i * 14, root);
         }},
        {"keys out of order",
         [this, itemBase](std::string& b) {
             const std::uint32_t leaf = get32(b, root + itemBase);
             // The largest 6-digit key placed first in the leaf breaks the leaf's order.
             b.replace(leaf + itemBase + 8, 6, "999999");
         }},
        {"free list into the tree",
         [this](std::string& b) {
             // The free list now starts at the root, so reusing a "free" page would overwrite live
             // tree.
             put32(b, 8, root);
         }},
        {"free list in a circle",
         [](std::string& b) {
             // Two appended zero pages, a and c, each give an item offset of 24 and a pointer at
             // byte 24 to the other page, so the free list runs a → c → a without end.
             const auto a = std::uint32_t(b.size()), c = a + kNtxPageSize;
             b.append(2 * kNtxPageSize, '\0');
             put16(b, a + 2, 24);
             put32(b, a + 24, c);
             put16(b, c + 2, 24);
             put32(b, c + 24, a);
             put32(b, 8, a);
         }},
        {"record number zero",
         [this, itemBase](std::string& b) {
             // The root's first item now points at record 0.
             put32(b, root + itemBase + 4, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        const Status opened = openDamaged(bytes);
        // A file refused at opening must be named in the message.
        if (!opened) {
            EXPECT_NE(opened.message().find("BAD.NTX"), std::string::npos) << opened.message();
            continue;
        }
        // Opened (only the header and the root are read): a walk ends by
        // itself, and the check finds the damage.
        Status status = Status::success();
        auto file = openNtxFile(dir / "BAD.NTX", status);
        ASSERT_TRUE(file);
        IndexOrder& order = *file->orders()[0];
        std::size_t steps = 0;
        // The cap of 100000 is far above the 400 keys, so reaching it means the walk went in
        // circles.
        for (std::uint32_t r = order.first(); r != 0 && steps < 100000; r = order.next())
            ++steps;
        EXPECT_LT(steps, 100000u);
        const Status walked = file->navigationDamage();
        // Any damage found during navigation must name the file.
        EXPECT_TRUE(walked || walked.message().find("BAD.NTX") != std::string::npos) << walked.message();
        // Every case that opens must still fail the tree's check.
        const Status checked = static_cast<NtxFile&>(*file).order().verify();
        EXPECT_FALSE(checked);
        EXPECT_NE(checked.message().find("BAD.NTX"), std::string::npos) << checked.message();
    }
}

TEST_F(NtxDamage, RandomlyDamagedFilesNeverCrashOrHang) {
    std::mt19937 random(3);
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        // One to eight randomly chosen bytes get random values; with seed 3, the same files come
        // up on every run.
        for (int flips = int(random() % 8) + 1; flips > 0; --flips)
            bytes[random() % bytes.size()] = char(random());
        writeAll(dir / "BAD.NTX", bytes);
        Status status = Status::success();
        auto file = openNtxFile(dir / "BAD.NTX", status);
        if (!file)
            continue;
        ++opened;
        // What opens must navigate and change without harm.
        IndexOrder& order = *file->orders()[0];
        const auto entries = order.entries();
        // Even a damaged tree must not yield more than twice the 400 keys it was built with.
        EXPECT_LE(entries.size(), 400u * 2);
        for (std::uint32_t r = order.first(), n = 0; r != 0 && n < 1000; r = order.next(), ++n) {
        }
        order.seek("000200");
        // Change statuses are ignored; only the absence of a crash or hang is tested.
        if (file->beginUpdate().ok()) {
            (void)order.insertKey("000401", 401);
            (void)order.removeKey("000100", 100);
            (void)file->endUpdate();
        }
    }
    // At least one damaged file must open, or the navigation part would never run.
    EXPECT_GT(opened, 0);
}

TEST_F(NtxDamage, AFreeListTurnedIntoTheTreeWhileOpenFailsTheUpdate) {
    Status status = Status::success();
    writeAll(dir / "BAD.NTX", good);
    auto file = openNtxFile(dir / "BAD.NTX", status);
    ASSERT_TRUE(file);
    IndexOrder& order = *file->orders()[0];
    // Reading all entries loads every page into the cache before the file changes on disk.
    EXPECT_EQ(order.entries().size(), 400u); // every page cached
    std::string bytes = good;
    put32(bytes, 8, root);
    // Adds one to the 16-bit value at offset 2, the version, so the open handle sees another
    // writer's change; 65535 wraps to 0.
    put16(bytes, 2, std::uint16_t(get32(bytes, 2) + 1));
    writeAll(dir / "BAD.NTX", bytes);
    ASSERT_TRUE(file->beginUpdate().ok());
    Status insert = Status::success();
    for (std::uint32_t r = 401; r <= 800 && insert.ok(); ++r) // until a page splits
        insert = order.insertKey(encodeNtxKey(double(r), 6, 0), r);
    const Status end = file->endUpdate();
    // Either an insert or the end of the update must fail.
    EXPECT_FALSE(insert.ok() && end.ok());
    // The file must remain byte for byte what the other program wrote.
    EXPECT_TRUE(readAll(dir / "BAD.NTX") == bytes);
}

TEST_F(NtxDamage, PagesDamagedIntoLoopsWhileOpenStopChangesWithoutHarm) {
    const std::uint32_t itemBase = 2 + 2 * (NtxHeader::maxItemsFor(6) + 1);
    const std::function<void(std::string&)> damages[] = {
        [&](std::string& b) { put32(b, root + itemBase + 14, get32(b, root + itemBase)); }, // siblings alike
        [&](std::string& b) { // a leaf that leads back to the root
            const std::uint32_t leaf = get32(b, root + itemBase);
            for (std::uint32_t i = 0; i <= NtxHeader::maxItemsFor(6); ++i)
                put32(b, leaf + itemBase + i * 14, root);
        },
    };
    for (const auto& damage : damages) {
        Status status = Status::success();
        writeAll(dir / "BAD.NTX", good);
        auto file = openNtxFile(dir / "BAD.NTX", status);
        ASSERT_TRUE(file);
        std::string bytes = good;
        damage(bytes);
        // The damage is written with a new version, so the open handle has to read the pages
        // again.
        put16(bytes, 2, std::uint16_t(get32(bytes, 2) + 1));
        writeAll(dir / "BAD.NTX", bytes);
        IndexOrder& order = *file->orders()[0];
        for (std::uint32_t r = 1; r <= 400; ++r)
            (void)order.removeKey(encodeNtxKey(double(r), 6, 0), r);
        for (std::uint32_t r = 401; r <= 800; ++r)
            (void)order.insertKey(encodeNtxKey(double(r), 6, 0), r);
        (void)order.entries();
        // Closing before reopening makes the check read only what reached the disk.
        file.reset();
        // Whatever was written, what the tree's check passes is a sound
        // tree: every key once, in order.
        auto again = NtxFile::open(dir / "BAD.NTX", status);
        // The order and uniqueness checks run only on files that the tree's check passes.
        if (again && again->order().verify().ok()) {
            const std::vector<KeyEntry> entries = again->order().entries();
            EXPECT_TRUE(
                std::is_sorted(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
                    return a.encodedKey < b.encodedKey;
                }));
            std::set<std::uint32_t> records;
            for (const KeyEntry& e : entries)
                EXPECT_TRUE(records.insert(e.recno).second) << e.recno;
        }
    }
}

TEST_F(NtxDamage, AFileDamagedWhileOpenFailsItsUpdateInsteadOfSpreadingTheDamage) {
    Status status = Status::success();
    writeAll(dir / "BAD.NTX", good);
    auto file = openNtxFile(dir / "BAD.NTX", status);
    ASSERT_TRUE(file);
    // Another program damages the root page and bumps the version.
    std::string bytes = good;
    // The root's key count becomes 999, more than the page can hold.
    put16(bytes, root, 999);
    put16(bytes, 2, std::uint16_t(get32(bytes, 2) + 1));
    writeAll(dir / "BAD.NTX", bytes);
    IndexOrder& order = *file->orders()[0];
    // The walk meets the damaged root and yields no record.
    EXPECT_EQ(order.first(), 0u);
    const Status insert = order.insertKey("000401", 401);
    EXPECT_FALSE(insert.ok());
    // The failed insert must not have written anything over the damaged file.
    EXPECT_TRUE(readAll(dir / "BAD.NTX") == bytes); // nothing written over it
    // Reading the file anew still reports the damage.
    EXPECT_FALSE(file->refresh().ok());
}
