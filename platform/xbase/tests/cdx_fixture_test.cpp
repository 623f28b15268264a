// The CDX file that FoxPro made (rooms.cdx with rooms.dbf): every tag reads
// in the order computed here from the table, and seeks land where they should.
#include "cdx_test_support.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "xbase/cdx_index_file.h"
#include "xbase/index_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

struct Room {
    std::uint32_t recno;
    std::string name;     // C 10
    std::string facility; // C 10
};

// Parses the dBase header directly rather than through the table driver. The record count is the
// 32-bit little-endian value at byte 4, the header length is at byte 8 and the record length at
// byte 10. Record i starts at headerLength + i * recordLength, and its first byte is the deletion
// flag, which is skipped.
std::vector<Room> readRooms() {
    std::ifstream in(tessarin::testing::testData("xbase/fixtures") / "rooms.dbf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
    };
    // Joins two 16-bit halves. For example, bytes 4..7 = 2A 00 00 00 give 0x2A | 0 << 16 = 42
    // records.
    std::uint32_t count = u16(4) | (u16(6) << 16);
    std::size_t headerLength = u16(8), recordLength = u16(10);
    std::vector<Room> rooms;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string record = bytes.substr(headerLength + i * recordLength, recordLength);
        rooms.push_back({i + 1, record.substr(1, 10), record.substr(11, 10)});
    }
    return rooms;
}

// Upper-cases the text and then strips only trailing spaces, which mirrors the
// TRIM(UPPER(facility)) of the tag conditions. For example, "Audio     " becomes "AUDIO". Leading
// spaces stay.
std::string trimUpper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The definition each tag must report, plus a predicate that recomputes from the table which rooms
// the tag holds. byFacility picks the field that serves as the key.
struct TagCase {
    std::string name;
    std::string key;
    std::string condition;
    std::function<bool(const Room&)> includes;
    bool byFacility;
};

std::vector<TagCase> roomTags() {
    auto facilityIs = [](std::string f) {
        return [f](const Room& r) {
            return trimUpper(r.facility) == f;
        };
    };
    auto all = [](const Room&) {
        return true;
    };
    return {
        {"ROOMNAME", "roomname", "", all, false},
        {"FACILITY", "facility", "", all, true},
        {"AUDIO", "roomname", "TRIM(UPPER(facility))==\"AUDIO\"", facilityIs("AUDIO"), false},
        {"MAIN", "roomname", "TRIM(UPPER(facility))==\"MAIN\"", facilityIs("MAIN"), false},
        {"FILM", "roomname", "TRIM(UPPER(facility))==\"FILM\"", facilityIs("FILM"), false},
    };
}

// Rereads the table on each call. It keeps the raw padded field as the key and the room's record
// number, then orders the entries as the index should.
std::vector<KeyEntry> expectedEntries(const TagCase& tag) {
    std::vector<KeyEntry> entries;
    for (const Room& room : readRooms())
        if (tag.includes(room))
            entries.push_back({tag.byFacility ? room.facility : room.name, room.recno});
    return cdxtest::sortedEntries(entries);
}

class CdxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_ / "rooms.cdx";
        std::filesystem::copy_file(tessarin::testing::testData("xbase/fixtures") / "rooms.cdx", path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        Status status = Status::success();
        file_ = openCdxFile(path_, status);
        ASSERT_TRUE(file_) << status.message();
    }

    // An exact, case-sensitive match on the stored tag name. It returns nullptr when the name is
    // absent, so callers assert on the result.
    IndexOrder* order(const std::string& name) {
        for (IndexOrder* o : file_->orders())
            if (o->definition().tagName == name)
                return o;
        return nullptr;
    }

    // Declared before file_, so it is destroyed after it: the index is closed before the folder is
    // removed.
    TempFolder dir_;
    std::filesystem::path path_;
    std::unique_ptr<IndexFile> file_;
};

TEST_F(CdxFixture, ListsTagsInCreationOrderWithTheirExpressions) {
    std::vector<std::string> names;
    for (IndexOrder* o : file_->orders())
        names.push_back(o->definition().tagName);
    EXPECT_EQ(names, (std::vector<std::string>{"ROOMNAME", "FACILITY", "AUDIO", "MAIN", "FILM"}));
    for (const TagCase& tag : roomTags()) {
        IndexOrder* o = order(tag.name);
        ASSERT_TRUE(o) << tag.name;
        EXPECT_EQ(o->definition().keyExpression, tag.key);
        EXPECT_EQ(o->definition().forExpression, tag.condition);
        EXPECT_EQ(o->definition().keyLength, 10);
        EXPECT_EQ(o->definition().keyType, KeyType::Character);
        EXPECT_FALSE(o->definition().descending);
        EXPECT_FALSE(o->definition().unique);
    }
}

TEST_F(CdxFixture, EveryTagReadsInTheOrderOfTheTable) {
    for (const TagCase& tag : roomTags()) {
        IndexOrder* o = order(tag.name);
        ASSERT_TRUE(o);
        std::vector<KeyEntry> expected = expectedEntries(tag);
        std::vector<KeyEntry> actual = o->entries();
        ASSERT_EQ(actual.size(), expected.size()) << tag.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].encodedKey, expected[i].encodedKey) << tag.name << " #" << i;
            EXPECT_EQ(actual[i].recno, expected[i].recno) << tag.name << " #" << i;
        }
        // Skipping both ways gives the same sequence.
        std::vector<std::uint32_t> forward, backward;
        // first() and next() return 0 once the tag is exhausted. The backward walk is reversed so
        // both walks can be compared with the same list.
        for (std::uint32_t r = o->first(); r != 0; r = o->next())
            forward.push_back(r);
        for (std::uint32_t r = o->last(); r != 0; r = o->previous())
            backward.push_back(r);
        std::reverse(backward.begin(), backward.end());
        std::vector<std::uint32_t> expectedRecnos;
        for (const KeyEntry& e : expected)
            expectedRecnos.push_back(e.recno);
        EXPECT_EQ(forward, expectedRecnos) << tag.name;
        EXPECT_EQ(backward, expectedRecnos) << tag.name;
    }
}

TEST_F(CdxFixture, SeeksFindTheFirstKeyWithThePrefix) {
    // Held exclusively, seeks read leaves from their bytes.
    for (const bool exclusive : {false, true})
        for (const TagCase& tag : roomTags()) {
            // Each tag is run once shared and once exclusive, since the exclusive mode reads
            // leaves by a different path.
            file_->setExclusive(exclusive);
            IndexOrder* o = order(tag.name);
            std::vector<KeyEntry> expected = expectedEntries(tag);
            for (const KeyEntry& e : expected) {
                for (std::size_t length : {std::size_t(1), std::size_t(3), std::size_t(10)}) {
                    // Prefixes of lengths 1, 3 and 10 are cut from real keys. The expected hit is
                    // the first sorted entry whose leading prefix.size() bytes compare at or above
                    // the prefix, which is the first entry sharing it.
                    std::string prefix = o->encodeSeekKey(KeyValue(e.encodedKey.substr(0, length)));
                    auto first = std::find_if(expected.begin(), expected.end(), [&](const KeyEntry& x) {
                        return x.encodedKey.compare(0, prefix.size(), prefix) >= 0;
                    });
                    SeekResult result = o->seek(prefix);
                    EXPECT_TRUE(result.found) << tag.name << " '" << prefix << "'";
                    EXPECT_EQ(result.recno, first->recno) << tag.name << " '" << prefix << "'";
                }
            }
            // A key between two keys: not found, placed on the next one (soft seek).
            SeekResult result = o->seek(o->encodeSeekKey(KeyValue(std::string("Bay  1x"))));
            auto next = std::find_if(expected.begin(), expected.end(),
                                     [](const KeyEntry& x) { return x.encodedKey > std::string("Bay  1x"); });
            EXPECT_FALSE(result.found);
            // When no key sorts above the probe, a soft seek ends past the last entry and reports
            // record 0.
            EXPECT_EQ(result.recno, next == expected.end() ? 0u : next->recno) << tag.name;
            // A one-byte 0xFF key sorts above every key whose first byte is lower, so there is no
            // entry to land on.
            EXPECT_EQ(o->seek("\xff").recno, 0u);
        }
}

TEST_F(CdxFixture, TagNamesAreFoundWithoutRegardToCase) {
    auto* cdx = static_cast<CdxIndexFile*>(file_.get());
    ASSERT_TRUE(cdx->findOrder("roomName"));
    EXPECT_EQ(cdx->findOrder("roomName")->definition().tagName, "ROOMNAME");
    // A name that no tag has yields nullptr rather than a near match.
    EXPECT_EQ(cdx->findOrder("FlBilDF2"), nullptr);
}

TEST_F(CdxFixture, KeysAddedToAForeignFileStayReadableByTheWalker) {
    IndexOrder* o = order("ROOMNAME");
    ASSERT_TRUE(file_->beginUpdate());
    std::vector<KeyEntry> expected = o->entries();
    for (std::uint32_t i = 0; i < 300; ++i) {
        // Because 7919 and 1000 share no factor, the 300 suffixes are distinct and arrive out of
        // order (i=1 gives "Extra 919", i=2 gives "Extra 838"). The inserts therefore land
        // throughout the tree, and record numbers 100 to 399 lie beyond the table's.
        std::string key = o->encodeKey(KeyValue("Extra " + std::to_string(i * 7919 % 1000)));
        ASSERT_TRUE(o->insertKey(key, 100 + i));
        expected.push_back({key, 100 + i});
    }
    ASSERT_TRUE(file_->endUpdate());
    expected = cdxtest::sortedEntries(expected);
    std::string failure;
    // walkTag reads the saved file independently of this driver. An empty failure text means it
    // found the tree well formed.
    EXPECT_EQ(cdxtest::walkTag(path_, "ROOMNAME", "char", &failure), cdxtest::asWalked(expected));
    EXPECT_EQ(failure, "");
    // FACILITY covers every room without a condition, and inserting into ROOMNAME must leave its
    // 42 entries intact.
    EXPECT_EQ(cdxtest::walkTag(path_, "FACILITY", "char").size(), 42u);
}

} // namespace
} // namespace tessarin::xbase
