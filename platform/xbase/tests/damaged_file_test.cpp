/*
 * Damages a good three-record table in chosen bytes and checks that opening or reading it either
 * fails with a message naming the file or reads around the damage. makeGood writes the table
 * through Table and returns its bytes. Each test patches a copy at offsets computed from
 * headerLength and recordLength and writes it back over the same G.DBF with writeBytes. The memo
 * tests also use the G.DBT file kept beside the table, and call MemoFile::parse directly on memo
 * data held in memory.
 */
#include "support/temp_folder.h"
#include "xbase/memo_file.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncating lets a shorter damaged copy replace a longer file completely, instead of leaving old
// bytes at its end.
void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A good table of three records (NAME C5, NR N4, TAG D8, INFO M) to damage.
std::string makeGood(const TempFolder& dir) {
    // Fields 1 to 4 are NAME, NR, TAG and INFO. TAG is left empty in every record, and INFO gets a
    // memo, so a memo file is written as well.
    EXPECT_TRUE(Table::create(
        dir / "G.DBF", {{"NAME", 'C', 5, 0}, {"NR", 'N', 4, 0}, {"TAG", 'D', 8, 0}, {"INFO", 'M', 10, 0}}));
    Status st = Status::success();
    auto t = Table::open(dir / "G.DBF", OpenOptions{false, false, "DBFNTX"}, st);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(1, Value("n" + std::to_string(i))));
        EXPECT_TRUE(t->fieldPut(2, Value(i)));
        EXPECT_TRUE(t->fieldPut(4, Value("memo " + std::to_string(i))));
    }
    EXPECT_TRUE(t->close());
    return readBytes(dir / "G.DBF");
}

// The 32-byte file header, one 32-byte descriptor for each of the four fields and one closing
// byte: 32 + 128 + 1 = 161.
constexpr std::size_t headerLength = 32 + 4 * 32 + 1;
// A deletion-flag byte plus the widths of NAME, NR, TAG and INFO: 1 + 5 + 4 + 8 + 10 = 28.
constexpr std::size_t recordLength = 1 + 5 + 4 + 8 + 10;

TEST(DamagedFileTest, BrokenHeadersGiveAClearError) {
    TempFolder dir;
    const std::string good = makeGood(dir);
    // Copies the good bytes with one byte replaced, so each case damages a single header value.
    auto withByte = [&](std::size_t at, char value) {
        std::string b = good;
        b[at] = value;
        return b;
    };
    // Bytes 8 and 9 hold the header length and byte 10 the low byte of the record length. Byte 32
    // + 16 is the length of the first field descriptor. Setting byte 9 to 0x7F adds 0x7F × 256 =
    // 32512 to the header length, far past the file's end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"shorter than a header", good.substr(0, 20)},
        {"cut inside the descriptors", good.substr(0, 70)},
        {"header length past the end", withByte(9, '\x7F')},
        {"header length too small", withByte(8, 10) /* with byte 9 = 0 */},
        {"record length not matching", withByte(10, 40)},
        {"record length zero", withByte(10, 0)},
        {"field length zero", withByte(32 + 16, 0)},
    };
    for (const auto& [what, bytes] : cases) {
        std::string b = bytes;
        // The header length 161 fits in byte 8, so byte 9 is already 0 here. Setting it again
        // keeps the damaged length at exactly 10.
        if (std::string(what) == "header length too small")
            b[9] = 0;
        writeBytes(dir / "G.DBF", b);
        Status st = Status::success();
        // Every damaged form must make open return null rather than a table.
        EXPECT_EQ(Table::open(dir / "G.DBF", OpenOptions{false, false, "DBFNTX"}, st), nullptr) << what;
        EXPECT_NE(st.message().find("G.DBF"), std::string::npos) << what << ": " << st.message();
    }
}

TEST(DamagedFileTest, ATruncatedFileOrALyingCountKeepsToTheWholeRecords) {
    TempFolder dir;
    std::string bytes = makeGood(dir);
    // Byte 4 is the low byte of the record count.
    bytes[4] = 100;                                    // the header claims 100 records
    // 161 + 2 × 28 + 7 = 224 bytes: two whole records and seven bytes of the third.
    bytes.resize(headerLength + 2 * recordLength + 7); // two and a bit are there
    writeBytes(dir / "G.DBF", bytes);
    // Both the exclusive and the shared open must count only the records that the file's size
    // holds.
    for (bool shared : {false, true}) {
        Status st = Status::success();
        auto t = Table::open(dir / "G.DBF", OpenOptions{shared, false, "DBFNTX"}, st);
        ASSERT_TRUE(t) << st.message();
        EXPECT_EQ(t->recCount(), 2u);
        int seen = 0;
        // This st shadows the outer one; the loop ends on a failed skip or at eof.
        for (Status st = t->goTop(); st && !t->eof(); st = t->skip())
            ++seen;
        EXPECT_EQ(seen, 2);
        // Moving to record 3 succeeds but lands at end of file, since no whole third record
        // exists.
        EXPECT_TRUE(t->goTo(3));
        EXPECT_TRUE(t->eof());
        ASSERT_TRUE(t->goBottom());
        EXPECT_EQ(t->recNo(), 2u);
    }
    // Appending goes after the last whole record and repairs the header.
    Status st = Status::success();
    auto t = Table::open(dir / "G.DBF", OpenOptions{false, false, "DBFNTX"}, st);
    // The new record becomes record 3 and overwrites the seven stray bytes.
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut(1, Value("new")));
    EXPECT_TRUE(t->close());
    bytes = readBytes(dir / "G.DBF");
    // 161 + 3 × 28 + 1 = 246: three records and one byte after them. The count in byte 4 goes from
    // the claimed 100 back to 3.
    EXPECT_EQ(bytes.size(), headerLength + 3 * recordLength + 1);
    EXPECT_EQ(bytes[4], 3);
}

TEST(DamagedFileTest, GarbageInFieldsReadsAsSafeValues) {
    TempFolder dir;
    std::string bytes = makeGood(dir);
    struct Case {
        const char* nr;
        const char* date;
        double number;
    };
    const Case cases[] = {{"12a4", "2023x101", 0},  {"****", "20231301", 0},
                          {"--3 ", "99999999", 0},  {"1.2.", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 0},
                          {" -3 ", "        ", -3}, {"\0\0\0\0", "00000000", 0}};
    for (const Case& c : cases) {
        // Offsets 161 + 1 + 5 = 167 and 171 are record 1's NR and TAG fields, after its deletion
        // flag and NAME.
        std::memcpy(bytes.data() + headerLength + 1 + 5, c.nr, 4);
        std::memcpy(bytes.data() + headerLength + 1 + 5 + 4, c.date, 8);
        writeBytes(dir / "G.DBF", bytes);
        Status st = Status::success();
        auto t = Table::open(dir / "G.DBF", OpenOptions{false, true, "DBFNTX"}, st);
        ASSERT_TRUE(t);
        // Only " -3 " is a valid number, so every other NR text must read as 0. No TAG text is a
        // valid date, so each reads as an empty date.
        EXPECT_EQ(t->fieldGet(2).number(), c.number) << c.nr;
        EXPECT_TRUE(t->fieldGet(3).date().isEmpty()) << c.date;
    }
}

TEST(DamagedFileTest, MemoPointersPastTheEndReadAsEmpty) {
    TempFolder dir;
    std::string bytes = makeGood(dir);
    // The memo pointer sits 18 bytes into each record, at 179, 207 and 235. 4294967295 is the
    // largest 32-bit unsigned value, and 9999999999 exceeds it.
    std::memcpy(bytes.data() + headerLength + 1 + 5 + 4 + 8, "     99999", 10);
    std::memcpy(bytes.data() + headerLength + recordLength + 1 + 5 + 4 + 8, "4294967295", 10);
    std::memcpy(bytes.data() + headerLength + 2 * recordLength + 1 + 5 + 4 + 8, "9999999999", 10);
    writeBytes(dir / "G.DBF", bytes);
    Status st = Status::success();
    auto t = Table::open(dir / "G.DBF", OpenOptions{false, false, "DBFNTX"}, st);
    ASSERT_TRUE(t);
    for (std::uint32_t r = 1; r <= 3; ++r) {
        EXPECT_TRUE(t->goTo(r));
        // Each pointer lies beyond the memo file, so the text reads as empty rather than failing
        // the read.
        EXPECT_EQ(t->fieldGet(4).text(), "");
    }
    // A new memo still goes after everything in the file.
    const auto memoSize = std::filesystem::file_size(dir / "G.DBT");
    // This writes to record 3, which is still current after the loop.
    ASSERT_TRUE(t->fieldPut(4, Value("neu")));
    EXPECT_TRUE(t->close());
    EXPECT_GT(std::filesystem::file_size(dir / "G.DBT"), memoSize);
}

TEST(DamagedFileTest, MemoReaderChecksEveryLength) {
    Status st = Status::success();
    std::string fpt(512, '\0');
    fpt[7] = 64;
    fpt += std::string("\0\0\0\x01\x7F\xFF\xFF\xFFshort", 13); // a length far past the end
    // Each call describes a memo whose stated length runs past the data. Each must return empty
    // text and leave st failed.
    EXPECT_EQ(MemoFile::parse(fpt, MemoFile::Format::Fpt, 64, 8, st), "");
    EXPECT_FALSE(st);
    EXPECT_EQ(MemoFile::parse(fpt, MemoFile::Format::Fpt, 64, 1000, st), "");
    EXPECT_FALSE(st);
    // Here only the empty text is checked, not the status.
    EXPECT_EQ(MemoFile::parse(fpt, MemoFile::Format::Fpt, 0, 1, st), "");
    std::string dbt(512, '\0');
    dbt += "text without end";
    // The block's text has no terminator before the data ends.
    EXPECT_EQ(MemoFile::parse(dbt, MemoFile::Format::Dbt, 512, 1, st), "");
    EXPECT_FALSE(st);
    // A chain of blocks longer than any memo text is not followed to its end.
    std::string huge(512, '\0');
    // The chain holds maxTextLength + 4096 filler bytes before its terminator, so reading it whole
    // would exceed the limit.
    huge.resize(512 + MemoFile::maxTextLength + 4096, 'x');
    huge += "\x1A\x1A";
    EXPECT_EQ(MemoFile::parse(huge, MemoFile::Format::Dbt, 512, 1, st), "");
    EXPECT_NE(st.message().find("16 MB"), std::string::npos) << st.message();
    dbt.replace(512, 8, std::string("\xFF\xFF\x08\x00\xFF\xFF\x00\x00", 8)); // dBASE IV head, long length
    EXPECT_EQ(MemoFile::parse(dbt, MemoFile::Format::Dbt, 512, 1, st), "");
    EXPECT_FALSE(st);
}

TEST(DamagedFileTest, DbaseFourMemoBlocksReadByTheirLength) {
    TempFolder dir;
    std::string bytes = makeGood(dir);
    bytes[0] = static_cast<char>(0x8B); // dBASE IV with memo
    // Record 1's memo pointer names block 1, the block right after the first 512 bytes of the memo
    // file.
    std::memcpy(bytes.data() + headerLength + 1 + 5 + 4 + 8, "         1", 10);
    writeBytes(dir / "G.DBF", bytes);
    std::string dbt(512, '\0');
    dbt[0] = 2;
    // The head and the eleven text bytes are followed by zeros that fill the block to 512 bytes.
    dbt += std::string("\xFF\xFF\x08\x00\x0F\x00\x00\x00", 8) + "hello\x1Aworld" +
           std::string(512 - 8 - 11, '\0');
    writeBytes(dir / "G.DBT", dbt);
    Status st = Status::success();
    auto t = Table::open(dir / "G.DBF", OpenOptions{false, true, "DBFNTX"}, st);
    ASSERT_TRUE(t) << st.message();
    EXPECT_EQ(t->fieldGet(4).text(), "hello\x1A"
                                     "w"); // 15 bytes with the head: the length decides
}

TEST(DamagedFileTest, AMissingMemoFileIsNamed) {
    TempFolder dir;
    makeGood(dir);
    // Only the memo file is removed; G.DBF still declares its memo field.
    std::filesystem::remove(dir / "G.DBT");
    Status st = Status::success();
    // A table with a memo field must not open without its memo file, and the message must name the
    // memo extension.
    EXPECT_EQ(Table::open(dir / "G.DBF", OpenOptions{}, st), nullptr);
    EXPECT_NE(st.message().find(".dbt"), std::string::npos) << st.message();
}

} // namespace
} // namespace tessarin::xbase
