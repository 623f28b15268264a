// Files written here, read back by an independent reader (Perl XBase::Index).
#include "ntx_test_support.h"

#include "xbase/ntx_file.h"

#include <cmath>
#include <functional>
#include <map>
#include <random>

using namespace tessarin;
using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// What the reader prints for a key: character keys as stored, numbers as
// numbers, dates as their digits (0 for the empty date).
std::string printedKey(const KeyValue& value, const std::string& stored) {
    // "%g" prints the drawn numbers plainly, e.g. -12.5 as "-12.5", so they can be compared with
    // the reader's text.
    if (const auto* number = std::get_if<double>(&value)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", *number);
        return text;
    }
    if (const auto* date = std::get_if<XDate>(&value))
        return date->isEmpty() ? "0" : date->toDtos();
    // Character keys are compared as the padded bytes that were stored.
    return stored;
}

// type selects how the Perl walk reads keys; keySize and decimals go to both the encoder and the
// definition; make draws one key value from the generator.
struct Written {
    std::string type;
    int keySize;
    int decimals;
    bool descending;
    std::function<KeyValue(std::mt19937&)> make;
};

// Names each case in the test's name, which stays the same from run to run.
void PrintTo(const Written& w, std::ostream* os) {
    *os << w.type << w.keySize << (w.descending ? "Descending" : "");
}

class NtxConformance : public NtxTempDir, public ::testing::WithParamInterface<Written> {};

} // namespace

TEST_P(NtxConformance, IndependentReaderSeesOurOrderAfterBuildAndAfterChanges) {
    if (!perlReaderAvailable()) {
        GTEST_SKIP() << "Perl XBase::Index is not installed";
    }
    const Written w = GetParam();
    // A fixed seed gives the same keys and order on every run.
    std::mt19937 random(11);
    // Enough keys for three or more levels.
    std::vector<KeyEntry> entries;
    // A value drawn twice gives the same stored key, so its entry is simply written again.
    std::map<std::string, std::string> printed; // stored key -> what the reader prints
    for (std::uint32_t r = 1; r <= 6000; ++r) {
        const KeyValue value = w.make(random);
        const std::string stored = encodeNtxKey(value, w.keySize, w.decimals);
        printed[stored] = printedKey(value, stored);
        entries.push_back({stored, r});
    }
    const auto path = dir / "CONF.NTX";
    Status status = Status::success();
    // The order's direction follows the case's descending flag.
    auto file = NtxFile::create(path, ntxDefinition("KEY", w.keySize, w.decimals, false, w.descending),
                                entries, status);
    ASSERT_TRUE(file) << status.message();

    // Both walks must list the same keys in the same order: the printed text and the record number
    // at each position.
    auto compare = [&](const char* when) {
        const std::vector<KeyEntry> ours = file->order().entries();
        const auto theirs = walkWithPerl(path, w.type);
        ASSERT_EQ(theirs.size(), ours.size()) << when;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // A stored key missing from the map would compare against an empty string and fail
            // here.
            ASSERT_EQ(theirs[i].first, printed[ours[i].encodedKey]) << when << " at " << i;
            ASSERT_EQ(theirs[i].second, ours[i].recno) << when << " at " << i;
        }
    };
    compare("after the build");

    // Remove a third, add as many new ones: splits, merges, a reused free list.
    ASSERT_TRUE(file->beginUpdate().ok());
    // Records 1, 4, 7 … 5998 are 2000 removals; entries[r − 1] holds record r's key.
    for (std::uint32_t r = 1; r <= 6000; r += 3)
        ASSERT_TRUE(file->order().removeKey(entries[r - 1].encodedKey, r).ok());
    // 2000 new keys continue the same random sequence, so the run stays repeatable.
    for (std::uint32_t r = 6001; r <= 8000; ++r) {
        const KeyValue value = w.make(random);
        const std::string stored = encodeNtxKey(value, w.keySize, w.decimals);
        printed[stored] = printedKey(value, stored);
        ASSERT_TRUE(file->order().insertKey(stored, r).ok());
    }
    ASSERT_TRUE(file->endUpdate().ok());
    // 6000 − 2000 + 2000 leaves 6000 entries.
    ASSERT_EQ(file->order().entries().size(), 8000u - 2000u);
    compare("after changes");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NtxConformance,
    ::testing::Values(Written{"char", 12, 0, false,
                              [](std::mt19937& r) {
                                  std::string s;
                                  // Between 1 and 10 capital letters in a 12-byte key, so every
                                  // key carries padding.
                                  for (int i = 0, n = int(r() % 10) + 1; i < n; ++i)
                                      s.push_back(char('A' + r() % 26));
                                  return KeyValue(s);
                              }},
                      Written{"char", 116, 0, false,
                              [](std::mt19937& r) {
                                  // A drawing-table key: number, upper-cased name, date.
                                  std::string s = ntxNumberText(double(r() % 50), 8, 0) + "PLAN" +
                                                  std::to_string(r() % 300) + ".DWG";
                                  // 108 characters plus 8 date digits, or 8 blanks for no date,
                                  // fill exactly the 116-byte key.
                                  s.resize(108, ' ');
                                  return KeyValue(
                                      s + (r() % 5 ? XDate::fromJulianDay(2451545 + r() % 900).toDtos()
                                                   : "        "));
                              }},
                      Written{"char", 10, 0, true,
                              [](std::mt19937& r) {
                                  // Decimal text from 0 to 99999 in a 10-byte descending key.
                                  return KeyValue(std::to_string(r() % 100000));
                              }},
                      Written{"num", 8, 0, false,
                              [](std::mt19937& r) {
                                  // Whole numbers from −10000 to 10000 in an 8-byte key.
                                  return KeyValue(double(int(r() % 20001) - 10000));
                              }},
                      Written{"num", 10, 2, false,
                              [](std::mt19937& r) {
                                  // Hundredths from −1000.00 to 1000.00, stored with 2 decimals in
                                  // a 10-byte key.
                                  return KeyValue(std::round((double(r() % 200001) - 100000.0)) / 100.0);
                              }},
                      Written{"date", 8, 0, false, [](std::mt19937& r) {
                                  // One draw in ten gives the empty date, which the reader prints
                                  // as "0".
                                  return r() % 10 ? KeyValue(XDate::fromJulianDay(2440000 + r() % 30000))
                                                  : KeyValue(XDate());
                              }}));

TEST_F(NtxTempDir, KeysUpTo256BytesFitAndLongerOnesAreRefused) {
    // UPPER(NAME) on a 256-character name: the longest key the format holds,
    // two keys a page.
    std::vector<KeyEntry> entries;
    for (std::uint32_t r = 1; r <= 200; ++r)
        entries.push_back(
            {encodeNtxKey(std::string("PROJEKT ") + std::to_string(r * 7919 % 1000), 256, 0), r});
    Status status = Status::success();
    auto file = createNtxFile(dir / "PROJEKTE.NTX", ntxDefinition("UPPER(NAME)", 256), entries, status);
    ASSERT_TRUE(file) << status.message();
    EXPECT_EQ(file->orders()[0]->entries().size(), 200u);
    if (perlReaderAvailable()) {
        EXPECT_EQ(walkWithPerl(dir / "PROJEKTE.NTX", "char").size(), 200u);
    }

    auto longer =
        createNtxFile(dir / "LONG.NTX", ntxDefinition("UPPER(NAME)+UPPER(INFO_1)", 257), {}, status);
    EXPECT_FALSE(longer);
    EXPECT_NE(status.message().find("257"), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("höchstens 256"), std::string::npos) << status.message();
    EXPECT_FALSE(std::filesystem::exists(dir / "LONG.NTX"));

    // A 300-character key expression is refused even though the key size is small; only the
    // failing status is checked.
    auto tooLongText = createNtxFile(dir / "EXPR.NTX", ntxDefinition(std::string(300, 'A'), 10), {}, status);
    EXPECT_FALSE(tooLongText);
    EXPECT_FALSE(status.ok());
}

TEST_F(NtxTempDir, HeaderCarriesTheFlagsAndTheConditionOthersRead) {
    Status status = Status::success();
    OrderDefinition d = ntxDefinition("UPPER(SEARCHKEY)", 10, 0, true, true);
    d.forExpression = "!DELETED()";
    // Record 2 and record 3 both have the key "B".
    auto file = createNtxFile(dir / "autoinc.ntx", d,
                              {{"B         ", 2}, {"A         ", 1}, {"B         ", 3}}, status);
    ASSERT_TRUE(file) << status.message();
    // Closing and reopening makes every value below come from what was written to disk.
    file.reset();
    file = openNtxFile(dir / "autoinc.ntx", status);
    ASSERT_TRUE(file) << status.message();
    const OrderDefinition& read = file->orders()[0]->definition();
    EXPECT_EQ(read.keyExpression, "UPPER(SEARCHKEY)");
    EXPECT_EQ(read.forExpression, "!DELETED()");
    EXPECT_EQ(read.tagName, "AUTOINC");
    EXPECT_TRUE(read.unique);
    EXPECT_TRUE(read.descending);
    const auto entries = file->orders()[0]->entries();
    // Unique keeps record 2, the first record given for "B", and drops record 3.
    ASSERT_EQ(entries.size(), 2u);   // unique: the first record of "B"
    EXPECT_EQ(entries[0].recno, 2u); // descending: "B" first
    EXPECT_EQ(entries[1].recno, 1u);
    if (perlReaderAvailable()) {
        const auto theirs = walkWithPerl(dir / "autoinc.ntx", "char");
        ASSERT_EQ(theirs.size(), 2u);
        // The independent reader also sees record 2 first.
        EXPECT_EQ(theirs[0].second, 2u);
    }
}
