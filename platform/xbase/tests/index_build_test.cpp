// Index builds whose keys exceed the memory bound: the runs they sort on
// disk merge into the same order and the same file bytes as a build in
// memory, leave no temporary file behind, and a build that cannot write
// reports it and leaves the old index, none, or one that reads as damaged; a
// tag replaced lies in the file as a fresh build lays it. A rebuild that
// finds too little room, or a limit on the size of the process's files below
// the index's, leaves the old index and every other tag as they were; one
// cut short after it began to write over the old tree reads as damaged,
// never as a tree of old and new pages.
#include "cdx_test_support.h"
#include "ntx_test_support.h"
#include "support/index_walker.h"

#include "xbase/cdx_bytes.h"
#include "xbase/cdx_index_file.h"
#include "xbase/index_drivers.h"
#include "xbase/key_sort.h"
#include "xbase/table.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

using namespace tessarin;
using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "" when the index file opens with the order `tag` marked for its rebuild:
// it keeps its key, and every move reports, naming the file, that the order
// must be built anew. Else what is wrong.
std::string markedForRebuild(const std::filesystem::path& index, const std::string& tag) {
    Status opened = Status::success();
    const bool cdx = index.extension() == ".CDX" || index.extension() == ".cdx";
    auto file = cdx ? openCdxFile(index, opened) : openNtxFile(index, opened);
    if (!file)
        return "it does not open: " + opened.message();
    for (IndexOrder* order : file->orders()) {
        if (order->definition().tagName != tag)
            continue;
        if (order->definition().keyExpression.empty())
            return "its key is lost";
        if (order->first() != 0)
            return "it reads as sound";
        const Status damage = file->navigationDamage();
        if (damage || damage.message().find("neu aufgebaut") == std::string::npos ||
            damage.message().find(index.string()) == std::string::npos)
            return "a move says: " + damage.message();
        return "";
    }
    return "it has no order " + tag;
}

// From now on this process meets its limit on the size of its files only
// where a write reaches past it (a write that fails, or the signal the limit
// sends ending the process): it cannot read its limits, and no room can be
// reserved ahead. So the engine cannot refuse a rebuild in advance, and
// meets the limit as it would a disk that fails, or a crash, half-way.
void hideLimits() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prlimit64, 2, 0),
#ifdef __NR_getrlimit
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getrlimit, 1, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prlimit64, 1, 0),
#endif
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EFBIG & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::_Exit(90);
}

std::set<std::string> filesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Sets the build memory for one scope.
class BuildMemory {
public:
    explicit BuildMemory(std::size_t bytes) : saved_(indexBuildMemory()) { setIndexBuildMemory(bytes); }
    ~BuildMemory() { setIndexBuildMemory(saved_); }

private:
    std::size_t saved_;
};

// A bound so small that a few thousand keys make dozens of runs.
constexpr std::size_t kTinyBound = 4096;

using Entry = std::pair<std::string, std::uint32_t>;

// The entries an order keeps, worked out here by a plain sort.
std::vector<Entry> expectedOrder(std::vector<Entry> entries, const KeyOrder& order) {
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.first != b.first)
            return order.descending ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    });
    std::vector<Entry> kept;
    for (const Entry& e : entries) {
        const bool equalKey = !kept.empty() && kept.back().first == e.first;
        if (equalKey && (order.equal == EqualKeys::FirstRecord ||
                         (order.equal == EqualKeys::OneEntry && kept.back().second == e.second)))
            continue;
        kept.push_back(e);
    }
    return kept;
}

struct SortCase {
    EqualKeys equal;
    bool descending;
};
const SortCase kSortCases[] = {{EqualKeys::All, false},
                               {EqualKeys::All, true},
                               {EqualKeys::OneEntry, false},
                               {EqualKeys::FirstRecord, false},
                               {EqualKeys::FirstRecord, true}};

// Few distinct keys that differ at their beginning and their end behind a
// common text, each record number often twice: equal keys meet within a
// batch and across runs.
std::vector<Entry> sampleEntries() {
    std::mt19937 random(7);
    std::vector<Entry> entries;
    for (int i = 0; i < 5000; ++i) {
        std::string key = "PLAN___XXXXXX_";
        for (const std::size_t at : {4, 5, 6, 13})
            key[at] = char('A' + random() % 3);
        entries.push_back({key, std::uint32_t(random() % 2500 + 1)});
    }
    return entries;
}

TEST(BatchSorterTest, TheRadixSortAndTheSortInPlaceGiveTheSameOrder) {
    const std::vector<Entry> entries = sampleEntries();
    KeyBatch batch(14);
    for (const Entry& e : entries)
        batch.add(e.first, e.second);
    for (const SortCase& c : kSortCases) {
        const std::vector<Entry> expected = expectedOrder(entries, {14, c.descending, c.equal});
        for (const std::size_t radixFrom : {std::size_t(0), std::numeric_limits<std::size_t>::max()}) {
            SCOPED_TRACE("equal " + std::to_string(int(c.equal)) + " descending " +
                         std::to_string(c.descending) + (radixFrom == 0 ? " radix" : " in place"));
            BatchSorter sorter(radixFrom);
            std::vector<Entry> got;
            for (const BatchSorter::Item& item : sorter.treeOrder(batch, c.descending, c.equal))
                got.push_back({std::string(batch.key(item.position)), item.recno});
            EXPECT_EQ(got, expected);
        }
    }
}

using KeySortTest = NtxTempDir;

TEST_F(KeySortTest, RunsMergedOnDiskGiveTheOrderOfOneSortInMemory) {
    const std::vector<Entry> entries = sampleEntries();
    for (const SortCase& c : kSortCases) {
        const KeyOrder order{14, c.descending, c.equal};
        const std::vector<Entry> expected = expectedOrder(entries, order);
        for (const std::size_t bound : {kTinyBound, std::size_t(64) << 20}) {
            SCOPED_TRACE("equal " + std::to_string(int(c.equal)) + " descending " +
                         std::to_string(c.descending) + " bound " + std::to_string(bound));
            KeySort sort(order, dir, bound);
            for (const Entry& e : entries)
                std::memcpy(sort.addSlot(e.second), e.first.data(), e.first.size());
            ASSERT_TRUE(sort.finish().ok());
            EXPECT_EQ(sort.runCount() > 10, bound == kTinyBound);
            std::uint64_t count = 0;
            ASSERT_TRUE(sort.count(count).ok());
            EXPECT_EQ(count, expected.size());
            std::vector<Entry> got;
            std::string_view key;
            std::uint32_t recno = 0;
            while (sort.next(key, recno))
                got.push_back({std::string(key), recno});
            ASSERT_TRUE(sort.status().ok()) << sort.status().message();
            EXPECT_EQ(got, expected);
        }
        EXPECT_TRUE(filesIn(dir).empty()) << "a temporary file was left";
    }
}

// A table of some thousand records whose names repeat, in one folder.
void writeTable(const std::filesystem::path& table, const char* driver, int records = 8000) {
    const Structure structure = {{"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}};
    ASSERT_TRUE(Table::create(table, structure, driver).ok());
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{true, false, driver}, status);
    ASSERT_TRUE(t) << status.message();
    std::mt19937 random(11);
    std::vector<std::string> names(3000, std::string(15, ' '));
    for (std::string& name : names)
        for (char& c : name)
            c = char("abcdefghijklmnopqrstuvwxyz"[random() % 26]);
    for (int i = 0; i < records; ++i) {
        ASSERT_TRUE(t->append().ok());
        ASSERT_TRUE(t->fieldPut("NAME", Value(names[random() % names.size()])).ok());
        ASSERT_TRUE(t->fieldPut("NR", Value(double(i))).ok());
    }
    ASSERT_TRUE(t->close().ok());
}

struct BuildCase {
    const char* driver;
    const char* indexFile;
    bool unique;
    bool descending;
};

const BuildCase kBuildCases[] = {
    {"DBFNTX", "NAMEN.NTX", false, false}, {"DBFNTX", "NAMEN.NTX", true, false},
    {"DBFNTX", "NAMEN.NTX", false, true},  {"DBFCDX", "PLAENE.CDX", false, false},
    {"DBFCDX", "PLAENE.CDX", true, false},
};

Status buildOrder(const std::filesystem::path& table, const BuildCase& c) {
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{true, false, c.driver}, status);
    if (!t)
        return status;
    status =
        t->createOrder("NAMEN", table.parent_path() / c.indexFile, "UPPER(NAME)", "", c.unique, c.descending);
    const Status closed = t->close();
    return status ? closed : status;
}

using IndexBuild = NtxTempDir;

TEST_F(IndexBuild, ABuildAboveTheMemoryBoundWritesTheSameBytesAsOneBelowIt) {
    for (const BuildCase& c : kBuildCases) {
        SCOPED_TRACE(std::string(c.indexFile) + (c.unique ? " unique" : "") +
                     (c.descending ? " descending" : ""));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "memory");
        std::filesystem::create_directories(dir / "runs");
        writeTable(dir / "memory" / "PLAENE.DBF", c.driver);
        std::filesystem::copy_file(dir / "memory" / "PLAENE.DBF", dir / "runs" / "PLAENE.DBF");
        ASSERT_TRUE(buildOrder(dir / "memory" / "PLAENE.DBF", c).ok());
        {
            BuildMemory tiny(kTinyBound);
            const Status built = buildOrder(dir / "runs" / "PLAENE.DBF", c);
            ASSERT_TRUE(built.ok()) << built.message();
        }
        const std::string inMemory = fileBytes(dir / "memory" / c.indexFile);
        EXPECT_GT(inMemory.size(), 40000u);
        EXPECT_TRUE(fileBytes(dir / "runs" / c.indexFile) == inMemory);
        EXPECT_EQ(filesIn(dir / "runs"), filesIn(dir / "memory"));
    }
}

TEST_F(IndexBuild, AnUpperCasedFieldGivesTheKeysOfTheExpression) {
    // The build upper-cases plain ASCII eight bytes at a time: letters next
    // to the bytes around a-z and A-Z, and non-ASCII letters, at every place
    // within those eight.
    const std::string pieces[] = {"a", "z", "A", "Z", "`", "{", "@", "[", "m", "ä", "ß", "é", "~", "0"};
    const std::size_t kinds = std::size(pieces);
    std::vector<std::pair<std::string, std::string>> names; // as written, as UPPER gives it
    std::mt19937 random(5);
    for (int i = 0; i < 400; ++i) {
        std::string name, upper;
        for (int j = 0; j < 16; ++j) {
            const std::string& piece = pieces[random() % kinds];
            name += piece;
            upper += piece == "ä" ? "Ä" : piece == "é" ? "É" : piece;
            if (piece.size() == 1 && piece[0] >= 'a' && piece[0] <= 'z')
                upper.back() = char(piece[0] - 'a' + 'A');
        }
        names.push_back({name, upper});
    }
    const auto table = dir / "NAMEN.DBF";
    ASSERT_TRUE(Table::create(table, {{"NAME", 'C', 20, 0}}, "DBFNTX").ok());
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{true, false, "DBFNTX"}, status);
    ASSERT_TRUE(t) << status.message();
    for (const auto& [name, upper] : names) {
        ASSERT_TRUE(t->append().ok());
        ASSERT_TRUE(t->fieldPut("NAME", Value(name)).ok());
    }
    ASSERT_TRUE(t->createIndex(dir / "NAMEN.NTX", "UPPER(NAME)").ok());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(t->seek(Value(names[i].second))) << names[i].first;
        std::string got = t->fieldGet("NAME").text();
        got.erase(got.find_last_not_of(' ') + 1);
        EXPECT_EQ(got, names[i].first);
    }
}

TEST_F(IndexBuild, ABuildThatCannotWriteReportsItAndLeavesTheOldIndexOrNone) {
    // The limit on the size of the files this process writes stands for a
    // full disk; each case runs in a process of its own.
    // Reported: the build had begun writing the new tree over the old one
    // (a tag of many pages, an NTX file) and the file now reads as damaged,
    // its order marked for the rebuild that mends it. Where the
    // limit lies below the old index, a build that sees it writes nothing;
    // one kept from seeing it (hideLimit) stands for a disk that fails
    // during the build.
    enum class Left { OldIndex, None, Reported };
    struct FailCase {
        BuildCase build;
        const char* tag; // the tag built: the one there (replaced) or another one; none: reindex
        std::size_t bound;
        Left left;
        bool roomForSomePages = false; // the file limit lies a little beyond the old index's end
        int records = 8000;
        bool hideLimit = false;
    };
    constexpr std::size_t kRuns = kTinyBound;                // the runs cannot be written
    constexpr std::size_t kInMemory = std::size_t(64) << 20; // the index cannot be written
    const FailCase cases[] = {
        {kBuildCases[0], nullptr, kRuns, Left::OldIndex},
        {kBuildCases[0], "NAMEN", kRuns, Left::OldIndex},
        {kBuildCases[0], "NAMEN", kInMemory, Left::OldIndex},
        {kBuildCases[0], nullptr, kInMemory, Left::OldIndex},
        {kBuildCases[0], "NAMEN", kInMemory, Left::None, false, 8000, true},
        {kBuildCases[0], nullptr, kInMemory, Left::Reported, false, 8000, true},
        {kBuildCases[3], "NAMEN", kRuns, Left::OldIndex},
        {kBuildCases[3], nullptr, kRuns, Left::OldIndex},
        {kBuildCases[3], "ZWEITER", kInMemory, Left::OldIndex},
        {kBuildCases[3], "ZWEITER", kInMemory, Left::OldIndex, true},
        {kBuildCases[3], "NAMEN", kRuns, Left::OldIndex, false, 40000},
        {kBuildCases[3], "NAMEN", kInMemory, Left::OldIndex, false, 40000},
        {kBuildCases[3], nullptr, kInMemory, Left::OldIndex, false, 40000},
        {kBuildCases[3], "NAMEN", kInMemory, Left::Reported, false, 40000, true},
        {kBuildCases[3], nullptr, kInMemory, Left::Reported, false, 40000, true},
    };
    constexpr rlim_t kFileLimit = 64 << 10;
    for (const FailCase& c : cases) {
        SCOPED_TRACE(std::string(c.build.indexFile) + " " + (c.tag ? c.tag : "reindex") + " bound " +
                     std::to_string(c.bound) + (c.hideLimit ? ", limit hidden" : ""));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto table = dir / "PLAENE.DBF";
        writeTable(table, c.build.driver, c.records);
        ASSERT_TRUE(buildOrder(table, c.build).ok());
        const auto index = dir / c.build.indexFile;
        const std::string old = fileBytes(index);
        std::set<std::string> files = filesIn(dir);
        ASSERT_GT(old.size(), std::size_t(kFileLimit));
        const rlim_t fileLimit = c.roomForSomePages ? rlim_t(old.size() + 16384) : kFileLimit;

        const auto buildOnAFullDisk = [&] {
            Status status = Status::success();
            auto t = Table::open(table, OpenOptions{true, false, c.build.driver}, status);
            if (!t || (t->indexFiles().empty() && !t->setIndex(index).ok()))
                std::_Exit(2);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = fileLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (c.hideLimit)
                hideLimits();
            setIndexBuildMemory(c.bound);
            const Status built =
                !c.tag ? t->reindex()
                       : t->createOrder(c.tag, index, "UPPER(NAME)", "", c.build.unique, c.build.descending);
            std::fprintf(stderr, "%s\n", built.message().c_str());
            std::_Exit(built ? 1 : 0);
        };
        // The message names the cause in the user's language.
        EXPECT_EXIT(buildOnAFullDisk(), ::testing::ExitedWithCode(0),
                    "Die Datei würde größer, als erlaubt ist");
        if (c.left == Left::OldIndex) {
            EXPECT_TRUE(fileBytes(index) == old) << "the old index was changed";
        } else if (c.left == Left::Reported) {
            EXPECT_EQ(markedForRebuild(index, "NAMEN"), "") << "a half-written index";
        } else {
            EXPECT_TRUE(!std::filesystem::exists(index) || std::filesystem::file_size(index) == 0)
                << "a half-written index was left";
            files.erase(index.filename().string());
            files.insert(std::filesystem::exists(index) ? index.filename().string() : std::string());
            files.erase(std::string());
        }
        EXPECT_EQ(filesIn(dir), files) << "a temporary file was left";
    }
}

TEST_F(IndexBuild, ATagReplacedInAFileOfSeveralTagsLiesAsAFreshBuildWritesIt) {
    // Tags of many pages: their new trees are written over the old ones in
    // large runs, not held for the end of the update.
    const auto table = dir / "PLAENE.DBF";
    writeTable(table, "DBFCDX", 40000);
    const auto index = dir / "PLAENE.CDX";
    using Change = std::function<Status(Table&)>;
    const auto change = [&](const Change& what) {
        Status status = Status::success();
        auto t = Table::open(table, OpenOptions{true, false, "DBFCDX"}, status);
        if (!t)
            return status;
        status = what(*t);
        const Status closed = t->close();
        return status ? closed : status;
    };
    const Change names = [&](Table& t) {
        return t.createOrder("NAMEN", index, "UPPER(NAME)");
    };
    const Change numbers = [&](Table& t) {
        return t.createOrder("NR", index, "NR");
    };
    ASSERT_TRUE(change(names).ok());
    ASSERT_TRUE(change(numbers).ok());
    const std::string fresh = fileBytes(index);
    ASSERT_GT(fresh.size(), std::size_t(256) << 10);

    const struct {
        const char* what;
        Change replace;
    } replacements[] = {
        {"the first tag made again", names},
        {"the second tag made again", numbers},
        {"both rebuilt",
         [](Table& t) {
             return t.reindex();
         }},
        {"both rebuilt from keys sorted in runs",
         [](Table& t) {
             BuildMemory tiny(kTinyBound);
             return t.reindex();
         }},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(change(r.replace).ok());
        const std::string now = fileBytes(index);
        ASSERT_EQ(now.size(), fresh.size());
        // Only the change counter (bytes 8 to 11) has moved on.
        EXPECT_TRUE(now.compare(0, 8, fresh, 0, 8) == 0 && now.compare(12, now.npos, fresh, 12) == 0)
            << "the replaced tag does not lie as a fresh build lays it";
        EXPECT_NE(now.substr(8, 4), fresh.substr(8, 4));
        EXPECT_EQ(cdxtest::walkTag(index, "NAMEN", "char").size(), 40000u);
    }
}

// The entries of every order of the table, by tag, as its index files hold
// them (whether or not they still match the records).
std::map<std::string, std::vector<Entry>> ordersOf(const std::filesystem::path& table, const char* driver,
                                                   const std::filesystem::path& ntx) {
    std::map<std::string, std::vector<Entry>> orders;
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{false, false, driver}, status);
    EXPECT_TRUE(t) << status.message();
    if (!t)
        return orders;
    if (!ntx.empty())
        EXPECT_TRUE(t->setIndex(ntx).ok()) << ntx;
    for (const std::string& name : t->orderNames()) {
        EXPECT_TRUE(t->setOrder(name).ok()) << name;
        std::vector<Entry>& entries = orders[name];
        for (const KeyEntry& e : t->controllingOrder()->entries())
            entries.push_back({e.encodedKey, e.recno});
    }
    return orders;
}

// What a writer killed while appending leaves: the records once more behind
// the last one, counted neither in the header nor in any index.
void appendBehindTheIndexes(const std::filesystem::path& table) {
    std::string bytes = fileBytes(table);
    const std::size_t headerLength = cdx::le16(bytes.data() + 8);
    const std::size_t end = bytes.find_last_not_of('\x1A') + 1;
    bytes.insert(end, bytes.substr(headerLength, end - headerLength));
    std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;
}

// The limit on the size of the files a process writes stands for a disk
// that has so much room left beside the old index; a process of its own
// runs each rebuild under it. The rebuilds need more room than the old index
// takes: a tag made again with a longer key, or rebuilt after records were
// added behind it.
struct RebuildCase {
    const char* what;
    const char* driver;
    const char* indexFile;
    bool reindex; // else the tag NAMEN is made again with a longer key
};
const RebuildCase kRebuildCases[] = {
    {"NTX made again", "DBFNTX", "NAMEN.NTX", false},
    {"NTX rebuilt", "DBFNTX", "NAMEN.NTX", true},
    {"CDX tag made again", "DBFCDX", "PLAENE.CDX", false},
    {"CDX rebuilt", "DBFCDX", "PLAENE.CDX", true},
};

// Builds the old index in `folder` (a CDX gets a second tag, NR) and, for a
// rebuild, adds records behind it.
void prepareRebuild(const std::filesystem::path& folder, const RebuildCase& c) {
    std::filesystem::create_directories(folder);
    const auto table = folder / "PLAENE.DBF";
    writeTable(table, c.driver, 10000);
    Status status = Status::success();
    auto t = Table::open(table, OpenOptions{false, false, c.driver}, status);
    ASSERT_TRUE(t) << status.message();
    ASSERT_TRUE(t->createOrder("NAMEN", folder / c.indexFile, "UPPER(NAME)").ok());
    if (std::string(c.driver) == "DBFCDX")
        ASSERT_TRUE(t->createOrder("NR", folder / c.indexFile, "NR").ok());
    ASSERT_TRUE(t->close().ok());
    if (c.reindex)
        appendBehindTheIndexes(table);
}

// The rebuild, and the orders the table has attached after it.
Status rebuild(const std::filesystem::path& folder, const RebuildCase& c, std::vector<std::string>& orders) {
    Status status = Status::success();
    auto t = Table::open(folder / "PLAENE.DBF", OpenOptions{false, false, c.driver}, status);
    if (!t)
        return status;
    if (std::string(c.driver) == "DBFNTX" && !(status = t->setIndex(folder / c.indexFile)))
        return status;
    status =
        c.reindex ? t->reindex() : t->createOrder("NAMEN", folder / c.indexFile, "UPPER(NAME)+STR(NR,8)");
    orders = t->orderNames();
    std::sort(orders.begin(), orders.end());
    const Status closed = t->close();
    return status ? closed : status;
}

TEST_F(IndexBuild, ARebuildThatFindsTooLittleRoomLeavesTheOldIndexAndEveryOtherTag) {
    for (const RebuildCase& c : kRebuildCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        const auto old = dir / "old";
        prepareRebuild(old, c);
        const auto ntx = [&](const std::filesystem::path& folder) {
            return std::string(c.driver) == "DBFNTX" ? folder / c.indexFile : std::filesystem::path();
        };
        const std::string oldIndex = fileBytes(old / c.indexFile);
        const auto oldOrders = ordersOf(old / "PLAENE.DBF", c.driver, ntx(old));
        ASSERT_EQ(oldOrders.size(), std::string(c.driver) == "DBFCDX" ? 2u : 1u);
        // The same rebuild with room enough: what it needs, and what it gives.
        const auto roomy = dir / "roomy";
        std::filesystem::copy(old, roomy);
        std::vector<std::string> tags;
        ASSERT_TRUE(rebuild(roomy, c, tags).ok());
        const std::uint64_t growth = std::filesystem::file_size(roomy / c.indexFile) - oldIndex.size();
        const auto rebuiltOrders = ordersOf(roomy / "PLAENE.DBF", c.driver, ntx(roomy));
        ASSERT_GT(growth, 4096u);
        ASSERT_FALSE(rebuiltOrders == oldOrders);

        for (const std::uint64_t room :
             {std::uint64_t(0), std::uint64_t(512), growth / 2, growth - 512, growth}) {
            SCOPED_TRACE("room " + std::to_string(room) + " of " + std::to_string(growth));
            const auto run = dir / "run";
            std::filesystem::remove_all(run);
            std::filesystem::copy(old, run);
            const std::set<std::string> files = filesIn(run);
            const auto rebuildWithLittleRoom = [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                limit.rlim_cur = limit.rlim_max = rlim_t(oldIndex.size() + room);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                // The table keeps the orders it had, the old one among them.
                std::vector<std::string> attached;
                const Status built = rebuild(run, c, attached);
                std::fprintf(stderr, "%s\n", built.message().c_str());
                std::_Exit(built ? 3 : attached == tags ? 0 : 4);
            };
            if (room == growth) {
                EXPECT_EXIT(rebuildWithLittleRoom(), ::testing::ExitedWithCode(3), "");
                EXPECT_TRUE(ordersOf(run / "PLAENE.DBF", c.driver, ntx(run)) == rebuiltOrders);
                continue;
            }
            EXPECT_EXIT(rebuildWithLittleRoom(), ::testing::ExitedWithCode(0),
                        "kann nicht aufgebaut werden: Die Datei würde größer, als erlaubt ist\\.");
            EXPECT_EQ(filesIn(run), files) << "a file was left or lost";
            const auto orders = ordersOf(run / "PLAENE.DBF", c.driver, ntx(run));
            if (!c.reindex) {
                EXPECT_TRUE(fileBytes(run / c.indexFile) == oldIndex) << "the old index was changed";
                EXPECT_TRUE(orders == oldOrders);
                continue;
            }
            // A rebuild goes tag by tag: one that found room is rebuilt whole.
            bool oneAsItWas = false;
            for (const auto& [tag, entries] : oldOrders) {
                const auto now = orders.find(tag);
                const bool asItWas = now != orders.end() && now->second == entries;
                EXPECT_TRUE(asItWas || (now != orders.end() && now->second == rebuiltOrders.at(tag))) << tag;
                oneAsItWas = oneAsItWas || asItWas;
            }
            EXPECT_TRUE(oneAsItWas) << "no tag was left as it was";
        }
    }
}

// A rebuild under a limit on the size of the process's files that lies
// below the index's present size: the limit refuses every write reaching
// past it, also inside the file, so the rebuild finds that out before it
// writes anything and leaves the index as it was, byte for byte. The
// rebuild takes no more room than the old index (the same records again),
// so room made sure of for growth alone would not see the limit.
TEST_F(IndexBuild, ARebuildUnderAFileSizeLimitBelowTheIndexLeavesItAsItWas) {
    for (const RebuildCase& c : kRebuildCases) {
        if (!c.reindex)
            continue;
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        prepareRebuild(dir, {c.what, c.driver, c.indexFile, false});
        const std::string old = fileBytes(dir / c.indexFile);
        for (const std::uint64_t limit : {std::uint64_t(old.size() / 2), std::uint64_t(old.size() - 1)}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(old.size()));
            const auto reindexUnderTheLimit = [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit l{};
                l.rlim_cur = l.rlim_max = rlim_t(limit);
                ::setrlimit(RLIMIT_FSIZE, &l);
                std::vector<std::string> attached;
                const Status built = rebuild(dir, c, attached);
                std::fprintf(stderr, "%s\n", built.message().c_str());
                std::_Exit(built ? 3 : 0);
            };
            EXPECT_EXIT(reindexUnderTheLimit(), ::testing::ExitedWithCode(0),
                        "kann nicht aufgebaut werden: Die Datei würde größer, als erlaubt ist\\.");
            EXPECT_TRUE(fileBytes(dir / c.indexFile) == old) << "the index was changed";
        }
    }
}

// A CDX tag made again with keys that fill every leaf to the fewest
// entries a leaf can take (long keys that share no beginning): the room
// the rebuild makes sure of, worked out from the keys' number alone, is
// then exactly the room the tree takes. With a page less of room than that
// the rebuild is refused before it writes anything, the old tag left as it
// was; with the room it takes, it is built.
TEST_F(IndexBuild, ATagWhoseKeysFillEveryLeafFindsItsRoomToThePage) {
    const auto old = dir / "old";
    std::filesystem::create_directories(old);
    {
        ASSERT_TRUE(Table::create(old / "LANG.DBF", {{"TEXT", 'C', 100, 0}}, "DBFCDX").ok());
        Status status = Status::success();
        auto t = Table::open(old / "LANG.DBF", OpenOptions{false, false, "DBFCDX"}, status);
        ASSERT_TRUE(t) << status.message();
        std::mt19937 random(7);
        for (int i = 0; i < 2000; ++i) {
            std::string text(100, ' ');
            for (char& c : text)
                c = char("abcdefghijklmnopqrstuvwxyz"[random() % 26]);
            ASSERT_TRUE(t->append().ok());
            ASSERT_TRUE(t->fieldPut(1, Value(text)).ok());
        }
        ASSERT_TRUE(t->createOrder("TEXT", "", "LEFT(TEXT,10)").ok());
        ASSERT_TRUE(t->close().ok());
    }
    const std::string oldIndex = fileBytes(old / "LANG.CDX");
    const auto makeAgain = [](const std::filesystem::path& folder) {
        Status status = Status::success();
        auto t = Table::open(folder / "LANG.DBF", OpenOptions{false, false, "DBFCDX"}, status);
        if (!t)
            return status;
        status = t->createOrder("TEXT", "", "TEXT");
        const Status closed = t->close();
        return status ? closed : status;
    };
    const auto roomy = dir / "roomy";
    std::filesystem::copy(old, roomy);
    ASSERT_TRUE(makeAgain(roomy).ok());
    const std::uint64_t growth = std::filesystem::file_size(roomy / "LANG.CDX") - oldIndex.size();
    ASSERT_GT(growth, 100u * 512);
    for (const std::uint64_t room : {growth - 512, growth}) {
        SCOPED_TRACE("room " + std::to_string(room) + " of " + std::to_string(growth));
        const auto run = dir / "run";
        std::filesystem::remove_all(run);
        std::filesystem::copy(old, run);
        const auto makeAgainWithThatRoom = [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(oldIndex.size() + room);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const Status built = makeAgain(run);
            std::fprintf(stderr, "%s\n", built.message().c_str());
            std::_Exit(built ? 3 : 0);
        };
        if (room == growth) {
            EXPECT_EXIT(makeAgainWithThatRoom(), ::testing::ExitedWithCode(3), "");
            EXPECT_TRUE(fileBytes(run / "LANG.CDX") == fileBytes(roomy / "LANG.CDX"));
            continue;
        }
        EXPECT_EXIT(makeAgainWithThatRoom(), ::testing::ExitedWithCode(0),
                    "kann nicht aufgebaut werden: Die Datei würde größer, als erlaubt ist\\.");
        EXPECT_TRUE(fileBytes(run / "LANG.CDX") == oldIndex) << "the old tag was changed";
    }
}

TEST_F(IndexBuild, AReplacementCutShortReadsAsDamagedNeverAsAMixedTree) {
    // A process killed after its replacement of a tag wrote k pages of the
    // new tree over the old one (its limit on the size of its files lies
    // there, hidden from it, and the signal the limit sends ends it), while
    // the old root page is still there: the index does not read as sound,
    // but as an order marked for the rebuild that mends it.
    const struct {
        const char* driver;
        const char* indexFile;
    } cases[] = {{"DBFNTX", "NAMEN.NTX"}, {"DBFCDX", "PLAENE.CDX"}};
    const auto table = dir / "PLAENE.DBF";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indexFile);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        writeTable(table, c.driver, 10000);
        const auto index = dir / c.indexFile;
        Status status = Status::success();
        {
            auto t = Table::open(table, OpenOptions{false, false, c.driver}, status);
            ASSERT_TRUE(t) << status.message();
            ASSERT_TRUE(t->createOrder("NAMEN", index, "UPPER(NAME)").ok());
        }
        const std::string old = fileBytes(index);
        // The new tree (the names as they are written, not upper-cased: as
        // many pages, other bytes) takes the old tree's pages from the first
        // on; the root, written last, lies behind them.
        std::uint32_t firstPage = 1024, root = cdx::le32(old.data() + 4), pageSize = 1024;
        if (std::string(c.driver) == "DBFCDX") {
            auto cdx = CdxIndexFile::open(index, status);
            ASSERT_TRUE(cdx) << status.message();
            const std::uint32_t header = cdx->findOrder("NAMEN")->headerOffset();
            firstPage = header + 1024;
            root = cdx::le32(old.data() + header);
            pageSize = 512;
        }
        const std::uint32_t treePages = (root - firstPage) / pageSize;
        for (const std::uint32_t k : {0u, 1u, treePages / 2, treePages - 2}) {
            SCOPED_TRACE("cut after " + std::to_string(k) + " pages");
            const std::uint32_t cut = firstPage + k * pageSize;
            ASSERT_LT(cut + pageSize, root);
            { std::ofstream(index, std::ios::binary | std::ios::trunc) << old; }
            const auto replaceUntilKilled = [&] {
                rlimit limit{};
                ::setrlimit(RLIMIT_CORE, &limit);
                limit.rlim_cur = limit.rlim_max = cut;
                std::signal(SIGXFSZ, SIG_DFL);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                hideLimits();
                Status opened = Status::success();
                auto t = Table::open(table, OpenOptions{false, false, c.driver}, opened);
                std::_Exit(t && t->createOrder("NAMEN", index, "NAME") ? 0 : 1);
            };
            EXPECT_EXIT(replaceUntilKilled(), ::testing::KilledBySignal(SIGXFSZ), "");
            const std::string now = fileBytes(index);
            ASSERT_GE(now.size(), root + pageSize) << "the old tree was cut off";
            ASSERT_TRUE(now.compare(root, pageSize, old, root, pageSize) == 0)
                << "the old root page was written";
            ASSERT_FALSE(now.compare(firstPage, pageSize, old, firstPage, pageSize) == 0 && k > 0)
                << "no page of the new tree was written";
            EXPECT_EQ(markedForRebuild(index, "NAMEN"), "") << "a tree of old and new pages";
            // A reindex builds the order the killed process was making, as a
            // build of it into a file of its own gives it to another reader.
            const bool cdx = std::string(c.driver) == "DBFCDX";
            const auto reference = dir / (cdx ? "REFERENZ.CDX" : "REFERENZ.NTX");
            std::filesystem::remove(reference);
            auto t = Table::open(table, OpenOptions{false, false, c.driver}, status);
            ASSERT_TRUE(t) << status.message();
            ASSERT_TRUE(cdx || t->setIndex(index)) << "the marked file is not attached";
            ASSERT_TRUE(status = t->reindex()) << status.message();
            ASSERT_TRUE(status = t->createOrder("NAMEN", reference, "NAME")) << status.message();
            ASSERT_TRUE(t->close());
            if (cdx) {
                std::string failure;
                const auto mended = cdxtest::readTagRecords(index, "NAMEN", &failure);
                ASSERT_TRUE(mended) << failure;
                EXPECT_EQ(mended, cdxtest::readTagRecords(reference, "NAMEN"));
            } else {
                int mendedExit = 0, referenceExit = 0;
                const auto mended = tessarin::testing::walkIndex(index, {"char"}, mendedExit);
                EXPECT_EQ(mendedExit, 0);
                EXPECT_EQ(mended.size(), 10000u);
                EXPECT_EQ(mended, tessarin::testing::walkIndex(reference, {"char"}, referenceExit));
            }
        }
    }
}

} // namespace
