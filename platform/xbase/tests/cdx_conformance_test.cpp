// Files this driver writes, read back by the independent Perl reader of the
// conformance kit, and random changes checked against a model.
#include "cdx_test_support.h"
#include "support/temp_folder.h"
#include "xbase/cdx_index_file.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/cdx_node.h"
#include "xbase/index_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace tessarin::xbase {
namespace {

using cdxtest::WalkedEntry;
using tessarin::testing::TempFolder;

OrderDefinition characterTag(std::string name, int keyLength, std::string expression = "UPPER(NAME)") {
    OrderDefinition d;
    d.tagName = std::move(name);
    d.keyExpression = std::move(expression);
    d.keyType = KeyType::Character;
    d.keyLength = keyLength;
    return d;
}

IndexOrder* orderNamed(IndexFile& file, const std::string& name) {
    for (IndexOrder* o : file.orders())
        if (o->definition().tagName == name)
            return o;
    return nullptr;
}

// Names with long shared beginnings, blanks inside and at the end, and
// repeats, so that the leaves use every kind of compression.
std::string sampleName(std::mt19937& rng) {
    static const char* stems[] = {"MUELLER", "MÜLLER", "MEIER", "MAIER", "SCHMIDT",
                                  "SCHMITT", "A",      "",      "ZZ TOP"};
    std::string name = stems[rng() % 9];
    if (rng() % 3)
        name += " " + std::to_string(rng() % 500);
    return name;
}

// The model of a tag: its entries in tree order.
using Model = std::set<std::pair<std::string, std::uint32_t>>;

std::vector<KeyEntry> modelEntries(const Model& model) {
    std::vector<KeyEntry> out;
    for (const auto& [key, recno] : model)
        out.push_back({key, recno});
    return out;
}

void expectSameEntries(const std::vector<KeyEntry>& actual, const std::vector<KeyEntry>& expected,
                       const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].encodedKey, expected[i].encodedKey) << what << " #" << i;
        ASSERT_EQ(actual[i].recno, expected[i].recno) << what << " #" << i;
    }
}

// A rebuild reserves the pages its keys can take at most from the number of
// entries every full leaf holds at least: as many entries of the widest kind
// (no byte shared with the key before, none left off at the end, the
// highest record number) fit into one leaf, and one more does not.
TEST(CdxConformance, AsManyEntriesAsALeafHoldsAtLeastFitIntoOneLeafAtTheirWidest) {
    for (const int keyLength : {1, 4, 8, 20, 100, 240}) {
        SCOPED_TRACE(keyLength);
        const CdxKeyFormat format{keyLength, ' '};
        const int atLeast = cdxLeafEntriesAtLeast(format);
        ASSERT_GE(atLeast, 1);
        CdxNode leaf;
        leaf.attributes = CdxNode::Leaf;
        for (int i = 0; i <= atLeast; ++i)
            leaf.entries.push_back(
                {std::string(1, char(0x21 + i % 90)) + std::string(keyLength - 1, 'x'), 0xFFFFFFFFu, 0});
        char page[kCdxPageSize];
        EXPECT_FALSE(encodeCdxNode(leaf, format, page)) << "the bound is not the least";
        leaf.entries.pop_back();
        EXPECT_TRUE(encodeCdxNode(leaf, format, page)) << "a full leaf may hold fewer";
    }
}

TEST(CdxConformance, TagsOfEveryKeyTypeReadBackByTheWalker) {
    TempFolder dir;
    const auto path = dir / "people.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    ASSERT_TRUE(file) << status.message();

    std::mt19937 rng(7);
    const std::uint32_t count = 4000; // several levels of nodes
    std::vector<KeyEntry> names, numbers, dates, composite;
    std::vector<double> numberValues(count + 1), dateValues(count + 1);
    for (std::uint32_t r = 1; r <= count; ++r) {
        names.push_back({encodeCdxKey(KeyValue(sampleName(rng)), 20), r});
        double number = double(int(rng() % 20001) - 10000) / 4; // exact in binary and in decimal
        numberValues[r] = number;
        numbers.push_back({encodeCdxKey(KeyValue(number), 8), r});
        XDate date =
            (r % 10 == 0) ? XDate() : XDate::fromJulianDay(2451545 + std::int64_t(rng() % 9000) - 4000);
        dateValues[r] = double(date.julianDay());
        dates.push_back({encodeCdxKey(KeyValue(date), 8), r});
        char buf[64];
        std::snprintf(buf, sizeof buf, "%8u", unsigned(rng() % 300));
        composite.push_back({encodeCdxKey(KeyValue(std::string(buf) + sampleName(rng)), 31), r});
    }
    OrderDefinition number;
    number.tagName = "NR";
    number.keyExpression = "NR";
    number.keyType = KeyType::Numeric;
    OrderDefinition date = number;
    date.tagName = "DATUM";
    date.keyExpression = "D_BEARB";
    date.keyType = KeyType::Date;
    OrderDefinition descending = characterTag("NAMEDESC", 20);
    descending.descending = true;
    OrderDefinition unique = characterTag("NAMEUNIQ", 20);
    unique.unique = true;
    OrderDefinition filtered = characterTag("NAMEFOR", 20);
    filtered.forExpression = "NR > 0";
    std::vector<KeyEntry> positive;
    for (const KeyEntry& e : names)
        if (numberValues[e.recno] > 0)
            positive.push_back(e);

    ASSERT_TRUE(file->buildOrder(characterTag("NAME", 20), names));
    ASSERT_TRUE(file->buildOrder(number, numbers));
    ASSERT_TRUE(file->buildOrder(date, dates));
    ASSERT_TRUE(file->buildOrder(characterTag("KOMBI", 31, "STR(P_NR,8,0)+UPPER(Z_NAME)"), composite));
    ASSERT_TRUE(file->buildOrder(descending, names));
    ASSERT_TRUE(file->buildOrder(unique, names));
    ASSERT_TRUE(file->buildOrder(filtered, positive));

    EXPECT_EQ(cdxtest::walkTagNames(path),
              (std::vector<std::string>{"DATUM", "KOMBI", "NAME", "NAMEDESC", "NAMEFOR", "NAMEUNIQ", "NR"}));

    const auto sortedNames = cdxtest::sortedEntries(names);
    EXPECT_EQ(cdxtest::walkTag(path, "NAME", "char"), cdxtest::asWalked(sortedNames));
    EXPECT_EQ(cdxtest::walkTag(path, "KOMBI", "char"), cdxtest::asWalked(cdxtest::sortedEntries(composite)));
    EXPECT_EQ(cdxtest::walkTag(path, "NAMEFOR", "char"), cdxtest::asWalked(cdxtest::sortedEntries(positive)));
    // Descending tags keep ascending order on disk.
    EXPECT_EQ(cdxtest::walkTag(path, "NAMEDESC", "char"), cdxtest::asWalked(sortedNames));
    std::vector<KeyEntry> firstOfEach;
    for (const KeyEntry& e : sortedNames)
        if (firstOfEach.empty() || firstOfEach.back().encodedKey != e.encodedKey)
            firstOfEach.push_back(e);
    EXPECT_EQ(cdxtest::walkTag(path, "NAMEUNIQ", "char"), cdxtest::asWalked(firstOfEach));

    for (auto [tag, values] : {std::pair{"NR", &numberValues}, std::pair{"DATUM", &dateValues}}) {
        std::vector<WalkedEntry> walked = cdxtest::walkTag(path, tag, "num");
        auto expected = cdxtest::sortedEntries(std::string(tag) == "NR" ? numbers : dates);
        ASSERT_EQ(walked.size(), expected.size()) << tag;
        for (std::size_t i = 0; i < walked.size(); ++i) {
            ASSERT_EQ(walked[i].recno, expected[i].recno) << tag << " #" << i;
            EXPECT_DOUBLE_EQ(std::stod(walked[i].key), (*values)[walked[i].recno]) << tag << " #" << i;
        }
    }

    // The same file opened again: definitions and order as written.
    file.reset();
    auto reopened = openCdxFile(path, status);
    ASSERT_TRUE(reopened) << status.message();
    std::vector<std::string> order;
    for (IndexOrder* o : reopened->orders())
        order.push_back(o->definition().tagName);
    EXPECT_EQ(order,
              (std::vector<std::string>{"NAME", "NR", "DATUM", "KOMBI", "NAMEDESC", "NAMEUNIQ", "NAMEFOR"}));
    IndexOrder* desc = orderNamed(*reopened, "NAMEDESC");
    EXPECT_TRUE(desc->definition().descending);
    EXPECT_TRUE(orderNamed(*reopened, "NAMEUNIQ")->definition().unique);
    EXPECT_EQ(orderNamed(*reopened, "NAMEFOR")->definition().forExpression, "NR > 0");
    EXPECT_EQ(orderNamed(*reopened, "NR")->definition().keyType, KeyType::Numeric);
    std::vector<KeyEntry> backwards(sortedNames.rbegin(), sortedNames.rend());
    expectSameEntries(desc->entries(), backwards, "descending");
    EXPECT_EQ(desc->first(), backwards.front().recno);
    EXPECT_EQ(desc->next(), backwards[1].recno);
    EXPECT_EQ(desc->last(), backwards.back().recno);
}

TEST(CdxConformance, DescendingSeekFindsTheFirstMatchGoingBackwards) {
    TempFolder dir;
    Status status = Status::success();
    auto file = createCdxFile(dir / "d.cdx", status);
    OrderDefinition d = characterTag("DESC", 4);
    d.descending = true;
    ASSERT_TRUE(file->buildOrder(d, {{"AA  ", 1}, {"AB  ", 2}, {"AB  ", 3}, {"AC  ", 4}, {"B   ", 5}}));
    IndexOrder* o = file->orders().front();
    struct Case {
        std::string prefix;
        bool found;
        std::uint32_t recno;
    };
    for (const Case& c :
         std::vector<Case>{{"AB", true, 3}, // the highest record of the equal keys comes first
                           {"A", true, 4},
                           {"ABZ", false, 3}, // soft: the next key going down
                           {"B", true, 5},
                           {"C", false, 5},
                           {"0", false, 0}}) {
        SeekResult r = o->seek(c.prefix);
        EXPECT_EQ(r.found, c.found) << c.prefix;
        EXPECT_EQ(r.recno, c.recno) << c.prefix;
    }
    o->seek("AB");
    EXPECT_EQ(o->next(), 2u);
    EXPECT_EQ(o->next(), 1u);
    EXPECT_EQ(o->next(), 0u);
}

struct RandomCase {
    int keyLength;
    std::uint32_t records;
    const char* name;
};

// Names each case in the test's name, which stays the same from run to run.
void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << "KeyLength" << c.keyLength;
}

class CdxRandomChanges : public ::testing::TestWithParam<RandomCase> {};

// Bulk build, then hundreds of removes, key changes and inserts, checked
// against the model and against the Perl reader; 240-byte keys leave two
// keys per interior page and make very deep trees.
TEST_P(CdxRandomChanges, MatchModelAndWalker) {
    const RandomCase& c = GetParam();
    TempFolder dir;
    const auto path = dir / "random.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    ASSERT_TRUE(file);
    std::mt19937 rng(c.keyLength * 31 + c.records);
    auto randomKey = [&] {
        std::string k = sampleName(rng);
        if (c.keyLength > 40)
            k = std::string(std::size_t(rng() % 200), 'X') + k;
        return encodeCdxKey(KeyValue(k), c.keyLength);
    };
    Model model;
    std::vector<KeyEntry> initial;
    std::map<std::uint32_t, std::string> keyOf;
    for (std::uint32_t r = 1; r <= c.records; ++r) {
        std::string key = randomKey();
        initial.push_back({key, r});
        model.insert({key, r});
        keyOf[r] = key;
    }
    ASSERT_TRUE(file->buildOrder(characterTag("T", c.keyLength), initial));
    // A second tag in the same file shares the free pages and must not change.
    ASSERT_TRUE(file->buildOrder(characterTag("OTHER", 10), {{"KEEP      ", 1}, {"ME        ", 2}}));
    IndexOrder* o = orderNamed(*file, "T");
    std::uint32_t nextRecno = c.records + 1;

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(file->beginUpdate());
        for (int i = 0; i < 100; ++i) {
            auto victim = keyOf.begin();
            std::advance(victim, rng() % keyOf.size());
            ASSERT_TRUE(o->removeKey(victim->second, victim->first));
            model.erase({victim->second, victim->first});
            keyOf.erase(victim);
        }
        for (int i = 0; i < 100; ++i) {
            auto changed = keyOf.begin();
            std::advance(changed, rng() % keyOf.size());
            std::string key = randomKey();
            ASSERT_TRUE(o->removeKey(changed->second, changed->first));
            ASSERT_TRUE(o->insertKey(key, changed->first));
            model.erase({changed->second, changed->first});
            model.insert({key, changed->first});
            changed->second = key;
        }
        for (int i = 0; i < 100; ++i) {
            std::string key = randomKey();
            ASSERT_TRUE(o->insertKey(key, nextRecno));
            model.insert({key, nextRecno});
            keyOf[nextRecno++] = key;
        }
        ASSERT_TRUE(file->endUpdate());
        expectSameEntries(o->entries(), modelEntries(model),
                          std::string(c.name) + " round " + std::to_string(round));
    }
    EXPECT_EQ(cdxtest::walkTag(path, "T", "char"), cdxtest::asWalked(modelEntries(model)));
    EXPECT_EQ(cdxtest::walkTag(path, "OTHER", "char"), (std::vector<WalkedEntry>{{"KEEP", 1}, {"ME", 2}}));

    // Navigation and seeks agree with the model.
    std::vector<std::uint32_t> forward;
    for (std::uint32_t r = o->first(); r != 0; r = o->next())
        forward.push_back(r);
    std::vector<std::uint32_t> expected;
    for (const auto& [key, recno] : model)
        expected.push_back(recno);
    EXPECT_EQ(forward, expected);
    // Held exclusively, seeks read leaves from their bytes.
    for (int i = 0; i < 400; ++i) {
        file->setExclusive(i % 2 == 1);
        std::string prefix = randomKey().substr(0, 1 + rng() % std::size_t(c.keyLength));
        auto it = std::find_if(model.begin(), model.end(),
                               [&](const auto& e) { return e.first.compare(0, prefix.size(), prefix) >= 0; });
        SeekResult r = o->seek(prefix);
        EXPECT_EQ(r.recno, it == model.end() ? 0u : it->second) << prefix;
        EXPECT_EQ(r.found, it != model.end() && it->first.compare(0, prefix.size(), prefix) == 0) << prefix;
    }
    // Removing everything leaves a valid empty tag.
    ASSERT_TRUE(file->beginUpdate());
    for (const auto& [recno, key] : keyOf)
        ASSERT_TRUE(o->removeKey(key, recno));
    ASSERT_TRUE(file->endUpdate());
    EXPECT_EQ(o->first(), 0u);
    EXPECT_TRUE(o->entries().empty());
    EXPECT_TRUE(cdxtest::walkTag(path, "T", "char").empty());
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, CdxRandomChanges,
                         ::testing::Values(RandomCase{20, 3000, "names"}, RandomCase{240, 400, "long"},
                                           RandomCase{1, 2000, "one byte"}));

// Keys of a few letters and blanks share long beginnings and end in blanks of
// every length, and many repeat across leaves: a seek must land on the first
// key that does not begin below the prefix, wherever the prefix leaves the
// keys it passes, held exclusively (pages searched as bytes) or shared.
TEST(CdxConformance, SeeksOverKeysWithLongSharedBeginningsMatchALinearSearch) {
    TempFolder dir;
    const auto path = dir / "prefixes.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    ASSERT_TRUE(file);
    constexpr int kKeyLength = 12;
    std::mt19937 rng(17);
    std::vector<KeyEntry> entries;
    for (std::uint32_t r = 1; r <= 6000; ++r) {
        std::string key = "MA";
        const std::size_t length = rng() % (kKeyLength - 1);
        for (std::size_t i = 0; i < length; ++i)
            key += " AB"[rng() % 3];
        entries.push_back({encodeCdxKey(KeyValue(key), kKeyLength), r});
    }
    ASSERT_TRUE(file->buildOrder(characterTag("T", kKeyLength), entries));
    IndexOrder* o = orderNamed(*file, "T");
    const std::vector<KeyEntry> sorted = cdxtest::sortedEntries(entries);

    std::vector<std::string> prefixes = {"",
                                         "\x01",
                                         "M",
                                         "MA",
                                         "MB",
                                         "Z",
                                         "\xff",
                                         "MA\x10",
                                         "MAB\x10",
                                         "MA" + std::string(kKeyLength - 2, 'B'),
                                         "MA" + std::string(kKeyLength - 1, 'B')};
    for (std::size_t i = 0; i < sorted.size(); i += 7) {
        const std::string& key = sorted[i].encodedKey;
        for (std::size_t length = 1; length <= key.size(); ++length) {
            std::string prefix = key.substr(0, length);
            prefixes.push_back(prefix);
            // Just below and just above the key's beginning, at its last byte.
            for (const int change : {-1, +1}) {
                std::string near = prefix;
                near.back() = char(static_cast<unsigned char>(near.back()) + change);
                prefixes.push_back(near);
            }
        }
    }
    for (const bool exclusive : {true, false}) {
        file->setExclusive(exclusive);
        for (const std::string& p : prefixes) {
            const std::string prefix = p.substr(0, kKeyLength);
            auto first = std::find_if(sorted.begin(), sorted.end(), [&](const KeyEntry& e) {
                return e.encodedKey.compare(0, prefix.size(), prefix) >= 0;
            });
            const SeekResult result = o->seek(prefix);
            const std::string what = (exclusive ? "exclusive '" : "shared '") + prefix + "'";
            ASSERT_EQ(result.recno, first == sorted.end() ? 0u : first->recno) << what;
            ASSERT_EQ(result.found,
                      first != sorted.end() && first->encodedKey.compare(0, prefix.size(), prefix) == 0)
                << what;
            // The order goes on from there in key order.
            if (first != sorted.end() && first + 1 != sorted.end()) {
                ASSERT_EQ(o->next(), (first + 1)->recno) << what;
            }
        }
    }
}

TEST(CdxConformance, KeysInsertedOneByOneIntoAnEmptyTagGrowTheTree) {
    TempFolder dir;
    const auto path = dir / "grow.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    OrderDefinition number;
    number.tagName = "NR";
    number.keyExpression = "NR";
    number.keyType = KeyType::Numeric;
    ASSERT_TRUE(file->buildOrder(number, {}));
    IndexOrder* o = file->orders().front();
    std::vector<KeyEntry> expected;
    std::mt19937 rng(3);
    ASSERT_TRUE(file->beginUpdate());
    for (std::uint32_t r = 1; r <= 70000; r += 7) { // record numbers beyond 16 bits widen the leaf entries
        double value = double(rng() % 100000) - 50000;
        std::string key = o->encodeKey(KeyValue(value));
        ASSERT_TRUE(o->insertKey(key, r));
        expected.push_back({key, r});
    }
    ASSERT_TRUE(file->endUpdate());
    expected = cdxtest::sortedEntries(expected);
    expectSameEntries(o->entries(), expected, "grown");
    auto walked = cdxtest::walkTag(path, "NR", "num");
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < walked.size(); ++i) {
        ASSERT_EQ(walked[i].recno, expected[i].recno) << i;
        ASSERT_DOUBLE_EQ(std::stod(walked[i].key), decodeCdxDouble(expected[i].encodedKey)) << i;
    }
}

// A tag of more leaves than a file in shared use keeps decoded: leaves leave
// the cache and their memory is used for the next pages read, while inserts
// change pages. Every key is still found with its record, and the tag ends
// up holding exactly the keys put in.
TEST(CdxConformance, ATagLargerThanTheCacheReadsAndGrowsThroughManyDecodes) {
    TempFolder dir;
    const auto path = dir / "large.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    ASSERT_TRUE(file) << status.message();
    constexpr int kKeyLength = 30;
    // Random letters share little, so that a leaf holds few keys.
    std::mt19937 rng(17);
    auto randomKey = [&] {
        std::string key(kKeyLength, ' ');
        for (char& c : key)
            c = char('A' + rng() % 26);
        return key;
    };
    std::vector<KeyEntry> entries;
    std::set<std::string> used;
    for (std::uint32_t r = 1; r <= 330000; ++r) {
        std::string key = randomKey();
        if (used.insert(key).second)
            entries.push_back({key, r});
    }
    ASSERT_TRUE(file->buildOrder(characterTag("T", kKeyLength), entries));
    IndexOrder* o = file->orders().front();
    std::vector<KeyEntry> expected = entries;
    // A key of nearly every leaf, in random order.
    std::vector<KeyEntry> sought;
    std::vector<KeyEntry> sorted = cdxtest::sortedEntries(entries);
    for (std::size_t i = 0; i < sorted.size(); i += 7)
        sought.push_back(sorted[i]);
    std::shuffle(sought.begin(), sought.end(), rng);
    std::uint32_t nextRecno = 400000;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        const SeekResult found = o->seek(sought[i].encodedKey);
        ASSERT_TRUE(found.found) << i;
        ASSERT_EQ(found.recno, sought[i].recno) << i;
        if (i % 8 == 0) {
            std::string key = randomKey();
            if (!used.insert(key).second)
                continue;
            ASSERT_TRUE(file->beginUpdate());
            ASSERT_TRUE(o->insertKey(key, nextRecno));
            ASSERT_TRUE(file->endUpdate());
            expected.push_back({key, nextRecno++});
        }
    }
    expectSameEntries(o->entries(), cdxtest::sortedEntries(expected), "grown");
}

} // namespace
} // namespace tessarin::xbase
