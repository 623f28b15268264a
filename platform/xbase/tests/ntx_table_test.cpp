// Tables written by the engine with NTX orders attached, read back by an
// independent reader and compared with an order computed here straight from
// the table's bytes.
#include "ntx_test_support.h"

#include "xbase/table.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

using namespace tessarin;
using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// One record as the bytes of the table file give it.
struct RawRecord {
    std::uint32_t recno;
    // Field name mapped to that field's raw bytes, trailing blanks included.
    std::map<std::string, std::string> fields;
};

// Parses the header's 32-byte field descriptors up to the 0x0D byte and slices every record by
// them. Deleted records are returned like any other.
std::vector<RawRecord> readTableBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
    };
    const std::size_t headerSize = u16(8), recordSize = u16(10);
    struct Field {
        std::string name;
        std::size_t offset, length;
    };
    std::vector<Field> fields;
    // Field data starts at 1 because each record's first byte comes before the fields.
    std::size_t offset = 1;
    // A descriptor starts with its zero-terminated name, byte 11 is the type and byte 16 the
    // length. For character fields byte 17 adds 256 per unit, so NAME's 256 bytes are stored as 0
    // and 1.
    for (std::size_t at = 32; b[at] != '\x0d'; at += 32) {
        const std::size_t length =
            std::uint8_t(b[at + 16]) + (b[at + 11] == 'C' ? 256 * std::uint8_t(b[at + 17]) : 0);
        fields.push_back({std::string(b.c_str() + at), offset, length});
        offset += length;
    }
    std::vector<RawRecord> out;
    // The count comes from the file size, so only whole records are read, and a shorter tail is
    // ignored.
    for (std::size_t r = 0; headerSize + (r + 1) * recordSize <= b.size(); ++r) {
        RawRecord record{std::uint32_t(r + 1), {}};
        for (const Field& f : fields)
            record.fields[f.name] = b.substr(headerSize + r * recordSize + f.offset, f.length);
        out.push_back(std::move(record));
    }
    return out;
}

// The Windows-1252 upper-case map, written out here on its own.
std::string upper1252(std::string s) {
    for (char& c : s) {
        const auto u = std::uint8_t(c);
        // For example 'a' (0x61) becomes 'A' (0x41). Bytes matched by no branch stay as they are.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = char(u - 0x20);
        else if (u == 0x9A || u == 0x9C || u == 0x9E)
            c = char(u - 0x10);
        else if (u == 0xFF)
            c = char(0x9F);
    }
    return s;
}

// An all-blank or empty string gives the empty string.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

struct ExpectedKey {
    std::string sortKey; // what orders the records
    double number = 0;   // numeric keys order by value instead
    std::string printed; // what the reader prints
    std::uint32_t recno;
};

// Numeric orders sort by value, all others byte by byte. stable_sort keeps ties in the order
// given, which is record order, so duplicates are expected by record number.
std::vector<std::pair<std::string, std::uint32_t>> expectedOrder(std::vector<ExpectedKey> keys,
                                                                 bool numeric) {
    std::stable_sort(keys.begin(), keys.end(), [numeric](const ExpectedKey& a, const ExpectedKey& b) {
        if (numeric)
            return a.number < b.number;
        return a.sortKey < b.sortKey;
    });
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const ExpectedKey& k : keys)
        out.emplace_back(k.printed, k.recno);
    return out;
}

// Pairs that differ only in case or accents, plus an empty name, so UPPER(NAME) meets ties.
const std::vector<std::string> names = {"Müller",
                                        "mueller",
                                        "Straße",
                                        "STRASSE",
                                        "éclair",
                                        "Éclair",
                                        "Zander",
                                        "ähre",
                                        "Ähre",
                                        "apfel",
                                        "Œuvre",
                                        "œuvre",
                                        "Bebauungsplan Nord",
                                        "bebauungsplan nord 2",
                                        ""};

} // namespace

using NtxTable = NtxTempDir;

TEST_F(NtxTable, OrdersWrittenByTheEngineReadBackByTheIndependentReader) {
    if (!perlReaderAvailable()) {
        GTEST_SKIP() << "Perl XBase::Index is not installed";
    }
    // NAME's 256-byte width needs the second length byte that readTableBytes reads.
    const Structure structure = {
        {"P_NR", 'N', 8, 0},     {"NAME", 'C', 256, 0},  {"NR", 'N', 6, 0},
        {"Z_NAME", 'C', 100, 0}, {"D_BEARB", 'D', 8, 0},
    };
    const auto table = dir / "ZEICHN.DBF";
    ASSERT_TRUE(Table::create(table, structure, "DBFNTX").ok());
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{true, false, "DBFNTX"}, status);
    ASSERT_TRUE(t) << status.message();

    // A fixed seed makes the records, and so any failing position, the same on every run.
    std::mt19937 random(42);
    auto fill = [&] {
        ASSERT_TRUE(t->fieldPut("P_NR", Value(double(random() % 40))).ok());
        ASSERT_TRUE(
            t->fieldPut("NAME", Value(names[random() % names.size()] + " " + std::to_string(random() % 30)))
                .ok());
        ASSERT_TRUE(t->fieldPut("NR", Value(double(int(random() % 2001) - 1000))).ok());
        ASSERT_TRUE(t->fieldPut("Z_NAME", Value("Plan" + std::to_string(random() % 50) + ".dwg")).ok());
        // When random() % 6 is zero, the date is left empty.
        ASSERT_TRUE(t->fieldPut("D_BEARB", random() % 6
                                               ? Value(XDate::fromJulianDay(2451000 + random() % 3000))
                                               : Value(XDate()))
                        .ok());
    };
    // Records first, then the orders built over them...
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(t->append().ok());
        fill();
    }
    ASSERT_TRUE(t->commit().ok());
    struct OrderFile {
        const char* file;
        const char* expression;
        const char* type;
    };
    const OrderFile orders[] = {
        {"ZNAME.NTX", "UPPER(NAME)", "char"},
        {"ZSTR.NTX", "STR(NR)", "char"},
        {"ZNR.NTX", "NR", "num"},
        {"ZDATE.NTX", "D_BEARB", "date"},
        {"ZEICHN.NTX", "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)", "char"},
    };
    // The orders are created over the 1500 committed records, so both building an order and
    // keeping it current are checked.
    for (const OrderFile& o : orders)
        ASSERT_TRUE(t->createIndex(dir / o.file, o.expression).ok()) << o.expression;
    ASSERT_EQ(t->indexFiles().size(), 5u);
    // ...then appends, changes and deletes with all five kept in step.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(t->append().ok());
        fill();
        if (i % 50 == 49) {
            ASSERT_TRUE(t->commit().ok());
        }
    }
    // Every fourth pick deletes the record and the rest rewrite all fields. Picks range over all
    // 1800 records, including those appended after the orders were made.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(t->goTo(std::uint32_t(random() % 1800 + 1)).ok());
        if (i % 4 == 0)
            ASSERT_TRUE(t->deleteRecord().ok());
        else
            fill();
        if (i % 50 == 49) {
            ASSERT_TRUE(t->commit().ok());
        }
    }
    ASSERT_TRUE(t->close().ok());

    const std::vector<RawRecord> records = readTableBytes(table);
    // 1500 plus 300 appends. Deleted records stay in the file, so every order is expected to list
    // all 1800.
    ASSERT_EQ(records.size(), 1800u);
    for (const OrderFile& o : orders) {
        std::vector<ExpectedKey> keys;
        const std::string type = o.type;
        for (const RawRecord& r : records) {
            const auto& f = r.fields;
            ExpectedKey k{"", 0, "", r.recno};
            const std::string expression = o.expression;
            // STR(NR) is taken as the field's raw 6-character text and ordered as bytes, not as
            // numbers.
            if (expression == "UPPER(NAME)")
                k.sortKey = k.printed = upper1252(f.at("NAME"));
            else if (expression == "STR(NR)")
                k.sortKey = k.printed = f.at("NR"); // the field's own width, right-aligned
            else if (expression == "NR") {
                // The numeric order compares by value, and the reader's output is matched by the
                // integer's text.
                k.number = std::stod(trimmed(f.at("NR")));
                k.printed = std::to_string(int(k.number));
            } else if (expression == "D_BEARB") {
                k.sortKey = f.at("D_BEARB");
                // An empty date sorts as eight blanks, ahead of any digits, and the reader prints
                // it as 0.
                k.printed = trimmed(k.sortKey).empty() ? "0" : k.sortKey;
            } else {
                k.sortKey = k.printed = f.at("P_NR") + upper1252(f.at("Z_NAME")) + f.at("D_BEARB");
                // 8 + 100 + 8 bytes: P_NR, Z_NAME and D_BEARB at their field widths.
                ASSERT_EQ(k.sortKey.size(), 116u);
            }
            keys.push_back(k);
        }
        // Only ZNR.NTX, whose type is "num", is ordered by value.
        const auto want = expectedOrder(keys, type == "num");
        const auto got = walkWithPerl(dir / o.file, type);
        ASSERT_EQ(got.size(), want.size()) << o.expression;
        for (std::size_t i = 0; i < want.size(); ++i) {
            // ASSERT stops at the first mismatch, so one misplaced key does not flood the output.
            ASSERT_EQ(got[i].first, want[i].first) << o.expression << " at " << i;
            ASSERT_EQ(got[i].second, want[i].second) << o.expression << " at " << i;
        }
    }
}
