// A table written by the engine with a structural CDX of six tags: the Perl
// reader finds in every tag the keys and record numbers computed here from
// the DBF bytes alone, before and after deletes, key changes and appends.
#include "cdx_test_support.h"
#include "support/temp_folder.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace tessarin::xbase {
namespace {

using cdxtest::WalkedEntry;
using tessarin::testing::TempFolder;

// The DBF read byte by byte, independent of the engine.
struct RawTable {
    // One field as its descriptor gives it: the name up to the first NUL, the record byte at which
    // its text starts, and its width.
    struct Field {
        std::string name;
        std::size_t offset;
        std::size_t length;
    };
    // Descriptors in header order, which is also the order in which the fields sit in each record.
    std::vector<Field> fields;
    // Every record as raw bytes, deletion flag included; deleted records stay here, so the
    // expected tags cover them too.
    std::vector<std::string> records;
    // Header byte 28; the first test checks bit 0x01 of it.
    unsigned char flags = 0;

    explicit RawTable(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The whole file is read into memory, and every read below indexes it with no bounds
        // check.
        std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u8 = [&](std::size_t at) {
            return std::uint32_t(static_cast<unsigned char>(b[at]));
        };
        // The record count at bytes 4-7, the header length at 8-9 and the record length at 10-11
        // are all little-endian.
        std::uint32_t count = u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24;
        std::size_t headerLength = u8(8) | u8(9) << 8, recordLength = u8(10) | u8(11) << 8;
        flags = static_cast<unsigned char>(b[28]);
        // Field text starts at record byte 1, because byte 0 of a DBF record is the deletion flag.
        std::size_t offset = 1;
        // Descriptors are 32 bytes each from byte 32 until the 0x0D terminator, and byte 16 of
        // each gives the width; widths add up to the next field's offset.
        for (std::size_t at = 32; b[at] != '\r'; at += 32) {
            fields.push_back({b.substr(at, b.find('\0', at) - at), offset, u8(at + 16)});
            offset += u8(at + 16);
        }
        for (std::uint32_t i = 0; i < count; ++i)
            records.push_back(b.substr(headerLength + i * recordLength, recordLength));
    }

    // Returns the field's raw bytes with their blank padding kept, as a key expression sees them;
    // an unknown name gives "".
    std::string field(std::size_t record, const std::string& name) const {
        for (const Field& f : fields)
            if (f.name == name)
                return records[record].substr(f.offset, f.length);
        return {};
    }
};

// Changes only ASCII letters, so locale plays no part, matching the UPPER() in the tag
// expressions.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Pads on the left with blanks to `width`, as STR does: -42 with width 6 gives "   -42". A longer
// number is not cut.
std::string rightAligned(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}

// Julian day number of a "yyyymmdd" text; 0 for blanks.
long julianDay(const std::string& dtos) {
    // A blank date field yields 0, so blank dates come first in DATUM.
    if (dtos.find_first_not_of(' ') == std::string::npos)
        return 0;
    // For example, "20000101" gives y=2000, m=1, d=1, so a=1, yy=6799, mm=10.
    long y = std::stol(dtos.substr(0, 4)), m = std::stol(dtos.substr(4, 2)), d = std::stol(dtos.substr(6, 2));
    long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // For "20000101" this is 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545, the base that
    // fill() spreads its dates around.
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// key|recno as the walker prints it, sorted as the tag must hold it.
std::vector<WalkedEntry> expectedCharacter(const RawTable& raw,
                                           const std::function<std::string(std::size_t)>& key) {
    // Record numbers are 1-based, so record i of the raw table gets number i+1.
    std::vector<KeyEntry> entries;
    for (std::size_t i = 0; i < raw.records.size(); ++i)
        entries.push_back({key(i), std::uint32_t(i + 1)});
    return cdxtest::asWalked(cdxtest::sortedEntries(entries));
}

// Numeric tags are compared as numbers and not as text, because the walker prints them in its own
// format.
std::vector<std::pair<double, std::uint32_t>>
expectedNumbers(const RawTable& raw, const std::function<double(std::size_t)>& value) {
    std::vector<std::pair<double, std::uint32_t>> out;
    for (std::size_t i = 0; i < raw.records.size(); ++i)
        out.push_back({value(i), std::uint32_t(i + 1)});
    // Pairs sort by value and then by record number, the same order in which the tag holds equal
    // keys.
    std::sort(out.begin(), out.end());
    return out;
}

// STR of a numeric field takes the field's width (NR is N 6).
void checkAllTags(const std::filesystem::path& cdx, const RawTable& raw, const std::string& when) {
    // The walker lists tags alphabetically in upper case, unlike orderNames(), which keeps
    // creation order.
    ASSERT_EQ(cdxtest::walkTagNames(cdx),
              (std::vector<std::string>{"DATUM", "KOMBI", "NAME", "NAMEDESC", "NR", "STRNR"}))
        << when;
    // NAME is C 20, so the key keeps its trailing blanks until asWalked drops them.
    auto name = expectedCharacter(raw, [&](std::size_t i) { return upper(raw.field(i, "NAME")); });
    EXPECT_EQ(cdxtest::walkTag(cdx, "NAME", "char"), name) << when;
    // A descending tag keeps ascending order on disk.
    EXPECT_EQ(cdxtest::walkTag(cdx, "NAMEDESC", "char"), name) << when;
    EXPECT_EQ(
        cdxtest::walkTag(cdx, "STRNR", "char"),
        expectedCharacter(
            raw, [&](std::size_t i) { return rightAligned(std::stol(trimmed(raw.field(i, "NR"))), 6); }))
        << when;
    EXPECT_EQ(cdxtest::walkTag(cdx, "KOMBI", "char"),
              expectedCharacter(raw,
                                [&](std::size_t i) {
                                    // P_NR is N 8 and STR(P_NR,8,0) right-aligns it in 8
                                    // characters; after it come the uppercased Z_NAME and the DTOS
                                    // text of D_BEARB, which the D field already stores as
                                    // yyyymmdd.
                                    return rightAligned(std::stol(trimmed(raw.field(i, "P_NR"))), 8) +
                                           upper(raw.field(i, "Z_NAME")) + raw.field(i, "D_BEARB");
                                }))
        << when;
    // ASSERTs end only this lambda, so a failing NR check still lets DATUM run.
    auto numbers = [&](const char* tag, const std::function<double(std::size_t)>& value) {
        auto expected = expectedNumbers(raw, value);
        auto walked = cdxtest::walkTag(cdx, tag, "num");
        ASSERT_EQ(walked.size(), expected.size()) << tag << " " << when;
        for (std::size_t i = 0; i < walked.size(); ++i) {
            ASSERT_EQ(walked[i].recno, expected[i].second) << tag << " #" << i << " " << when;
            ASSERT_DOUBLE_EQ(std::stod(walked[i].key), expected[i].first) << tag << " #" << i << " " << when;
        }
    };
    numbers("NR", [&](std::size_t i) { return double(std::stol(trimmed(raw.field(i, "NR")))); });
    numbers("DATUM", [&](std::size_t i) { return double(julianDay(raw.field(i, "D_BEARB"))); });
}

class CdxTable : public ::testing::Test {
protected:
    void fill(Table& table, std::uint32_t count) {
        // Mixed-case names, one containing a blank, exercise UPPER and the blank padding.
        static const char* names[] = {"Mueller", "meier", "Schmidt", "Zander", "abel", "Weber Haus", "x"};
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_TRUE(table.append());
            ASSERT_TRUE(
                table.fieldPut("NAME", std::string(names[rng_() % 7]) + " " + std::to_string(rng_() % 300)));
            // NR ranges from -5000 to 14999, so negative numbers and six-character STR values both
            // occur.
            ASSERT_TRUE(table.fieldPut("NR", Value(double(int(rng_() % 20000) - 5000))));
            ASSERT_TRUE(table.fieldPut("P_NR", Value(double(rng_() % 400))));
            ASSERT_TRUE(table.fieldPut("Z_NAME", std::string("plan") + std::to_string(rng_() % 50) + ".dwg"));
            // About one record in eight keeps a blank D_BEARB, which puts 0-valued keys into DATUM
            // and blanks into KOMBI.
            if (rng_() % 8) {
                // Dates fall within 2000 days before and 2999 days after Julian day 2451545.
                ASSERT_TRUE(table.fieldPut("D_BEARB", XDate::fromJulianDay(2451545 + rng_() % 5000 - 2000)));
            }
        }
        ASSERT_TRUE(table.commit());
    }

    TempFolder dir_;
    // The fixed seed makes every run write the same records.
    std::mt19937 rng_{42};
};

TEST_F(CdxTable, StructuralIndexMatchesTheTableBeforeAndAfterChanges) {
    const auto dbf = dir_ / "ZEICHN.DBF";
    const auto cdx = dir_ / "ZEICHN.CDX"; // named after the table, in its case
    Structure structure = {{"NAME", 'C', 20, 0},
                           {"NR", 'N', 6, 0},
                           {"P_NR", 'N', 8, 0},
                           {"Z_NAME", 'C', 15, 0},
                           {"D_BEARB", 'D', 8, 0}};
    ASSERT_TRUE(Table::create(dbf, structure, "DBFCDX"));
    OpenOptions options;
    options.driver = "DBFCDX";
    options.shared = false;
    Status status = Status::success();
    auto table = Table::open(dbf, options, status);
    ASSERT_TRUE(table) << status.message();
    // 2000 records exist before any order, so each tag is first built in bulk from the table.
    fill(*table, 2000);
    // Orders built from the records, then kept in step by appends.
    ASSERT_TRUE(table->createOrder("NAME", "", "UPPER(NAME)"));
    ASSERT_TRUE(table->createOrder("STRNR", "", "STR(NR)"));
    ASSERT_TRUE(table->createOrder("NR", "", "NR"));
    ASSERT_TRUE(table->createOrder("DATUM", "", "D_BEARB"));
    // The mixed-case name comes back as "KOMBI" from both the walker and orderNames().
    ASSERT_TRUE(table->createOrder("Kombi", "", "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)"));
    // The final true argument makes the order descending, as NAMEDESC is checked to walk.
    ASSERT_TRUE(table->createOrder("NAMEDESC", "", "UPPER(NAME)", "", false, true));
    // The next 1000 appends must go through the open tags.
    fill(*table, 1000);
    ASSERT_TRUE(table->close());
    {
        RawTable raw(dbf);
        EXPECT_EQ(raw.flags & 0x01, 0x01); // the table says it has a structural index
        checkAllTags(cdx, raw, "after building");
        EXPECT_EQ(cdxtest::leafPageFault(cdx), "");
    }

    table = Table::open(dbf, options, status);
    ASSERT_TRUE(table) << status.message();
    EXPECT_EQ(table->orderNames(),
              (std::vector<std::string>{"NAME", "STRNR", "NR", "DATUM", "KOMBI", "NAMEDESC"}));
    for (int i = 0; i < 300; ++i) {
        // recCount() includes deleted records, so a record may be deleted again or changed after
        // its deletion.
        ASSERT_TRUE(table->goTo(1 + rng_() % table->recCount()));
        ASSERT_TRUE(table->deleteRecord());
        ASSERT_TRUE(table->goTo(1 + rng_() % table->recCount()));
        ASSERT_TRUE(table->fieldPut("NAME", std::string("Neu ") + std::to_string(rng_() % 1000)));
        ASSERT_TRUE(table->fieldPut("NR", Value(double(rng_() % 100))));
        // An empty XDate writes a blank date, moving the record's DATUM key to 0.
        ASSERT_TRUE(table->fieldPut("D_BEARB", XDate()));
    }
    ASSERT_TRUE(table->commit());
    fill(*table, 300);
    // The descending order walks from the highest name down.
    ASSERT_TRUE(table->setOrder("namedesc"));
    ASSERT_TRUE(table->goTop());
    std::string previous = upper(table->fieldGet("NAME").text());
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(table->skip(1));
        std::string current = upper(table->fieldGet("NAME").text());
        EXPECT_LE(current, previous);
        previous = current;
    }
    // A tag the file lacks: failure, and the current order stays.
    EXPECT_FALSE(table->setOrder("FlBilDF2"));
    EXPECT_EQ(table->orderName(), "NAMEDESC");
    ASSERT_TRUE(table->close());
    checkAllTags(cdx, RawTable(dbf), "after deletes, changes and appends");
    EXPECT_EQ(cdxtest::leafPageFault(cdx), "");
}

// Records written one at a time in shared use, as the balance service
// writes them: each object looked up by its id under the held order, then
// appended whole or changed under its lock. New ids come rising and at
// random; changed codes move their keys. The reader finds every key under
// its record, and every leaf holds what encoding its entries anew gives.
TEST_F(CdxTable, RecordsWrittenOneByOneInSharedUseLeaveEveryLeafAsEncodingGivesIt) {
    const auto dbf = dir_ / "FL_PLAN.DBF";
    const auto cdx = dir_ / "FL_PLAN.CDX";
    ASSERT_TRUE(Table::create(dbf, {{"CODE_NR", 'C', 5, 0}, {"OBJ_ID", 'C', 10, 0}, {"FLAECHE", 'N', 12, 2}},
                              "DBFCDX"));
    Status status = Status::success();
    {
        // The two booleans differ from the reopen below, and only the order tags are built under
        // these options.
        auto table = Table::open(dbf, OpenOptions{false, false, "DBFCDX"}, status);
        ASSERT_TRUE(table) << status.message();
        ASSERT_TRUE(table->createOrder("CODE_NR", "", "UPPER(CODE_NR)"));
        ASSERT_TRUE(table->createOrder("OBJ_ID", "", "UPPER(OBJ_ID)"));
        ASSERT_TRUE(table->close());
    }
    auto table = Table::open(dbf, OpenOptions{true, false, "DBFCDX"}, status);
    ASSERT_TRUE(table) << status.message();
    // seek in write looks up OBJ_ID keys.
    ASSERT_TRUE(table->setOrder("OBJ_ID"));
    auto write = [&](const std::string& id, const std::string& code) {
        // Every write is bracketed by begin/endOrderUpdate, and the end is called even when the
        // write failed, so the bracket is always closed before asserting.
        ASSERT_TRUE(table->beginOrderUpdate());
        Status written = Status::success();
        // seek may land on a nearby key, so the trimmed field must equal the id exactly; OBJ_ID is
        // C 10 while ids are 8 characters.
        if (table->seek(Value(id)) && trimmed(table->fieldGet("OBJ_ID").text()) == id) {
            written = table->lockRecord();
            if (written)
                written = table->fieldPut("CODE_NR", Value(code));
            // The unlock runs even if the put failed; its status replaces `written` only when
            // everything before it succeeded, so the first failure is reported.
            if (Status unlocked = table->unlock(); written)
                written = unlocked;
        } else {
            written =
                table->appendRecord({{1, Value(code)}, {2, Value(id)}, {3, Value(double(rng_() % 1000))}});
        }
        const Status ended = table->endOrderUpdate();
        ASSERT_TRUE(written) << written.message();
        ASSERT_TRUE(ended) << ended.message();
    };
    auto code = [&] {
        // Codes run from 10000 to 10590 in steps of 10, five digits each, filling the C 5 field
        // exactly.
        return std::to_string(10000 + 10 * (rng_() % 60));
    };
    std::vector<std::string> ids;
    for (int i = 0; i < 1500; ++i) {
        char id[16];
        // Two ids in three rise from 0x1001; every third is random below 0xFFFFF and may repeat an
        // earlier id, which then updates that record instead of appending.
        std::snprintf(id, sizeof id, "%08X", i % 3 ? 0x1000 + i : unsigned(rng_() % 0xFFFFF));
        ids.push_back(id);
        write(ids.back(), code());
        // Every fifth pass rewrites an existing id with a new code, moving its CODE_NR key.
        if (i % 5 == 4)
            write(ids[rng_() % ids.size()], code());
    }
    ASSERT_TRUE(table->close());

    const RawTable raw(dbf);
    // No UPPER is applied here: the codes are digits and the ids uppercase hex, so UPPER would
    // change nothing.
    EXPECT_EQ(cdxtest::walkTag(cdx, "CODE_NR", "char"),
              expectedCharacter(raw, [&](std::size_t i) { return raw.field(i, "CODE_NR"); }));
    EXPECT_EQ(cdxtest::walkTag(cdx, "OBJ_ID", "char"),
              expectedCharacter(raw, [&](std::size_t i) { return raw.field(i, "OBJ_ID"); }));
    EXPECT_EQ(cdxtest::leafPageFault(cdx), "");
}

} // namespace
} // namespace tessarin::xbase
