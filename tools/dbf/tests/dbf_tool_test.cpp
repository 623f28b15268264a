#include "dbf_commands.h"
#include "support/changed_index_byte.h"
#include "support/child_process.h"
#include "support/stale_index_entry.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "xbase/cdx_index_file.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarin::tools {
namespace {

const std::filesystem::path fixtures = tessarin::testing::testData("xbase/fixtures");
const std::filesystem::path golden =
    std::filesystem::path(TESSARIN_SOURCE_DIR) / "tools" / "dbf" / "tests" / "golden";

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runDbfTool(args, out, err);
    return {code, out.str(), err.str()};
}

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A temporary folder with copies of fixtures that tests may change.
class TempCopy : public tessarin::testing::TempFolder {
public:
    std::filesystem::path copy(const std::string& name) {
        std::filesystem::copy_file(fixtures / name, path() / name);
        std::filesystem::permissions(path() / name, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        return path() / name;
    }
    const std::filesystem::path& dir() const { return path(); }
};

TEST(DbfToolTest, DumpsOfTheFixturesMatchTheirGoldenFiles) {
    struct Case {
        std::vector<std::string> args;
        const char* golden;
    };
    const Case cases[] = {
        {{"dump", (fixtures / "test.dbf").string()}, "test.txt"},
        {{"dump", (fixtures / "test.dbf").string(), "--deleted"}, "test-deleted.txt"},
        {{"dump", (fixtures / "afox5.dbf").string()}, "afox5.txt"},
        {{"dump", (fixtures / "types.dbf").string()}, "types.txt"},
        {{"dump", (fixtures / "ntx-char.dbf").string(), "--index", (fixtures / "ntx-char.ntx").string()},
         "ntx-char-ordered.txt"},
        {{"dump", (fixtures / "rooms.dbf").string(), "--order", "roomname"}, "rooms-roomname.txt"},
        {{"info", (fixtures / "test.dbf").string()}, "test-info.txt"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, 0) << c.golden << ": " << r.err;
        std::string expected = readText(golden / c.golden);
        const std::string marker = "@FIXTURES@";
        for (auto at = expected.find(marker); at != std::string::npos; at = expected.find(marker))
            expected.replace(at, marker.size(), fixtures.string());
        EXPECT_EQ(r.out, expected) << c.golden;
    }
}

// What a pack or a rebuild that was ended before its build leaves: the
// order marked for its rebuild, its key kept (an NTX header with a zero
// signature and root, a CDX tag's header that names no root). check reports
// it, a dump along it fails, and reindex builds it.
TEST(DbfToolTest, ReindexBuildsAnOrderMarkedForItsRebuild) {
    const struct {
        const char* table;
        const char* index;
        std::vector<std::string> dumpAlong;
        const char* golden;
    } cases[] = {
        {"ntx-char.dbf", "ntx-char.ntx", {"--index"}, "ntx-char-ordered.txt"},
        {"rooms.dbf", "rooms.cdx", {"--order", "roomname"}, "rooms-roomname.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        TempCopy dir;
        const auto dbf = dir.copy(c.table);
        const auto index = dir.copy(c.index);
        const bool ntx = index.extension() == ".ntx";
        std::uint32_t header = 0;
        if (!ntx) {
            xbase::Status st = xbase::Status::success();
            auto cdx = xbase::CdxIndexFile::open(index, st);
            ASSERT_TRUE(cdx) << st.message();
            header = cdx->findOrder("ROOMNAME")->headerOffset();
        }
        {
            std::fstream f(index, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(header);
            f.write(std::string(ntx ? 8 : 4, '\0').data(), ntx ? 2 : 4); // the signature, or the root
            f.seekp(header + 4);
            f.write(std::string(4, '\0').data(), ntx ? 4 : 0); // the NTX root
        }
        std::vector<std::string> withIndex{dbf.string()};
        if (ntx)
            withIndex.insert(withIndex.end(), {"--index", index.string()});
        const auto call = [&](std::vector<std::string> args, const std::vector<std::string>& more = {}) {
            args.insert(args.end(), withIndex.begin(), withIndex.end());
            for (const std::string& a : more)
                if (a != "--index")
                    args.push_back(a);
            return run(args);
        };
        ToolRun r = call({"check"});
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("muss neu aufgebaut werden"), std::string::npos) << r.out;
        r = call({"dump"}, c.dumpAlong);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.err.find("beschädigt"), std::string::npos) << r.err;
        r = call({"reindex"});
        EXPECT_EQ(r.code, 0) << r.err;
        r = call({"check"});
        EXPECT_EQ(r.code, 0) << r.out;
        r = call({"dump"}, c.dumpAlong);
        EXPECT_EQ(r.code, 0) << r.err;
        std::string expected = readText(golden / c.golden);
        for (auto at = expected.find("@FIXTURES@"); at != std::string::npos; at = expected.find("@FIXTURES@"))
            expected.replace(at, 10, dir.dir().string());
        EXPECT_EQ(r.out, expected);
    }
}

TEST(DbfToolTest, CheckFindsDamageAndReindexRepairsOrders) {
    TempCopy dir;
    const auto dbf = dir.copy("rooms.dbf");
    dir.copy("rooms.cdx");
    ToolRun r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("OK\tAuftrag ROOMNAME"), std::string::npos) << r.out;

    // Change a record behind the index's back: check names the order.
    {
        std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0x61 + 1);
        f.write("Zzz", 3);
    }
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("FEHLER\tAuftrag ROOMNAME"), std::string::npos) << r.out;
    r = run({"reindex", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.out;

    // A damaged header is reported, not followed.
    {
        std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(10);
        f.put('\x7F');
    }
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("FEHLER\tDateikopf"), std::string::npos) << r.out;
    EXPECT_EQ(run({"dump", dbf.string()}).code, 1);
}

TEST(DbfToolTest, CheckReportsBadFieldsAndACountThatLies) {
    TempCopy dir;
    const auto dbf = dir.dir() / "T.DBF";
    ASSERT_TRUE(xbase::Table::create(dbf, {{"NR", 'N', 4, 0}, {"TAG", 'D', 8, 0}}));
    {
        xbase::Status st = xbase::Status::success();
        auto t = xbase::Table::open(dbf, xbase::OpenOptions{false, false, "DBFNTX"}, st);
        EXPECT_TRUE(t->append());
        EXPECT_TRUE(t->append());
    }
    std::string bytes = readText(dbf);
    bytes.replace(32 + 64 + 1 + 1, 12, "12x420231399");
    bytes[4] = 5;
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;
    ToolRun r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("5 Sätze"), std::string::npos) << r.out;
    bytes[4] = 2;
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Satz 1: Feld NR ist keine Zahl"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Satz 1: Feld TAG ist kein Datum"), std::string::npos) << r.out;
}

// A program killed between writing an appended record and the header: the
// record counts, reindex puts it into the orders and the header right.
TEST(DbfToolTest, ReindexCountsARecordWhoseHeaderUpdateWasLost) {
    TempCopy dir;
    const auto dbf = dir.dir() / "T.DBF";
    ASSERT_TRUE(xbase::Table::create(dbf, {{"NR", 'N', 4, 0}}));
    {
        xbase::Status st = xbase::Status::success();
        auto t = xbase::Table::open(dbf, xbase::OpenOptions{false, false, "DBFNTX"}, st);
        for (int nr : {7, 3}) {
            EXPECT_TRUE(t->append());
            EXPECT_TRUE(t->fieldPut(1, xbase::Value(nr)));
        }
        ASSERT_TRUE(t->createOrder("T", "", "STR(NR)"));
    }
    std::string bytes = readText(dbf);
    bytes.insert(bytes.size() - 1, "    5"); // a third record before the end marker, header still says 2
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;

    ToolRun r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("nennt 2 Sätze, die Datei enthält 3"), std::string::npos) << r.out;
    r = run({"reindex", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(readText(dbf)[4], 3);
    r = run({"dump", dbf.string(), "--index", (dir.dir() / "T.NTX").string()});
    EXPECT_EQ(r.out, "2\t3\n3\t5\n1\t7\n") << r.out;
}

// Overwrites bytes of a copied fixture in place.
void patch(const std::filesystem::path& file, std::uint64_t offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each damage stops the dump with a message that names the damaged file,
// instead of walking in circles or reading on to the end of a memo file.
TEST(DbfToolTest, DumpsOfDamagedFixturesStopWithAClearMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string damaged;
        std::uint64_t offset;
        std::string bytes;
        std::vector<std::string> options;
    };
    const std::string noEndMark(1565 - 512, ' ');
    const Case cases[] = {
        {"NTX key changed behind the index",
         {"ntx-char.dbf", "ntx-char.ntx"},
         "ntx-char.dbf",
         65 + 29 * 79 + 1,
         "!",
         {"--index", "ntx-char.ntx"}},
        {"CDX key changed behind the index",
         {"rooms.dbf", "rooms.cdx"},
         "rooms.dbf",
         0x61 + 1,
         "Zzz",
         {"--order", "ROOMNAME"}},
        {"DBT text without its end mark", {"test.dbf", "test.dbt"}, "test.dbt", 512, noEndMark, {}},
        {"DBT text that runs into zeros",
         {"test.dbf", "test.dbt"},
         "test.dbt",
         512,
         std::string(16, '\0'),
         {}},
        {"FPT length past the end of the file",
         {"afox5.dbf", "afox5.FPT"},
         "afox5.FPT",
         0x204,
         std::string("\x7F\xFF\xFF\xFF", 4),
         {}},
    };
    for (const Case& c : cases) {
        TempCopy dir;
        for (const std::string& file : c.files)
            dir.copy(file);
        patch(dir.dir() / c.damaged, c.offset, c.bytes);
        std::vector<std::string> args{"dump", (dir.dir() / c.files.front()).string()};
        for (const std::string& option : c.options)
            args.push_back(option.ends_with(".ntx") ? (dir.dir() / option).string() : option);
        const ToolRun r = run(args);
        EXPECT_EQ(r.code, 1) << c.what;
        const std::string damagedIndexOrMemo = c.damaged.ends_with(".dbf") ? c.files.back() : c.damaged;
        EXPECT_NE(r.err.find(damagedIndexOrMemo), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("beschädigt"), std::string::npos) << c.what << ": " << r.err;
        EXPECT_LT(r.out.size(), 10000u) << c.what;
    }
}

// A record under its new key with the entry of its old key still beside the
// right one: whichever sorts first, the dump ends with the damage and fails
// instead of running on or leaving records out unsaid.
TEST(DbfToolTest, DumpsOfATableWithAStaleIndexEntryFail) {
    using namespace tessarin::xbase;
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        for (const std::string newName : {"zulu", "aaron"}) {
            SCOPED_TRACE(driver + " " + newName);
            tessarin::testing::TempFolder dir;
            const auto dbf = dir / "NAMES.DBF";
            const bool cdx = driver == "DBFCDX";
            const auto index = dir / (cdx ? "NAMES.CDX" : "NAMES.NTX");
            {
                ASSERT_TRUE(Table::create(dbf, {{"NAME", 'C', 10, 0}}, driver));
                Status st = Status::success();
                auto t = Table::open(dbf, OpenOptions{false, false, driver}, st);
                ASSERT_TRUE(t) << st.message();
                for (int i = 0; i < 20; ++i)
                    ASSERT_TRUE(t->append() && t->fieldPut(1, Value("name" + std::to_string(100 + i))));
                ASSERT_TRUE(t->createOrder("NAME", cdx ? "" : "NAMES", "UPPER(NAME)"));
                ASSERT_TRUE(t->goTo(5) && t->fieldPut(1, Value(newName)) && t->close());
            }
            const Status planted = tessarin::testing::plantIndexEntry(index, "NAME104", 5);
            ASSERT_TRUE(planted) << planted.message();

            const ToolRun r =
                run(cdx ? std::vector<std::string>{"dump", dbf.string(), "--order", "NAME"}
                        : std::vector<std::string>{"dump", dbf.string(), "--index", index.string()});
            EXPECT_EQ(r.code, 1) << r.out;
            EXPECT_NE(r.err.find(index.filename().string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("beschädigt"), std::string::npos) << r.err;
            std::istringstream lines(r.out);
            std::set<std::string> seen;
            int count = 0;
            for (std::string line; std::getline(lines, line); ++count)
                EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
            EXPECT_LE(count, 20);
        }
    }
}

// NAMES.DBF (NAME C10) with `count` records and an order on UPPER(NAME): the
// structural CDX, or NAMES.NTX. Record i is named 1000 + i * stride % count:
// with a stride that shares no divisor with the count, the keys stand in
// another order than the records.
std::filesystem::path makeNames(const std::filesystem::path& folder, const std::string& driver, int count,
                                int stride = 1) {
    using namespace tessarin::xbase;
    const auto dbf = folder / "NAMES.DBF";
    EXPECT_TRUE(Table::create(dbf, {{"NAME", 'C', 10, 0}}, driver));
    Status st = Status::success();
    auto t = Table::open(dbf, OpenOptions{false, false, driver}, st);
    EXPECT_TRUE(t) << st.message();
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(t->append() && t->fieldPut(1, Value("name" + std::to_string(1000 + i * stride % count))));
    EXPECT_TRUE(t->createOrder("NAME", driver == "DBFCDX" ? "" : "NAMES", "UPPER(NAME)"));
    return dbf;
}

// A record that a writer killed before its keys left in the table is not
// passed over by a dump in index order: it fails, naming the index.
TEST(DbfToolTest, DumpsOfAnOrderThatLacksARecordFail) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        SCOPED_TRACE(driver);
        tessarin::testing::TempFolder dir;
        const auto dbf = makeNames(dir.path(), driver, 20);
        const auto index = dir / (driver == "DBFCDX" ? "NAMES.CDX" : "NAMES.NTX");
        ASSERT_TRUE(tessarin::testing::removeIndexEntry(index, "NAME1007", 8));
        const ToolRun r = run({"dump", dbf.string(), "--index", index.string()});
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.err.find(index.filename().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Satz 8 fehlt"), std::string::npos) << r.err;
    }
}

// tessarin-dbf itself dumps an order with one byte of a leaf or of the root
// changed: it exits 1 naming the damaged index, never 0 with part of the
// order, and shows no record twice; the order as built it dumps whole.
TEST(DbfToolTest, ADumpOfAnOrderWithAByteChangedNeverEndsWellWithPartOfIt) {
    using tessarin::testing::shellQuoted;
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        SCOPED_TRACE(driver);
        tessarin::testing::TempFolder dir;
        constexpr int count = 400;
        const auto dbf = makeNames(dir.path(), driver, count, 7919);
        const bool cdx = driver == "DBFCDX";
        const auto index = dir / (cdx ? "NAMES.CDX" : "NAMES.NTX");
        const auto built = dir / "BUILT.BIN";
        std::filesystem::copy_file(index, built);
        const auto errors = dir / "errors.txt";
        const std::string dump = shellQuoted(tessarin::testing::builtProgram("tessarin-dbf").string()) +
                                 " dump " + shellQuoted(dbf.string()) +
                                 (cdx ? " --order NAME" : " --index " + shellQuoted(index.string())) + " 2>" +
                                 shellQuoted(errors.string());
        // The lines shown, each once.
        const auto dumped = [&](int& exitCode) {
            std::istringstream lines(tessarin::testing::commandOutput(dump, exitCode));
            std::set<std::string> seen;
            int shown = 0;
            for (std::string line; std::getline(lines, line); ++shown)
                EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
            return shown;
        };
        int exitCode = -1;
        EXPECT_EQ(dumped(exitCode), count);
        EXPECT_EQ(exitCode, 0) << readText(errors);

        std::vector<tessarin::testing::ChangedIndexByte> changes;
        const xbase::Status found = tessarin::testing::changedIndexBytes(index, changes);
        ASSERT_TRUE(found) << found.message();
        ASSERT_FALSE(changes.empty());
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            std::filesystem::copy_file(built, index, std::filesystem::copy_options::overwrite_existing);
            ASSERT_TRUE(tessarin::testing::changeIndexByte(index, change));
            EXPECT_LT(dumped(exitCode), count);
            EXPECT_TRUE(WIFEXITED(exitCode) && WEXITSTATUS(exitCode) == 1) << exitCode;
            const std::string message = readText(errors);
            EXPECT_NE(message.find(index.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find("beschädigt"), std::string::npos) << message;
        }
    }
}

// A structural CDX that the table's header names but that holds no tags or
// is cut short is damage: check fails and reindex, which cannot know the
// lost tags, fails too, each naming the file.
TEST(DbfToolTest, AStructuralIndexCutShortIsDamageForCheckAndReindex) {
    for (const std::uintmax_t size : {0u, 100u, 1024u, 1536u, 2048u, 3000u}) {
        SCOPED_TRACE(size);
        tessarin::testing::TempFolder dir;
        const auto dbf = makeNames(dir.path(), "DBFCDX", 400);
        const auto cdx = dir / "NAMES.CDX";
        ASSERT_GT(std::filesystem::file_size(cdx), 3000u);
        std::filesystem::resize_file(cdx, size);
        ToolRun r = run({"check", dbf.string()});
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("FEHLER\tDie strukturelle Indexdatei " + cdx.string()), std::string::npos)
            << r.out;
        r = run({"reindex", dbf.string()});
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.err.find(cdx.string()), std::string::npos) << r.err;
    }
}

// A table of 668 records whose structural CDX holds the tags UPROC (the
// upper-cased PROC, unique: 40 keys) and SEQD (SEQ, descending).
std::filesystem::path makeProcedures(const std::filesystem::path& folder) {
    using namespace tessarin::xbase;
    const auto dbf = folder / "STEPS.DBF";
    EXPECT_TRUE(Table::create(dbf, {{"PROC", 'C', 10, 0}, {"SEQ", 'N', 6, 0}}, "DBFCDX"));
    Status st = Status::success();
    auto t = Table::open(dbf, OpenOptions{false, false, "DBFCDX"}, st);
    EXPECT_TRUE(t) << st.message();
    for (int i = 1; t && i <= 668; ++i)
        EXPECT_TRUE(t->append() && t->fieldPut(1, Value("proc" + std::to_string(i * 7 % 40))) &&
                    t->fieldPut(2, Value(i)));
    EXPECT_TRUE(t && t->createOrder("UPROC", "", "UPPER(PROC)", "", true));
    EXPECT_TRUE(t && t->createOrder("SEQD", "", "SEQ", "", false, true));
    return dbf;
}

// One byte of a CDX's tag directory changed, as a failing disk leaves it,
// so that a tag's entry leads to another tag's header: the tag would read
// the other's keys as its own. check fails naming the damage, and a dump
// along either tag fails, in a file another program made and in one made
// here; before the change check passes.
TEST(DbfToolTest, TwoTagNamesLeadingToOneHeaderAreDamageForCheckAndDump) {
    const struct {
        const char* table;
        const char* index;
        bool fixture;
        const char* tag;
        const char* other;
    } files[] = {{"rooms.dbf", "rooms.cdx", true, "ROOMNAME", "FILM"},
                 {"STEPS.DBF", "STEPS.CDX", false, "UPROC", "SEQD"}};
    for (const auto& file : files) {
        SCOPED_TRACE(std::string(file.index) + ", " + file.tag + " leading to the header of " + file.other);
        TempCopy dir;
        const auto dbf = dir / file.table;
        const auto indexFile = dir / file.index;
        if (file.fixture) {
            dir.copy(file.table);
            dir.copy(file.index);
        } else {
            makeProcedures(dir.dir());
        }
        ToolRun r = run({"check", dbf.string()});
        ASSERT_EQ(r.code, 0) << r.out;

        const xbase::Status led =
            tessarin::testing::leadTheTagToAnothersHeader(indexFile, file.tag, file.other);
        ASSERT_TRUE(led) << led.message();
        r = run({"check", dbf.string()});
        EXPECT_EQ(r.code, 1) << r.out;
        const std::string tags = std::string(file.other) + " und " + file.tag;
        EXPECT_NE(r.out.find("FEHLER\tDie strukturelle Indexdatei " + indexFile.string() + " ist beschädigt"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("(die Tags " + tags + " verweisen auf denselben Tagkopf)"), std::string::npos)
            << r.out;
        for (const char* tag : {file.tag, file.other}) {
            r = run({"dump", dbf.string(), "--order", tag});
            EXPECT_EQ(r.code, 1) << tag;
            EXPECT_TRUE(r.out.empty()) << tag << ":\n" << r.out;
            EXPECT_NE(r.err.find(tags + " verweisen auf denselben Tagkopf"), std::string::npos) << r.err;
        }
    }
}

// A structural CDX that the table's header names but that is missing, and
// one whose first leaf links past its neighbour (a reader going along the
// links would miss that neighbour's records): check fails for both, naming
// the file, and a dump of the order with the leaf passed by fails too.
TEST(DbfToolTest, AStructuralIndexMissingOrWithALeafLinkedPastItsNeighbourFailsTheCheck) {
    tessarin::testing::TempFolder dir;
    const auto dbf = makeNames(dir.path(), "DBFCDX", 400);
    const auto cdx = dir / "NAMES.CDX";
    const std::filesystem::path built = dir / "BUILT.BIN";
    std::filesystem::copy_file(cdx, built);
    ToolRun r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.out;

    const xbase::Status linked = tessarin::testing::linkTheFirstLeafPastItsNeighbour(cdx);
    ASSERT_TRUE(linked) << linked.message();
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("FEHLER\tDie Indexdatei " + cdx.string() +
                         " ist beschädigt (Blattseiten nicht verkettet)"),
              std::string::npos)
        << r.out;
    r = run({"dump", dbf.string(), "--order", "NAME"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.err.find(cdx.string()), std::string::npos) << r.err;

    std::filesystem::remove(cdx);
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("FEHLER\tDie strukturelle Indexdatei " + cdx.string() + " fehlt"), std::string::npos)
        << r.out;
    std::filesystem::copy_file(built, cdx);
    r = run({"check", dbf.string()});
    EXPECT_EQ(r.code, 0) << r.out;
}

// A table of names whose order lacks records added while its index was let
// go: a reindex makes the index larger.
std::filesystem::path makeNamesWithRecordsBehind(const std::filesystem::path& folder,
                                                 const std::string& driver) {
    const auto dbf = makeNames(folder, driver, 20000);
    xbase::Status st = xbase::Status::success();
    auto t = xbase::Table::open(dbf, xbase::OpenOptions{false, false, driver}, st);
    EXPECT_TRUE(t && t->clearIndex()) << st.message();
    for (int i = 0; t && i < 20000; ++i)
        EXPECT_TRUE(t->append() && t->fieldPut(1, xbase::Value("more" + std::to_string(i))));
    return dbf;
}

// The index of the names, and the arguments that name the table and it.
std::filesystem::path namesIndex(const std::filesystem::path& folder, const std::string& driver) {
    return folder / (driver == "DBFCDX" ? "NAMES.CDX" : "NAMES.NTX");
}
std::vector<std::string> namesArguments(const std::filesystem::path& folder, const std::string& driver) {
    std::vector<std::string> args = {(folder / "NAMES.DBF").string()};
    if (driver == "DBFNTX")
        args.insert(args.end(), {"--index", namesIndex(folder, driver).string()});
    return args;
}

// A reindex on a disk too full for the orders, which records added while
// their index was let go make larger, fails naming the cause and leaves
// every index file as it was. The limit on the size of the files a process
// writes stands for the full disk; the reindex runs in a process of its own.
TEST(DbfToolTest, AReindexWithoutRoomForItsOrdersLeavesThemAsTheyWere) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        SCOPED_TRACE(driver);
        tessarin::testing::TempFolder dir;
        makeNamesWithRecordsBehind(dir.path(), driver);
        const auto index = namesIndex(dir.path(), driver);
        const std::vector<std::string> args = namesArguments(dir.path(), driver);
        const auto call = [&](const std::string& command) {
            std::vector<std::string> withCommand = args;
            withCommand.insert(withCommand.begin(), command);
            return run(withCommand);
        };
        const std::string before = readText(index);
        const auto reindexOnAFullDisk = [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(before.size() + 4096);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const ToolRun r = call("reindex");
            std::fprintf(stderr, "%s", r.err.c_str());
            std::_Exit(r.code);
        };
        EXPECT_EXIT(reindexOnAFullDisk(), ::testing::ExitedWithCode(1),
                    "kann nicht aufgebaut werden: Die Datei würde größer, als erlaubt ist\\.");
        EXPECT_TRUE(readText(index) == before) << "the index was changed";
        ToolRun r = call("check");
        EXPECT_EQ(r.out.find("beschädigt"), std::string::npos) << r.out;
        r = call("reindex");
        EXPECT_EQ(r.code, 0) << r.err;
        r = call("check");
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

// The program itself, started as `ulimit -f` leaves a shell's commands: a
// limit on the size of the files it writes, and the signal that limit sends
// at its default, which ends a process. The limit lies below the index's
// size, or above it and short of what the reindex needs: the program is not
// ended by the signal, says why the reindex failed, and leaves the index as
// it was, byte for byte.
TEST(DbfToolTest, TheProgramUnderAFileSizeLimitSaysWhyAndLeavesTheIndex) {
    const auto program = tessarin::testing::builtProgram("tessarin-dbf");
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        tessarin::testing::TempFolder dir;
        makeNamesWithRecordsBehind(dir.path(), driver);
        const auto index = namesIndex(dir.path(), driver);
        std::vector<std::string> args = namesArguments(dir.path(), driver);
        args.insert(args.begin(), {program.string(), "reindex"});
        const std::string before = readText(index);
        for (const std::uint64_t limit :
             {std::uint64_t(before.size() / 2), std::uint64_t(before.size() + 4096)}) {
            SCOPED_TRACE(driver + ", limit " + std::to_string(limit) + " of " +
                         std::to_string(before.size()));
            const auto errors = dir / "errors.txt";
            const pid_t child = ::fork();
            if (child == 0) {
                std::signal(SIGXFSZ, SIG_DFL);
                const rlimit l{rlim_t(limit), rlim_t(limit)};
                const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (::setrlimit(RLIMIT_FSIZE, &l) != 0 || err < 0 || ::dup2(err, 2) < 0)
                    ::_exit(90);
                std::vector<char*> argv;
                for (std::string& a : args)
                    argv.push_back(a.data());
                argv.push_back(nullptr);
                ::execv(program.c_str(), argv.data());
                ::_exit(91);
            }
            ASSERT_GT(child, 0);
            EXPECT_EQ(tessarin::testing::exitStatusOf(child, std::chrono::seconds(60)), 1);
            const std::string said = readText(errors);
            EXPECT_NE(said.find("Die Datei würde größer, als erlaubt ist."), std::string::npos) << said;
            EXPECT_TRUE(readText(index) == before) << "the index was changed";
        }
    }
}

// A wrong call says what is wrong, then the usage, on standard error; the
// usage asked for comes on standard output.
TEST(DbfToolTest, BadCallsExplainThemselves) {
    const struct {
        std::vector<std::string> args;
        const char* what;
    } cases[] = {
        {{}, "Es fehlen der Befehl und die Datei."},
        {{"dump"}, "Es fehlt die Datei."},
        {{"--bogus"}, "Unbekannter Befehl: --bogus"},
        {{"frobnicate", "x.dbf"}, "Unbekannter Befehl: frobnicate"},
        {{"dump", "x.dbf", "--what"}, "Unbekannte Angabe: --what"},
        {{"--help", "x.dbf"}, "Unbekannter Befehl: --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(std::string(c.what) + "\nAufruf: tessarin-dbf info DATEI\n", 0), 0u) << r.err;
    }
    for (const std::string asked : {"--help", "-h"}) {
        const ToolRun help = run({asked});
        EXPECT_EQ(help.code, 0) << asked;
        EXPECT_EQ(help.out.rfind("Aufruf: tessarin-dbf info DATEI\n", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "") << asked;
    }
}

// Every command says that a table that is not there was not found, and no
// more.
TEST(DbfToolTest, EveryCommandSaysThatAMissingTableWasNotFound) {
    tessarin::testing::TempFolder dir;
    const std::string missing = (dir.path() / "NOTHERE.DBF").string();
    for (const std::string command : {"info", "dump", "check", "reindex"}) {
        SCOPED_TRACE(command);
        const ToolRun r = run({command, missing});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Die Tabelle " + missing + " wurde nicht gefunden\n");
    }
}

} // namespace
} // namespace tessarin::tools
