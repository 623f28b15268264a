// Tables and memo files we write must read the same in independent readers
// (python3-dbfread and Perl's XBase), and the fixtures other programs made
// must read here as they read there.
#include "record_format.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <filesystem>

namespace tessarin::tools {
namespace {

using namespace tessarin::xbase;
using tessarin::testing::TempFolder;

// Fixture tables that other programs wrote. Both tests read them through `ours` and through the
// outside readers.
const std::filesystem::path conformanceFixtures = tessarin::testing::testData("xbase/fixtures");
// The reader scripts are found under the source tree, not the build tree.
const std::filesystem::path scripts = std::filesystem::path(TESSARIN_SOURCE_DIR) / "tools" / "dbf" / "tests";

// The exit code that commandOutput fills is ignored, so a reader that fails is caught only when
// its text differs from the expected text.
std::string capture(const std::string& command) {
    int exitCode = 0;
    return tessarin::testing::commandOutput(command, exitCode);
}

std::string quoted(const std::filesystem::path& p) {
    return tessarin::testing::shellQuoted(p.string());
}

// Standard error is folded into the captured text, so a reader's complaint breaks the comparison
// and shows in the failure message.
std::string viaDbfread(const std::filesystem::path& p) {
    return capture("/usr/bin/python3 " + quoted(scripts / "read_with_dbfread.py") + " " + quoted(p) +
                   " 2>&1");
}

std::string viaPerl(const std::filesystem::path& p) {
    return capture("perl " + quoted(scripts / "read_with_xbase.pl") + " " + quoted(p) + " 2>&1");
}

// Produces the text the outside readers must match: each record this library sees is formatted as
// one line. An open failure answers a non-empty message instead of records.
std::string ours(const std::filesystem::path& p, const std::string& driver) {
    Status st = Status::success();
    auto t = Table::open(p, OpenOptions{true, true, driver}, st);
    if (!t)
        return "open failed: " + st.message();
    EXPECT_TRUE(t->setOrder(0));
    // Hiding deleted records is a setting shared by every table. It is switched on only for this
    // walk and the earlier setting is put back after it.
    const bool hidden = Table::deletedHidden();
    Table::setDeletedHidden(true);
    std::string out;
    // The loop stops at the first failing goTop or skip as well as at eof, so a read error
    // shortens the text rather than ending the test.
    for (Status st = t->goTop(); st && !t->eof(); st = t->skip()) {
        std::string line;
        EXPECT_TRUE(formatRecord(*t, line));
        out += line + "\n";
    }
    Table::setDeletedHidden(hidden);
    return out;
}

TEST(ReaderConformanceTest, TablesWeWriteReadTheSameInOtherReaders) {
    // Each driver gets its own folder and table, so one run's files cannot leak into the other's
    // comparison.
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto path = dir / "WRITTEN.DBF";
        ASSERT_TRUE(Table::create(path,
                                  {{"NAME", 'C', 30, 0},
                                   {"NR", 'N', 8, 0},
                                   {"BETRAG", 'N', 10, 2},
                                   {"TAG", 'D', 8, 0},
                                   {"AKTIV", 'L', 1, 0},
                                   {"INFO", 'M', 10, 0}},
                                  driver));
        Status st = Status::success();
        auto t = Table::open(path, OpenOptions{false, false, driver}, st);
        ASSERT_TRUE(t) << st.message();
        struct Row {
            const char* name;
            double nr, betrag;
            std::optional<XDate> tag;
            std::optional<bool> aktiv;
            std::string info;
            bool deleted;
        };
        // The rows cover non-ASCII text, a fully empty record, 99999999 filling all eight digits
        // of NR, a leap day, leading blanks, and a 1500-character memo with CR LF and an empty
        // line.
        const Row rows[] = {
            {"Müller & Söhne ÄÖÜß €", 1, 12.5, XDate::fromYmd(2026, 12, 14), true, "eine Zeile", false},
            {"gelöscht", 2, -0.01, XDate::fromYmd(1999, 1, 1), false, "weg", true},
            {"", 0, 0, std::nullopt, std::nullopt, "", false},
            {"negativ", -1234567, -99999.99, XDate::fromYmd(2000, 2, 29), false,
             "Zeile 1\r\nZeile 2\r\n\r\nÄnderung: " + std::string(1500, 'x'), false},
            {"  führend", 99999999, 1234567.89, XDate::fromYmd(1900, 1, 1), true, "Ümläute im Memo", false},
        };
        for (const Row& r : rows) {
            ASSERT_TRUE(t->append());
            EXPECT_TRUE(t->fieldPut("NAME", Value(r.name)));
            EXPECT_TRUE(t->fieldPut("NR", Value(r.nr)));
            EXPECT_TRUE(t->fieldPut("BETRAG", Value(r.betrag)));
            // The empty row never writes TAG or AKTIV, so the readers must agree on how an
            // untouched field reads.
            if (r.tag) {
                EXPECT_TRUE(t->fieldPut("TAG", Value(*r.tag)));
            }
            if (r.aktiv) {
                EXPECT_TRUE(t->fieldPut("AKTIV", Value(*r.aktiv)));
            }
            EXPECT_TRUE(t->fieldPut("INFO", Value(r.info)));
            // The record is deleted after its fields are written. `ours` hides it, and the other
            // readers must leave it out as well.
            if (r.deleted) {
                EXPECT_TRUE(t->deleteRecord());
            }
        }
        // A memo changed after the fact is read from its new blocks.
        EXPECT_TRUE(t->goTo(1));
        // Replaces the memo "eine Zeile" of record 1.
        EXPECT_TRUE(t->fieldPut("INFO", Value("geändert")));
        ASSERT_TRUE(t->close());

        // The table is read back only after close, so all three readers see the same files on
        // disk.
        const std::string expected = ours(path, driver);
        // Five rows less the one deleted row give four lines.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4) << expected;
        EXPECT_NE(expected.find("geändert"), std::string::npos);
        EXPECT_EQ(viaDbfread(path), expected) << driver;
        EXPECT_EQ(viaPerl(path), expected) << driver;
    }
}

TEST(ReaderConformanceTest, FixturesReadHereAsInOtherReaders) {
    struct Case {
        const char* file;
        const char* driver;
        bool perl;
    };
    // `perl` false keeps a table out of the Perl comparison only; dbfread still checks it.
    const Case cases[] = {
        {"test.dbf", "DBFNTX", true},
        {"afox5.dbf", "DBFCDX", true},
        {"rooms.dbf", "DBFCDX", true},
        {"ntx-char.dbf", "DBFNTX", true},
        {"ndx-num.dbf", "DBFNTX", true},
        {"types.dbf", "DBFNTX", false}, // currency and date-time: Perl's reader shows them raw
    };
    for (const Case& c : cases) {
        const std::string expected = ours(conformanceFixtures / c.file, c.driver);
        // An empty text means a fixture that read as no records at all, which the readers could
        // otherwise agree on.
        EXPECT_FALSE(expected.empty()) << c.file;
        EXPECT_EQ(viaDbfread(conformanceFixtures / c.file), expected) << c.file;
        if (c.perl) {
            EXPECT_EQ(viaPerl(conformanceFixtures / c.file), expected) << c.file;
        }
    }
}

} // namespace
} // namespace tessarin::tools
