/*
 * Tests for xbase Table against files in a temporary folder. They cover creating DBF headers byte
 * by byte, reading and writing every field type, numeric overflow, long character fields,
 * deleted/filter/locate navigation, pack and zap, copying between tables, revert, and the locking
 * rules between handles in one process. Each test builds its own folder, so no file is shared
 * between tests. The one process-wide switch, Table::setDeletedHidden, is set back to false before
 * its test ends.
 */
#include "core/xdate.h"
#include "support/temp_folder.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

// Reads the whole file in binary mode so that header bytes such as 0x0D and 0x1A arrive unchanged.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening failures are reported non-fatally through EXPECT_TRUE, and the returned pointer is
// passed back whatever it is.
std::unique_ptr<Table> openTable(const std::filesystem::path& p, bool shared = false,
                                 std::string driver = "DBFNTX") {
    Status st = Status::success();
    auto t = Table::open(p, OpenOptions{shared, false, driver}, st);
    EXPECT_TRUE(st) << st.message();
    return t;
}

// One field of each type C, N, D, L and M, with BETRAG giving a two-decimal numeric.
const Structure people = {
    {"NAME", 'C', 20, 0},   {"NR", 'N', 6, 0},    {"BETRAG", 'N', 8, 2},
    {"GEBOREN", 'D', 8, 0}, {"AKTIV", 'L', 1, 0}, {"INFO", 'M', 10, 0},
};

TEST(TableTest, CreatesHeaderAsOtherProgramsExpect) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "PEOPLE", people, "DBFNTX"));
    const std::string bytes = readBytes(dir / "PEOPLE.DBF");
    // 32-byte file header, six 32-byte field descriptors, the 0x0D terminator and the 0x1A end
    // marker: 32 + 192 + 1 + 1 = 226 bytes, with no record data yet.
    ASSERT_EQ(bytes.size(), 32u + 6 * 32 + 1 + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x83); // memo in a DBT
    EXPECT_EQ(bytes[4], 0);                                // no records
    // Bytes 8-9 are the little-endian header length: 32 + 192 + 1 = 225.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8,
              32 + 6 * 32 + 1);
    // The record length includes one leading deletion-flag byte: 1 + 20 + 6 + 8 + 8 + 1 + 10 = 54.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 1 + 20 + 6 + 8 + 8 + 1 + 10);
    EXPECT_EQ(bytes.substr(32, 4), "NAME");
    EXPECT_EQ(bytes[32 + 11], 'C');
    // Each descriptor keeps the field length at offset 16 and the decimals at offset 17. This
    // checks NR's length (6), and the next line checks BETRAG's decimals (2).
    EXPECT_EQ(bytes[32 + 32 + 16], 6);
    EXPECT_EQ(bytes[32 + 64 + 17], 2);
    EXPECT_EQ(bytes[32 + 6 * 32], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_TRUE(std::filesystem::exists(dir / "PEOPLE.DBT"));

    // The DBFCDX driver writes a different first byte and puts memos in an .fpt file instead of a
    // .DBT.
    ASSERT_TRUE(Table::create(dir / "fox.dbf", people, "DBFCDX"));
    EXPECT_EQ(static_cast<unsigned char>(readBytes(dir / "fox.dbf")[0]), 0xF5);
    EXPECT_TRUE(std::filesystem::exists(dir / "fox.fpt"));
}

TEST(TableTest, RejectsBadStructures) {
    TempFolder dir;
    // In order: no fields, a name over the length limit, a name starting with a digit, an unknown
    // type, zero length, a numeric wider than 20, and two names that differ only in case.
    const std::vector<Structure> bad = {
        {},
        {{"TOO_LONG_NAME", 'C', 10, 0}},
        {{"1ST", 'C', 10, 0}},
        {{"A", 'X', 10, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'N', 21, 0}},
        {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
    };
    for (const Structure& s : bad) {
        Status st = Table::create(dir / "BAD", s);
        EXPECT_FALSE(st);
        EXPECT_FALSE(st.message().empty());
    }
    // A rejected structure must leave no DBF file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "BAD.DBF"));
}

TEST(TableTest, WritesAndReadsEveryFieldType) {
    for (const char* driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        ASSERT_TRUE(Table::create(dir / "P", people, driver));
        {
            auto t = openTable(dir / "P", false, driver);
            ASSERT_TRUE(t->append());
            // Field names are matched without regard to case.
            EXPECT_TRUE(t->fieldPut("name", Value("Müller Straße")));
            EXPECT_TRUE(t->fieldPut("NR", Value(42)));
            EXPECT_TRUE(t->fieldPut("BETRAG", Value(-7.25)));
            EXPECT_TRUE(t->fieldPut("GEBOREN", Value(*XDate::fromYmd(2000, 1, 5))));
            EXPECT_TRUE(t->fieldPut("AKTIV", Value(true)));
            EXPECT_TRUE(t->fieldPut("INFO", Value("Zeile 1\r\nZeile 2 mit Ä")));
            ASSERT_TRUE(t->append()); // a blank record
            ASSERT_TRUE(t->close());
        }
        // Reopens through a lowercase name with the extension, so the file is found
        // case-insensitively.
        auto t = openTable(dir / "p.dbf", true, driver);
        EXPECT_EQ(t->recCount(), 2u);
        EXPECT_EQ(t->recNo(), 1u);
        // Character fields come back padded to full width. Thirteen characters plus seven spaces
        // make 20, so the width is counted in characters, not UTF-8 bytes.
        EXPECT_EQ(t->fieldGet("NAME").text(), "Müller Straße       ");
        EXPECT_EQ(t->fieldGet("NR").number(), 42);
        EXPECT_EQ(t->fieldGet("BETRAG").number(), -7.25);
        // rawField takes a 0-based index and returns the stored text, right-aligned in the 8-wide
        // field.
        EXPECT_EQ(t->rawField(2), "   -7.25");
        EXPECT_EQ(t->fieldGet("GEBOREN").date().toDtos(), "20000105");
        EXPECT_TRUE(t->fieldGet("AKTIV").logical());
        EXPECT_EQ(t->fieldGet("INFO").text(), "Zeile 1\r\nZeile 2 mit Ä");
        ASSERT_TRUE(t->skip());
        EXPECT_EQ(t->fieldGet("NAME").text(), std::string(20, ' '));
        EXPECT_EQ(t->fieldGet("NR").number(), 0);
        EXPECT_TRUE(t->fieldGet("GEBOREN").date().isEmpty());
        // An empty date is stored as eight blanks.
        EXPECT_EQ(t->rawField(3), "        ");
        EXPECT_FALSE(t->fieldGet("AKTIV").logical());
        EXPECT_EQ(t->fieldGet("INFO").text(), "");
        ASSERT_TRUE(t->skip());
        // Skipping past the last record sets eof, and recNo becomes recCount + 1.
        EXPECT_TRUE(t->eof());
        EXPECT_EQ(t->recNo(), 3u);
    }
}

TEST(TableTest, NumbersThatDoNotFitBecomeAsterisksAndReadAsZero) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "N", {{"A", 'N', 4, 0}, {"B", 'N', 6, 2}}));
    auto t = openTable(dir / "N");
    ASSERT_TRUE(t->append());
    struct Case {
        int field;
        double value;
        const char* stored;
    };
    // Numbers round half away from zero to the field's decimals. A result wider than the field is
    // stored as asterisks, for example 999.995 rounds to 1000.00, which is seven characters in a
    // six-wide field.
    const Case cases[] = {
        {1, 12345, "****"},     {1, -999, "-999"},      {1, -1000, "****"},
        {1, 2.5, "   3"},       {1, -2.5, "  -3"},      {2, 0.285, "  0.29"},
        {2, 999.994, "999.99"}, {2, 999.995, "******"}, {2, -0.5, " -0.50"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t->fieldPut(c.field, Value(c.value)));
        // fieldPut takes a 1-based field number and rawField a 0-based one, hence the minus one.
        EXPECT_EQ(t->rawField(c.field - 1), c.stored) << c.value;
    }
    ASSERT_TRUE(t->fieldPut(1, Value(99999)));
    // Asterisks read back as zero.
    EXPECT_EQ(t->fieldGet(1).number(), 0);
    EXPECT_FALSE(t->fieldPut(1, Value("text")));
}

TEST(TableTest, LongCharacterFieldsUseTheDecimalsByte) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "L", {{"PFAD", 'C', 300, 0}, {"KURZ", 'C', 256, 0}}));
    const std::string bytes = readBytes(dir / "L.DBF");
    EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 16]), 300 % 256);
    EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 17]), 1);
    auto t = openTable(dir / "L");
    EXPECT_EQ(t->structure()[0].length, 300);
    EXPECT_EQ(t->structure()[1].length, 256);
    ASSERT_TRUE(t->append());
    const std::string long_(290, 'x');
    ASSERT_TRUE(t->fieldPut(1, Value(long_ + "1234567890")));
    EXPECT_EQ(t->fieldGet(1).text(), long_ + "1234567890");
}

TEST(TableTest, DeletedSwitchFilterLocateAndCount) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "D", {{"NAME", 'C', 10, 0}, {"FLAECHE", 'N', 1, 0}}));
    auto t = openTable(dir / "D");
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(1, Value("N" + std::to_string(i))));
        // i % 2 puts FLAECHE=1 on the odd records 1, 3 and 5.
        EXPECT_TRUE(t->fieldPut(2, Value(i % 2)));
    }
    ASSERT_TRUE(t->goTo(2));
    ASSERT_TRUE(t->deleteRecord());
    ASSERT_TRUE(t->goTo(3));
    ASSERT_TRUE(t->deleteRecord());
    ASSERT_TRUE(t->goTop());

    std::uint32_t n = 0;
    ASSERT_TRUE(t->count(n));
    EXPECT_EQ(n, 6u);
    // A static setting, so it affects every open table until it is reset at the end of this test.
    Table::setDeletedHidden(true);
    ASSERT_TRUE(t->count(n));
    EXPECT_EQ(n, 4u);
    ASSERT_TRUE(t->goTop());
    // With records 2 and 3 deleted and hidden, one skip from record 1 lands on 4.
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(t->recNo(), 4u);
    ASSERT_TRUE(t->skip(-1));
    EXPECT_EQ(t->recNo(), 1u);
    // Skipping back before the first visible record sets bof and stays on record 1.
    ASSERT_TRUE(t->skip(-1));
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);

    ASSERT_TRUE(t->setFilter("FLAECHE=1"));
    EXPECT_EQ(t->filterText(), "FLAECHE=1");
    std::vector<std::uint32_t> seen;
    for (Status st = t->goTop(); st && !t->eof(); st = t->skip())
        seen.push_back(t->recNo());
    // Records 1, 3 and 5 match the filter, but 3 is deleted and hidden, which leaves 1 and 5.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 5}));
    ASSERT_TRUE(t->goBottom());
    EXPECT_EQ(t->recNo(), 5u);
    t->clearFilter();
    Table::setDeletedHidden(false);

    bool found = false;
    ASSERT_TRUE(t->locate("NAME = \"N4\"", found));
    EXPECT_TRUE(found);
    EXPECT_EQ(t->recNo(), 4u);
    // With a single = the field only has to begin with the text, so "N" matches N1 first.
    ASSERT_TRUE(t->locate("NAME = \"N\"", found)); // non-exact: begins with
    EXPECT_EQ(t->recNo(), 1u);
    // == compares exactly. Nothing matches, found is false and the table is left at eof.
    ASSERT_TRUE(t->locate("NAME == \"N\"", found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(t->eof());
    // An unknown field makes locate fail instead of just reporting not found.
    EXPECT_FALSE(t->locate("NOSUCH = 1", found));

    // A callable filter with its own display text. Since it rejects every record, goTop leaves the
    // table at both eof and bof.
    t->setFilter([](const Table&) { return false; }, ".F.");
    ASSERT_TRUE(t->goTop());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
}

TEST(TableTest, PackRemovesDeletedRecordsAndZapEmpties) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "P", {{"NR", 'N', 3, 0}}));
    auto t = openTable(dir / "P");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(1, Value(i)));
        // Records 2 and 4 are deleted, so pack keeps 1, 3 and 5.
        if (i % 2 == 0) {
            EXPECT_TRUE(t->deleteRecord());
        }
    }
    ASSERT_TRUE(t->pack());
    EXPECT_EQ(t->recCount(), 3u);
    std::vector<double> values;
    for (Status st = t->goTop(); st && !t->eof(); st = t->skip())
        values.push_back(t->fieldGet(1).number());
    EXPECT_EQ(values, (std::vector<double>{1, 3, 5}));
    EXPECT_TRUE(t->close());
    const std::string bytes = readBytes(dir / "P.DBF");
    // Header 32 + one descriptor 32 + terminator 1 + three records of (1 flag + 3) bytes + end
    // marker 1 = 78 bytes.
    EXPECT_EQ(bytes.size(), 32u + 32 + 1 + 3 * 4 + 1);
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes.back(), '\x1A');

    t = openTable(dir / "P", true);
    // Pack and zap both need exclusive use, so they fail on a shared handle.
    EXPECT_FALSE(t->pack()); // shared
    EXPECT_FALSE(t->zap());
    // The shared handle must be closed first, because an exclusive open fails while the file is
    // open elsewhere in the process.
    t.reset();
    t = openTable(dir / "P");
    ASSERT_TRUE(t->zap());
    EXPECT_EQ(t->recCount(), 0u);
    EXPECT_TRUE(t->eof());
}

TEST(TableTest, CopyToAndAppendFromMatchFieldsByName) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(
        dir / "OLD", {{"NAME", 'C', 10, 0}, {"WEG", 'C', 5, 0}, {"NR", 'N', 4, 0}, {"INFO", 'M', 10, 0}}));
    auto old = openTable(dir / "OLD");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(old->append());
        EXPECT_TRUE(old->fieldPut("NAME", Value("Name" + std::to_string(i))));
        EXPECT_TRUE(old->fieldPut("NR", Value(i)));
        EXPECT_TRUE(old->fieldPut("INFO", Value("Memo " + std::to_string(i))));
    }
    EXPECT_TRUE(old->goTo(2));
    EXPECT_TRUE(old->deleteRecord());
    // copyTo also copies deleted records, keeping their deletion flag and their memo text.
    ASSERT_TRUE(old->copyTo(dir / "COPY"));
    auto copy = openTable(dir / "COPY");
    EXPECT_EQ(copy->recCount(), 3u);
    EXPECT_TRUE(copy->goTo(2));
    EXPECT_TRUE(copy->deleted());
    EXPECT_EQ(copy->fieldGet("INFO").text(), "Memo 2");

    ASSERT_TRUE(Table::create(
        dir / "NEW", {{"NR", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"NEU", 'N', 3, 0}, {"INFO", 'M', 10, 0}},
        "DBFCDX"));
    auto neu = openTable(dir / "NEW", false, "DBFCDX");
    // Fields are matched by name across drivers (DBT memos into FPT). WEG has no target and is
    // dropped, and NEU has no source and stays blank.
    ASSERT_TRUE(neu->appendFrom(*old));
    EXPECT_EQ(neu->recCount(), 3u);
    EXPECT_TRUE(neu->goTo(3));
    EXPECT_EQ(neu->fieldGet("NAME").text(), "Name3     ");
    // The numeric NR text "   3" is placed into the character field and padded to six.
    EXPECT_EQ(neu->fieldGet("NR").text(), "   3  ");
    EXPECT_EQ(neu->fieldGet("NEU").number(), 0);
    EXPECT_EQ(neu->fieldGet("INFO").text(), "Memo 3");
    EXPECT_TRUE(neu->goTo(2));
    EXPECT_TRUE(neu->deleted());
    EXPECT_EQ(old->recNo(), 2u); // the source keeps its place
}

TEST(TableTest, RevertDropsUnwrittenChanges) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "R", {{"NAME", 'C', 5, 0}}));
    auto t = openTable(dir / "R");
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut(1, Value("first")));
    // Changes made after commit stay buffered until the next write, so revert can drop them.
    ASSERT_TRUE(t->commit());
    EXPECT_TRUE(t->fieldPut(1, Value("other")));
    EXPECT_TRUE(t->deleteRecord());
    t->revert();
    EXPECT_EQ(t->fieldGet(1).text(), "first");
    EXPECT_FALSE(t->deleted());
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut(1, Value("gone")));
    // Revert drops the field value but not the append itself, so recCount stays at 2.
    t->revert(); // the new record stays, blank
    ASSERT_TRUE(t->goTop());
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(t->recNo(), 2u);
    EXPECT_EQ(t->fieldGet(1).text(), "     ");
    EXPECT_EQ(t->recCount(), 2u);
}

TEST(TableTest, AppendingATableToItselfEnds) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "S", {{"NR", 'N', 3, 0}, {"INFO", 'M', 10, 0}}));
    auto a = openTable(dir / "S", true);
    auto b = openTable(dir / "S", true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(a->append());
        EXPECT_TRUE(a->fieldPut(1, Value(i)));
    }
    ASSERT_TRUE(a->commit());
    // Appending a table to the same handle fails.
    EXPECT_FALSE(a->appendFrom(*a));
    // Through a second handle only the three records present at the start are appended, so the
    // count ends at 6 instead of growing without end.
    ASSERT_TRUE(b->appendFrom(*a)); // the same file through another table
    EXPECT_EQ(a->recCount(), 6u);

    // Putting the same memo text again takes no new blocks.
    ASSERT_TRUE(a->goTo(1));
    ASSERT_TRUE(a->fieldPut(2, Value("text")));
    ASSERT_TRUE(a->commit());
    // The memo file size after the first write is the baseline for the repeated write.
    const auto size = std::filesystem::file_size(dir / "S.DBT");
    ASSERT_TRUE(a->fieldPut(2, Value("text")));
    ASSERT_TRUE(a->commit());
    EXPECT_EQ(std::filesystem::file_size(dir / "S.DBT"), size);
}

TEST(TableTest, OpensCaseInsensitivelyAndReportsMissingFiles) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "zeichn.dbf", {{"A", 'C', 1, 0}}));
    Status st = Status::success();
    // Lookup ignores case and adds the .dbf extension.
    EXPECT_NE(Table::open(dir / "ZEICHN", OpenOptions{}, st), nullptr);
    EXPECT_EQ(Table::open(dir / "NOTHERE", OpenOptions{}, st), nullptr);
    // A failed open returns null and names the missing file in the message.
    EXPECT_NE(st.message().find("NOTHERE"), std::string::npos);
}

TEST(TableTest, ExclusiveOpenFailsWhileOpenElsewhereInTheProcess) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "X", {{"A", 'C', 1, 0}}));
    Status st = Status::success();
    auto shared1 = Table::open(dir / "X", OpenOptions{true, false, "DBFNTX"}, st);
    ASSERT_TRUE(shared1);
    // The second OpenOptions flag (read-only, judging by the last test) does not stop a second
    // shared open.
    auto shared2 = Table::open(dir / "X", OpenOptions{true, true, "DBFNTX"}, st);
    EXPECT_TRUE(shared2);
    EXPECT_EQ(Table::open(dir / "X", OpenOptions{false, false, "DBFNTX"}, st), nullptr);
    // Creating over a table that is still open fails as well.
    EXPECT_FALSE(Table::create(dir / "X", {{"B", 'C', 1, 0}}));
    shared1.reset();
    shared2.reset();
    auto exclusive = Table::open(dir / "X", OpenOptions{false, false, "DBFNTX"}, st);
    ASSERT_TRUE(exclusive);
    // While an exclusive handle is open, even a shared read-only open fails.
    EXPECT_EQ(Table::open(dir / "X", OpenOptions{true, true, "DBFNTX"}, st), nullptr);
}

TEST(TableTest, ReadOnlyTablesRefuseWrites) {
    TempFolder dir;
    ASSERT_TRUE(Table::create(dir / "R", {{"A", 'C', 1, 0}}));
    // The temporary table closes at the end of this statement, which frees the file for the next
    // open.
    EXPECT_TRUE(openTable(dir / "R")->append());
    Status st = Status::success();
    auto t = Table::open(dir / "R", OpenOptions{true, true, "DBFNTX"}, st);
    ASSERT_TRUE(t);
    // The second flag set to true makes append and fieldPut fail.
    EXPECT_FALSE(t->append());
    EXPECT_FALSE(t->fieldPut(1, Value("x")));
}

} // namespace
} // namespace tessarin::xbase
