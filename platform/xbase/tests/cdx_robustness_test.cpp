// Damaged and foreign files, managing tags, and two writers on one file.
#include "cdx_test_support.h"
#include "core/open_file_table.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "support/thread_waits.h"
#include "xbase/cdx_bytes.h"
#include "xbase/cdx_index_file.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/index_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

OrderDefinition tag(std::string name, int keyLength = 10) {
    OrderDefinition d;
    d.tagName = std::move(name);
    d.keyExpression = "UPPER(NAME)";
    d.keyType = KeyType::Character;
    d.keyLength = keyLength;
    return d;
}

std::vector<KeyEntry> someKeys(std::uint32_t count, int keyLength = 10) {
    std::vector<KeyEntry> out;
    for (std::uint32_t r = 1; r <= count; ++r)
        out.push_back({encodeCdxKey(KeyValue("K" + std::to_string(r * 7919 % 100000)), keyLength), r});
    return out;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Reads everything a table could ask of the file; answers whether a failure
// was reported. Never hangs: skipping is bounded by the number of keys.
bool useEverything(IndexFile& file) {
    auto& cdx = static_cast<CdxIndexFile&>(file);
    bool failed = false;
    for (IndexOrder* o : file.orders()) {
        std::vector<KeyEntry> entries;
        failed |= !static_cast<CdxOrder*>(o)->readEntries(entries);
        std::size_t steps = 0;
        for (std::uint32_t r = o->first(); r != 0 && steps < 100000; r = o->next())
            ++steps;
        for (std::uint32_t r = o->last(); r != 0 && steps < 200000; r = o->previous())
            ++steps;
        o->seek("K5");
        o->locate(std::string(std::size_t(o->definition().keyLength), 'K'), 1);
    }
    return failed || !cdx.lastError().ok();
}

class CdxDamage : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_ / "t.cdx";
        Status status = Status::success();
        auto file = createCdxFile(path_, status);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(3000)));
        ASSERT_TRUE(file->buildOrder(tag("SHORT", 4), someKeys(50, 4)));
        auto* cdx = static_cast<CdxIndexFile*>(file.get());
        root_ = cdx->findOrder("NAME")->tree().header().root;
        header_ = cdx->findOrder("NAME")->headerOffset();
        good_ = readAll(path_);
        // Down the leftmost path to a leaf.
        interior_ = root_;
        leaf_ = root_;
        while ((cdx::le16(good_.data() + leaf_) & 2) == 0) {
            interior_ = leaf_;
            leaf_ = cdx::be32(good_.data() + leaf_ + 12 + 10 + 4);
        }
        ASSERT_NE(interior_, leaf_);
    }

    TempFolder dir_;
    std::filesystem::path path_;
    std::string good_;
    std::uint32_t header_ = 0, root_ = 0, interior_ = 0, leaf_ = 0;
};

TEST_F(CdxDamage, IsReportedAndNeverFollowed) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short",
         [](std::string& b) {
             b.resize(1000);
         }},
        {"cut inside a tag",
         [&](std::string& b) {
             b.resize(leaf_ + 100);
         }},
        {"directory root not on a page",
         [](std::string& b) {
             cdx::putLe32(b.data(), 7);
         }},
        {"directory root past the end",
         [](std::string& b) {
             cdx::putLe32(b.data(), 0x7FFFFE00);
         }},
        {"tag key length zero",
         [&](std::string& b) {
             cdx::putLe16(b.data() + header_ + 12, 0);
         }},
        {"tag key length beyond the limit",
         [&](std::string& b) {
             cdx::putLe16(b.data() + header_ + 12, 300);
         }},
        {"tag root past the end",
         [&](std::string& b) {
             cdx::putLe32(b.data() + header_, 0x7FFFFE00);
         }},
        {"leaf count too large",
         [&](std::string& b) {
             cdx::putLe16(b.data() + leaf_ + 2, 0xFFFF);
         }},
        {"leaf entry size zero",
         [&](std::string& b) {
             b[leaf_ + 23] = 0;
         }},
        {"leaf bits do not add up",
         [&](std::string& b) {
             b[leaf_ + 20] = 40;
         }},
        {"leaf keys out of order",
         [&](std::string& b) {
             CdxKeyFormat format{10, ' '};
             CdxNode node;
             ASSERT_TRUE(decodeCdxNode(b.data() + leaf_, format, b.size(), node));
             std::reverse(node.entries.begin(), node.entries.end());
             ASSERT_TRUE(encodeCdxNode(node, format, b.data() + leaf_));
         }},
        {"interior count zero",
         [&](std::string& b) {
             cdx::putLe16(b.data() + interior_ + 2, 0);
         }},
        {"child points at its parent",
         [&](std::string& b) {
             cdx::putBe32(b.data() + interior_ + 12 + 14, root_);
         }},
        {"child past the end",
         [&](std::string& b) {
             cdx::putBe32(b.data() + interior_ + 12 + 14, 0x10000000);
         }},
        {"child points into a header",
         [&](std::string& b) {
             cdx::putBe32(b.data() + interior_ + 12 + 14, 512);
         }},
        {"unknown page kind",
         [&](std::string& b) {
             cdx::putLe16(b.data() + leaf_, 0xFF);
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = good_;
        c.damage(bytes);
        writeAll(path_, bytes);
        Status status = Status::success();
        auto file = openCdxFile(path_, status);
        if (!file) {
            EXPECT_NE(status.message().find("t.cdx"), std::string::npos)
                << c.what << ": " << status.message();
            continue;
        }
        EXPECT_TRUE(useEverything(*file))
            << c.what << ": damage not reported " << header_ << " " << leaf_ << " " << bytes.size();
    }
}

// A tag whose tree points at a page of another tag is built anew without
// handing that page out again: the other tag stays whole.
TEST_F(CdxDamage, ReplacingADamagedTagLeavesOtherTagsWhole) {
    std::uint32_t otherLeaf = 0;
    {
        Status status = Status::success();
        auto file = openCdxFile(path_, status);
        ASSERT_TRUE(file) << status.message();
        otherLeaf = static_cast<CdxIndexFile&>(*file).findOrder("SHORT")->tree().header().root;
    }
    // The last child of the page above the leaves (the first is checked on
    // opening).
    std::string bytes = good_;
    const std::uint32_t last = cdx::le16(bytes.data() + interior_ + 2) - 1;
    cdx::putBe32(bytes.data() + interior_ + 12 + last * 18 + 14, otherLeaf);
    writeAll(path_, bytes);
    const auto shortEntries = cdxtest::asWalked(cdxtest::sortedEntries(someKeys(50, 4)));
    ASSERT_EQ(cdxtest::walkTag(path_, "SHORT", "char"), shortEntries);
    {
        Status status = Status::success();
        auto file = openCdxFile(path_, status);
        ASSERT_TRUE(file) << status.message();
        ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(2000)));
        ASSERT_TRUE(file->buildOrder(tag("THIRD"), someKeys(3000)));
    }
    EXPECT_EQ(cdxtest::walkTag(path_, "SHORT", "char"), shortEntries);
    EXPECT_EQ(cdxtest::walkTag(path_, "NAME", "char"),
              cdxtest::asWalked(cdxtest::sortedEntries(someKeys(2000))));
    EXPECT_EQ(cdxtest::walkTag(path_, "THIRD", "char"),
              cdxtest::asWalked(cdxtest::sortedEntries(someKeys(3000))));
}

// A leaf whose link to its right neighbour points at the root: the insert
// that splits the leaf and would relink that neighbour reports the damage,
// and the root's own links stay as they were.
TEST_F(CdxDamage, ANeighbourLinkToTheRootIsReportedWhenASplitFollowsIt) {
    std::string bytes = good_;
    cdx::putLe32(bytes.data() + leaf_ + 8, root_);
    writeAll(path_, bytes);
    Status status = Status::success();
    auto file = openCdxFile(path_, status);
    ASSERT_TRUE(file) << status.message();
    IndexOrder* order = static_cast<CdxIndexFile&>(*file).findOrder("NAME");
    Status inserted = Status::success();
    // Keys below every other one go into the leftmost leaf until it splits.
    for (std::uint32_t r = 1; r <= 200 && inserted; ++r) {
        ASSERT_TRUE(file->beginUpdate());
        inserted = order->insertKey(encodeCdxKey(KeyValue("A" + std::to_string(1000 + r)), 10), 5000 + r);
        if (Status ended = file->endUpdate(); inserted)
            inserted = ended;
    }
    EXPECT_FALSE(inserted);
    EXPECT_NE(inserted.message().find("beschädigt"), std::string::npos) << inserted.message();
    file.reset();
    const std::string after = readAll(path_);
    EXPECT_EQ(after.substr(root_ + 4, 8), good_.substr(root_ + 4, 8));
}

TEST_F(CdxDamage, RandomBytesNeverCrashOrHang) {
    // A smaller file of two levels, so that every flip lands near a structure
    // (the fuzz target goes much further).
    {
        Status status = Status::success();
        auto file = createCdxFile(path_, status);
        ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(400)));
        ASSERT_TRUE(file->buildOrder(tag("SHORT", 4), someKeys(30, 4)));
    }
    const std::string good = readAll(path_);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] = char(rng());
        writeAll(path_, bytes);
        // Held exclusively, seeks read leaves from their bytes.
        for (const bool exclusive : {false, true}) {
            Status status = Status::success();
            if (auto file = openCdxFile(path_, status)) {
                file->setExclusive(exclusive);
                useEverything(*file);
            }
        }
    }
}

// A node decoded again takes the new page's entries and nothing of the page
// it held before, whether that had more entries, fewer, or another kind.
TEST(CdxNodes, ANodeDecodedAgainHoldsOnlyItsNewPage) {
    const CdxKeyFormat format{10, ' '};
    const std::uint64_t fileSize = 64 * kCdxPageSize;
    auto page = [&](const CdxNode& node) {
        std::string bytes(kCdxPageSize, '\0');
        EXPECT_TRUE(encodeCdxNode(node, format, bytes.data()));
        return bytes;
    };
    CdxNode interior;
    interior.attributes = CdxNode::Root;
    for (int i = 0; i < 6; ++i)
        interior.entries.push_back({"KEY" + std::to_string(i) + "      ", std::uint32_t(10 + i),
                                    std::uint32_t((i + 1) * kCdxPageSize)});
    CdxNode bigLeaf;
    bigLeaf.attributes = CdxNode::Leaf;
    bigLeaf.left = 2 * kCdxPageSize;
    for (int i = 0; i < 20; ++i)
        bigLeaf.entries.push_back({"LEAF " + std::to_string(100 + i) + "  ", std::uint32_t(i + 1), 0});
    CdxNode smallLeaf;
    smallLeaf.attributes = CdxNode::Root | CdxNode::Leaf;
    smallLeaf.entries = {{"A         ", 7, 0}, {"AB        ", 3, 0}};

    std::vector<std::pair<const char*, const CdxNode*>> pages = {
        {"interior", &interior}, {"small leaf", &smallLeaf}, {"big leaf", &bigLeaf},
        {"interior", &interior}, {"big leaf", &bigLeaf},     {"small leaf", &smallLeaf}};
    CdxNode reused;
    for (const auto& [name, wanted] : pages) {
        const std::string bytes = page(*wanted);
        CdxNode fresh;
        ASSERT_TRUE(decodeCdxNode(bytes.data(), format, fileSize, fresh)) << name;
        ASSERT_TRUE(decodeCdxNode(bytes.data(), format, fileSize, reused)) << name;
        EXPECT_EQ(reused.attributes, fresh.attributes) << name;
        EXPECT_EQ(reused.left, fresh.left) << name;
        EXPECT_EQ(reused.right, fresh.right) << name;
        ASSERT_EQ(reused.entries.size(), wanted->entries.size()) << name;
        for (std::size_t i = 0; i < wanted->entries.size(); ++i) {
            EXPECT_EQ(reused.entries[i].key, wanted->entries[i].key) << name << " " << i;
            EXPECT_EQ(reused.entries[i].recno, wanted->entries[i].recno) << name << " " << i;
            EXPECT_EQ(reused.entries[i].child, wanted->entries[i].child) << name << " " << i;
        }
    }

    // A damaged page leaves nothing, neither of itself nor of the page before.
    std::string damaged = page(bigLeaf);
    damaged[20] = 40; // the bits of an entry no longer add up
    ASSERT_TRUE(decodeCdxNode(page(interior).data(), format, fileSize, reused));
    EXPECT_FALSE(decodeCdxNode(damaged.data(), format, fileSize, reused));
    EXPECT_TRUE(reused.entries.empty());
    CdxNode reversed = bigLeaf;
    std::reverse(reversed.entries.begin(), reversed.entries.end());
    const std::string unsorted = page(reversed);
    ASSERT_TRUE(decodeCdxNode(page(smallLeaf).data(), format, fileSize, reused));
    EXPECT_FALSE(decodeCdxNode(unsorted.data(), format, fileSize, reused));
    EXPECT_TRUE(reused.entries.empty());
}

// An entry inserted into a leaf page by moving its bytes leaves the page
// exactly as encoding the changed leaf does, wherever the key goes: keys that
// share much or little with their neighbours, equal keys, keys of nothing but
// pad, NUL-padded keys. An entry that would widen every entry, or does not
// fit, leaves the page as it was.
TEST(CdxNodes, AnEntryInsertedIntoALeafPageGivesThePageEncodingGives) {
    struct Case {
        const char* name;
        CdxKeyFormat format;
        int alphabet;           // letters the keys are made of
        std::uint32_t maxRecno; // record numbers drawn up to this
    };
    const Case cases[] = {
        {"long keys, few letters", {10, ' '}, 3, 5000},
        {"short keys, many equal", {5, ' '}, 2, 300},
        {"NUL pad", {8, '\0'}, 4, 70000},
        {"one byte keys", {1, ' '}, 3, 100},
        {"wide records", {12, ' '}, 26, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        std::mt19937 random(17);
        const int keyLength = c.format.keyLength;
        auto randomKey = [&] {
            // Often shorter than the key, so that the trailing pad varies.
            std::string key(std::size_t(std::uniform_int_distribution<int>(0, keyLength)(random)), 'A');
            for (char& ch : key)
                ch = char('A' + std::uniform_int_distribution<int>(0, c.alphabet - 1)(random));
            key.resize(std::size_t(keyLength), c.format.pad);
            return key;
        };
        CdxNode leaf;
        leaf.attributes = CdxNode::Leaf;
        leaf.left = 3 * kCdxPageSize;
        leaf.right = 9 * kCdxPageSize;
        std::string page(kCdxPageSize, '\x55');
        ASSERT_TRUE(encodeCdxNode(leaf, c.format, page.data())) << c.name;
        int inPlace = 0, refused = 0;
        for (int insert = 0; insert < 400; ++insert) {
            const std::string key = randomKey();
            // Small record numbers mostly, now and then a wide one.
            const std::uint32_t recno =
                insert % 37 == 36 ? c.maxRecno : std::uniform_int_distribution<std::uint32_t>(1, 250)(random);
            const auto at =
                std::partition_point(leaf.entries.begin(), leaf.entries.end(), [&](const CdxNodeEntry& e) {
                    return compareCdxKeys(e.key, e.recno, key, recno) < 0;
                });
            CdxNode grown = leaf;
            grown.entries.insert(grown.entries.begin() + (at - leaf.entries.begin()),
                                 CdxNodeEntry{key, recno, 0});
            std::string encoded(kCdxPageSize, '\0');
            const bool fits = encodeCdxNode(grown, c.format, encoded.data());
            std::string patched = page;
            if (insertIntoLeafPage(patched.data(), leaf, int(at - leaf.entries.begin()), key, recno,
                                   c.format)) {
                ASSERT_TRUE(fits) << c.name << ", insert " << insert;
                ASSERT_EQ(patched, encoded) << c.name << ", insert " << insert;
                ++inPlace;
            } else {
                ASSERT_EQ(patched, page) << c.name << ", insert " << insert;
                ++refused;
            }
            if (!fits)
                break;
            leaf = std::move(grown);
            page = encoded;
        }
        EXPECT_GT(inPlace, 20) << c.name;
        EXPECT_GT(refused, 0) << c.name;
    }
}

TEST(CdxForeignFiles, OtherFormatsAreRefused) {
    TempFolder dir;
    for (const char* name : {"ntx-char.ntx", "rooms.dbf", "test.dbt"}) {
        auto copy = dir / (std::string(name) + ".cdx");
        std::filesystem::copy_file(tessarin::testing::testData("xbase/fixtures") / name, copy);
        Status status = Status::success();
        EXPECT_FALSE(openCdxFile(copy, status)) << name;
        EXPECT_FALSE(status.ok()) << name;
    }
    Status status = Status::success();
    EXPECT_FALSE(openCdxFile(dir / "missing.cdx", status));
    EXPECT_NE(status.message().find("missing.cdx"), std::string::npos);
}

TEST(CdxTags, ReplacingKeepsTheTagsPlaceAndReusesPages) {
    TempFolder dir;
    Status status = Status::success();
    auto file = createCdxFile(dir / "t.cdx", status);
    ASSERT_TRUE(file->buildOrder(tag("FIRST"), someKeys(2000)));
    ASSERT_TRUE(file->buildOrder(tag("second"), someKeys(10)));
    auto size = std::filesystem::file_size(dir / "t.cdx");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file->buildOrder(tag("first"), someKeys(2000)));
    EXPECT_LE(std::filesystem::file_size(dir / "t.cdx"), size + 2 * 512);
    // A smaller tag leaves pages over; they serve the next, larger one.
    for (int keys : {200, 2000, 10, 2000})
        ASSERT_TRUE(file->buildOrder(tag("first"), someKeys(keys)));
    EXPECT_LE(std::filesystem::file_size(dir / "t.cdx"), size + 2 * 512);
    std::vector<std::string> names;
    for (IndexOrder* o : file->orders())
        names.push_back(o->definition().tagName);
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "SECOND"}));
    EXPECT_EQ(cdxtest::walkTag(dir / "t.cdx", "FIRST", "char").size(), 2000u);

    ASSERT_TRUE(file->deleteOrder("First"));
    EXPECT_EQ(file->orders().size(), 1u);
    EXPECT_EQ(cdxtest::walkTagNames(dir / "t.cdx"), (std::vector<std::string>{"SECOND"}));
    EXPECT_FALSE(file->deleteOrder("FIRST"));
    ASSERT_TRUE(file->buildOrder(tag("THIRD"), someKeys(2000)));
    EXPECT_LE(std::filesystem::file_size(dir / "t.cdx"), size + 4 * 512);
    EXPECT_EQ(cdxtest::walkTag(dir / "t.cdx", "SECOND", "char").size(), 10u);
    EXPECT_EQ(cdxtest::walkTag(dir / "t.cdx", "THIRD", "char").size(), 2000u);
}

TEST(CdxTags, BadNamesAndKeysAreRefusedWithoutChangingTheFile) {
    TempFolder dir;
    Status status = Status::success();
    auto file = createCdxFile(dir / "t.cdx", status);
    ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(5)));
    const std::string before = readAll(dir / "t.cdx");
    for (const OrderDefinition& d : {tag("ELEVENCHARS"), tag(""), tag("TOOLONG", 241), tag("ZERO", 0)}) {
        Status s = file->buildOrder(d, someKeys(5));
        EXPECT_FALSE(s.ok()) << d.tagName;
        EXPECT_FALSE(s.message().empty());
    }
    EXPECT_EQ(readAll(dir / "t.cdx"), before);
    EXPECT_TRUE(file->buildOrder(tag("MAXKEY", 240), someKeys(5, 240)));
}

TEST(CdxSharing, ASecondOpenSeesChangesOfTheFirst) {
    TempFolder dir;
    Status status = Status::success();
    auto writer = createCdxFile(dir / "t.cdx", status);
    ASSERT_TRUE(writer->buildOrder(tag("NAME"), someKeys(500)));
    auto reader = openCdxFile(dir / "t.cdx", status);
    ASSERT_TRUE(reader);
    IndexOrder* r = reader->orders().front();
    IndexOrder* w = writer->orders().front();
    EXPECT_FALSE(r->seek("A").found);
    ASSERT_TRUE(w->insertKey("A         ", 999));
    EXPECT_EQ(r->seek("A").recno, 999u);
    // A reader in the middle of a skip keeps its place across the change.
    std::uint32_t firstRecno = r->first();
    EXPECT_EQ(firstRecno, 999u);
    ASSERT_TRUE(writer->beginUpdate());
    for (std::uint32_t i = 0; i < 300; ++i)
        ASSERT_TRUE(w->insertKey(encodeCdxKey(KeyValue("B" + std::to_string(i)), 10), 1000 + i));
    ASSERT_TRUE(writer->endUpdate());
    std::size_t seen = 1;
    while (r->next() != 0)
        ++seen;
    EXPECT_EQ(seen, 801u);
    // A new tag shows up on the other open.
    ASSERT_TRUE(writer->buildOrder(tag("OTHER"), someKeys(3)));
    ASSERT_TRUE(reader->refresh());
    EXPECT_EQ(reader->orders().size(), 2u);
    EXPECT_EQ(static_cast<CdxIndexFile*>(reader.get())->findOrder("other")->entries().size(), 3u);
}

TEST(CdxSharing, AnOpenFileIsInUseAndCannotBeCreatedAnew) {
    TempFolder dir;
    const auto path = dir / "t.cdx";
    Status status = Status::success();
    {
        auto file = createCdxFile(path, status);
        ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(10)));
        auto second = openCdxFile(path, status);
        ASSERT_TRUE(second);
        EXPECT_TRUE(OpenFileTable::isOpenHere(path));
        // Replacing the file under the other opens would lose their tags.
        EXPECT_FALSE(createCdxFile(path, status));
        EXPECT_FALSE(status.ok());
        second.reset();
        EXPECT_TRUE(OpenFileTable::isOpenHere(path));
        EXPECT_EQ(file->orders().front()->entries().size(), 10u);
    }
    EXPECT_FALSE(OpenFileTable::isOpenHere(path));
    EXPECT_TRUE(createCdxFile(path, status));
}

TEST(CdxSharing, AnotherProcessWaitsForTheLockAndSeesTheChange) {
    TempFolder dir;
    Status status = Status::success();
    auto file = createCdxFile(dir / "t.cdx", status);
    ASSERT_TRUE(file->buildOrder(tag("NAME"), someKeys(100)));
    const auto marker = dir / "child-done";
    int ready[2], asking[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(asking), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Status s = Status::success();
        auto other = openCdxFile(dir / "t.cdx", s);
        bool ok = other && other->beginUpdate();
        char c = 1;
        (void)::write(ready[1], &c, 1);
        // The parent asks for the lock, and waits for it.
        ok =
            ok && ::read(asking[0], &c, 1) == 1 && tessarin::testing::ThreadWaitWatch(::getppid()).sawAWait();
        ok = ok && other->orders().front()->insertKey("CHILD     ", 5000);
        std::ofstream(marker) << "done"; // still holding the lock
        ok = ok && other->endUpdate();
        ::_exit(ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(::write(asking[1], &c, 1), 1);
    ASSERT_TRUE(file->beginUpdate());
    // The lock was only granted once the other process had finished.
    EXPECT_TRUE(std::filesystem::exists(marker));
    IndexOrder* o = file->orders().front();
    EXPECT_TRUE(o->insertKey("PARENT    ", 6000));
    ASSERT_TRUE(file->endUpdate());
    EXPECT_EQ(tessarin::testing::exitStatusOf(child), 0);
    auto walked = cdxtest::walkTag(dir / "t.cdx", "NAME", "char");
    EXPECT_EQ(walked.size(), 102u);
    EXPECT_TRUE(o->seek("CHILD").found);
    EXPECT_TRUE(o->seek("PARENT").found);
}

// A reader in fast mode holds the pages it read when another process marks
// the tag for its rebuild, as a pack or a rebuild does before it writes the
// tree anew. The reader's next read that needs a page from the file finds
// the file changed, reads it again and makes the read once more on the tag
// as it is now: one without a tree, whose build did not end. Every way of
// reading the tag says so, naming the tag.
TEST(CdxSharing, AReadMadeAgainAfterAnotherProcessMarkedTheTagMeetsTheMark) {
    TempFolder dir;
    const auto path = dir / "t.cdx";
    const std::vector<KeyEntry> keys = cdxtest::sortedEntries(someKeys(20000)); // many leaves
    {
        Status status = Status::success();
        auto file = createCdxFile(path, status);
        ASSERT_TRUE(file) << status.message();
        ASSERT_TRUE(file->buildOrder(tag("NAME"), keys));
    }
    const std::string built = readAll(path);
    // An entry in the middle, far from the first leaf and from the last
    // ones, which lie beside the root that a read from the top reads.
    const KeyEntry& middle = keys[keys.size() / 2];
    const struct {
        const char* what;
        std::function<Status(CdxIndexFile&, CdxOrder&)> read;
    } reads[] = {
        {"skipping on from the first entry",
         [&](CdxIndexFile& file, CdxOrder& order) {
             std::size_t passed = 1;
             while (order.next() != 0 && passed < keys.size())
                 ++passed;
             EXPECT_LT(passed, keys.size() / 2);
             return file.navigationDamage();
         }},
        {"a seek",
         [&](CdxIndexFile& file, CdxOrder& order) {
             EXPECT_FALSE(order.seek(middle.encodedKey).found);
             return file.navigationDamage();
         }},
        {"onto an entry by its key and record",
         [&](CdxIndexFile& file, CdxOrder& order) {
             EXPECT_FALSE(order.locate(middle.encodedKey, middle.recno));
             return file.navigationDamage();
         }},
        {"every entry",
         [](CdxIndexFile&, CdxOrder& order) {
             std::vector<KeyEntry> entries;
             return order.readEntries(entries);
         }},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        writeAll(path, built);
        Status status = Status::success();
        auto reader = CdxIndexFile::open(path, status);
        ASSERT_TRUE(reader) << status.message();
        reader->setFastRead(true);
        CdxOrder& order = *reader->findOrder("NAME");
        ASSERT_EQ(order.first(), keys.front().recno); // the pages down to the first leaf are held now
        ASSERT_EQ(tessarin::testing::exitStatusOfForked([&] {
                      Status s = Status::success();
                      auto other = CdxIndexFile::open(path, s);
                      return other && other->markForRebuild() ? 0 : 1;
                  }),
                  0);
        const Status met = read.read(*reader, order);
        EXPECT_NE(met.message().find("Der Index NAME in " + path.string() +
                                     " ist beschädigt (sein Aufbau wurde nicht beendet)"),
                  std::string::npos)
            << met.message();
    }
}
} // namespace
} // namespace tessarin::xbase
