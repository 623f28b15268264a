// A file made by Clipper: ntx-char.ntx over the V1 field of ntx-char.dbf.
#include "ntx_test_support.h"
#include "support/test_data.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// The trailing slash lets file names be appended directly, as in fixtures + "ntx-char.dbf".
const std::string fixtures = tessarin::testing::testData("xbase/fixtures").string() + "/";

// The V1 value of every record, read straight from the table's bytes.
std::vector<KeyEntry> recordsOfFixtureTable() {
    std::ifstream in(fixtures + "ntx-char.dbf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
    };
    // The record count is read from the little-endian bytes at offsets 4 and 5.
    const std::size_t count = std::uint8_t(bytes[4]) | (std::uint8_t(bytes[5]) << 8);
    const std::size_t headerSize = u16(8), recordSize = u16(10);
    std::vector<KeyEntry> out;
    // The key is the 78 bytes after each record's first byte, the same width as the order's
    // keyLength. Records are numbered from 1 in file order, and none is skipped whatever its first
    // byte holds.
    for (std::size_t r = 0; r < count; ++r)
        out.push_back({bytes.substr(headerSize + r * recordSize + 1, 78), std::uint32_t(r + 1)});
    return out;
}

// Works on a copy in the test's own directory, so changes never reach the shared fixture. It uses
// EXPECT because gtest's ASSERT macros need a void function, so callers check the returned pointer
// themselves.
std::unique_ptr<IndexFile> openFixtureCopy(const std::filesystem::path& dir) {
    std::filesystem::copy_file(fixtures + "ntx-char.ntx", dir / "ntx-char.ntx");
    Status status = Status::success();
    auto file = openNtxFile(dir / "ntx-char.ntx", status);
    EXPECT_TRUE(status.ok()) << status.message();
    return file;
}

} // namespace

using NtxClipperFile = NtxTempDir;

TEST_F(NtxClipperFile, ReadsEveryRecordInKeyOrder) {
    auto file = openFixtureCopy(dir);
    ASSERT_TRUE(file);
    IndexOrder& order = *file->orders().at(0);
    EXPECT_EQ(order.definition().keyExpression, "ntx_char->v1");
    EXPECT_EQ(order.definition().keyLength, 78);
    EXPECT_EQ(order.definition().tagName, "NTX-CHAR");
    EXPECT_FALSE(order.definition().unique);
    EXPECT_FALSE(order.definition().descending);

    std::vector<KeyEntry> expected = recordsOfFixtureTable();
    ASSERT_EQ(expected.size(), 68u);
    // stable_sort keeps equal keys in record-number order, so the index is expected to order
    // duplicates by record number; for example, records 1 and 29 both hold "10".
    std::stable_sort(expected.begin(), expected.end(),
                     [](const KeyEntry& a, const KeyEntry& b) { return a.encodedKey < b.encodedKey; });
    const std::vector<KeyEntry> got = order.entries();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].encodedKey, expected[i].encodedKey) << i;
        EXPECT_EQ(got[i].recno, expected[i].recno) << i;
    }
    // Forwards and backwards by cursor give the same sequence.
    std::vector<std::uint32_t> forward, backward;
    // The cursor returns record number 0 once it runs past either end, which ends both loops.
    for (std::uint32_t r = order.first(); r != 0; r = order.next())
        forward.push_back(r);
    for (std::uint32_t r = order.last(); r != 0; r = order.previous())
        backward.push_back(r);
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(forward.size(), expected.size());
    EXPECT_EQ(forward, backward);
    for (std::size_t i = 0; i < forward.size(); ++i)
        EXPECT_EQ(forward[i], expected[i].recno);
}

// encodeSeekKey leaves a short prefix unpadded, so a seek matches any key beginning with it. found
// is false when the cursor lands on the next larger key instead, and record 0 means no key
// follows.
TEST_F(NtxClipperFile, SeeksByPrefix) {
    auto file = openFixtureCopy(dir);
    ASSERT_TRUE(file);
    IndexOrder& order = *file->orders().at(0);
    struct Case {
        const char* prefix;
        std::uint32_t recno;
        bool found;
    };
    const Case cases[] = {
        {"1", 4, true},                       // first of several keys beginning with "1"
        {"10", 1, true},                      // the first "10" in record order
        {"1z", 27, true},                     // "1z" in records 27 and 55
        {"11", 7, false},                     // soft: the next key is "15"
        {"2h", 26, true}, {"\xff", 0, false}, // beyond every key
        {"", 4, true},                        // an empty prefix matches the first key
    };
    for (const Case& c : cases) {
        const SeekResult r = order.seek(order.encodeSeekKey(std::string(c.prefix)));
        EXPECT_EQ(r.recno, c.recno) << c.prefix;
        EXPECT_EQ(r.found, c.found) << c.prefix;
    }
    // After a seek the cursor goes on in key order.
    order.seek("1z");
    // Record 27 holds the first "1z", so the next entry is the other "1z" in record 55, and
    // stepping back returns to 27.
    EXPECT_EQ(order.next(), 55u);
    EXPECT_EQ(order.previous(), 27u);
    // locate takes the full padded key plus a record number and positions on exactly that entry;
    // record 29 holds "10", and the entry after it belongs to record 39.
    EXPECT_TRUE(order.locate(order.encodeKey(std::string("10")), 29));
    EXPECT_EQ(order.next(), 39u);
    // Record 4's key sorts before the first "10" (seeking "1" lands on it, seeking "10" lands on
    // record 1), so the pair "10", 4 does not exist.
    EXPECT_FALSE(order.locate(order.encodeKey(std::string("10")), 4));
}

// Changes the copied index, then checks that the Perl reader, walking the file on its own, sees
// the same entries in the same order as entries().
TEST_F(NtxClipperFile, StaysReadableByTheIndependentReaderAfterChanges) {
    if (!perlReaderAvailable()) {
        GTEST_SKIP() << "Perl XBase::Index is not installed";
    }
    auto file = openFixtureCopy(dir);
    ASSERT_TRUE(file);
    IndexOrder& order = *file->orders().at(0);
    ASSERT_TRUE(file->beginUpdate().ok());
    // Adds keys "k69" to "k168" under record numbers beyond the fixture's 68 records.
    for (std::uint32_t r = 69; r < 169; ++r)
        ASSERT_TRUE(order.insertKey(order.encodeKey(std::string("k") + std::to_string(r)), r).ok());
    ASSERT_TRUE(order.removeKey(order.encodeKey(std::string("10")), 11).ok());
    ASSERT_TRUE(file->endUpdate().ok());
    const std::vector<KeyEntry> ours = order.entries();
    const auto theirs = walkWithPerl(dir / "ntx-char.ntx", "char");
    ASSERT_EQ(theirs.size(), ours.size());
    // 68 fixture entries plus 100 inserted, minus the one removed, gives 167.
    ASSERT_EQ(ours.size(), 68u + 100u - 1u);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(theirs[i].first, ours[i].encodedKey) << i;
        EXPECT_EQ(theirs[i].second, ours[i].recno) << i;
    }
}
