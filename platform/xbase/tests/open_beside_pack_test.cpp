// An open beside another process that packs the table: what the opener
// writes goes into the table that has the name, never into the old file the
// pack put another in place of. Real processes race for the files; where the
// moment between opening a file by its name and locking it matters, the
// replacement is made in that very moment.
#include "core/open_file_table.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;
namespace fs = std::filesystem;

class OpenBesidePack : public ::testing::TestWithParam<const char*> {
protected:
    bool cdx() const { return std::string(GetParam()) == "DBFCDX"; }
    fs::path table() const { return dir / "T.DBF"; }
    fs::path index() const { return dir / (cdx() ? "T.CDX" : "NR.NTX"); }

    void SetUp() override {
        ASSERT_TRUE(Table::create(table(), {{"NAME", 'C', 10, 0}, {"NR", 'N', 6, 0}}, GetParam()));
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(st = t->createOrder("NR", index(), "NR")) << st.message();
        for (int nr = 1; nr <= 3; ++nr)
            ASSERT_TRUE(st = t->appendRecord({{1, Value("Vorher")}, {2, Value(nr)}})) << st.message();
        ASSERT_TRUE(st = t->close()) << st.message();
    }

    // The table open with its order; nullptr where it did not open.
    std::unique_ptr<Table> open(bool shared, Status& st) const {
        auto t = Table::open(table(), OpenOptions{shared, false, GetParam()}, st);
        if (t && !cdx() && !(st = t->setIndex(index())))
            return nullptr;
        return t;
    }

    // Opens the table exclusively, appends a record with the number, commits
    // and closes: whether every step answered OK. An open refused because
    // another process has the table open is tried again.
    bool appendAlone(int nr) const {
        Status st = Status::success();
        std::unique_ptr<Table> t;
        while (!(t = open(false, st)))
            if (st.message().find("verwendet") == std::string::npos)
                return false;
        return t->appendRecord({{1, Value("Neu")}, {2, Value(nr)}}) && t->commit() && t->close();
    }

    // The numbers in the table, and whether its check finds nothing wrong.
    std::multiset<int> numbersInTable(bool& checked) const {
        Status st = Status::success();
        auto t = open(false, st);
        EXPECT_TRUE(t) << st.message();
        std::multiset<int> numbers;
        checked = false;
        if (!t)
            return numbers;
        CheckReport report;
        EXPECT_TRUE(checkTable(*t, CheckScope::RecordsAndOrders, report));
        for (const std::string& problem : report.problems)
            ADD_FAILURE() << problem;
        checked = report.ok();
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            EXPECT_TRUE(t->goTo(r));
            numbers.insert(int(t->fieldGet("NR").number()));
        }
        return numbers;
    }

    // Puts a packed copy of the table in its place, as another process's
    // pack does: a new file renamed over the name.
    void replaceByACopy() const {
        const fs::path copy = dir / "T.DBF.kopie";
        fs::copy_file(table(), copy, fs::copy_options::overwrite_existing);
        fs::rename(copy, table());
    }

    TempFolder dir;
};

// The file is replaced between the opener's open by name and its lock: the
// opener lets the old file go and works on the new one, whether it opens
// the table alone or shared.
TEST_P(OpenBesidePack, AnOpenWhoseFileIsReplacedBeforeItsLockWorksOnTheNewFile) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const int nr = shared ? 200 : 100;
        OpenFileTable::runBeforeLock([this] { replaceByACopy(); });
        Status st = Status::success();
        auto t = open(shared, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(st = t->appendRecord({{1, Value("Neu")}, {2, Value(nr)}})) << st.message();
        ASSERT_TRUE(st = t->commit()) << st.message();
        ASSERT_TRUE(st = t->close()) << st.message();
        bool checked = false;
        EXPECT_EQ(numbersInTable(checked).count(nr), 1u) << "the record went into the replaced file";
        EXPECT_TRUE(checked);
    }
}

// A file replaced again at every open is given up after a bound, saying so.
TEST_P(OpenBesidePack, AnOpenWhoseFileIsReplacedAgainAndAgainFailsSayingWhy) {
    std::function<void()> replaceEachTime = [&] {
        replaceByACopy();
        OpenFileTable::runBeforeLock(replaceEachTime);
    };
    OpenFileTable::runBeforeLock(replaceEachTime);
    Status st = Status::success();
    EXPECT_FALSE(open(false, st));
    OpenFileTable::runBeforeLock(nullptr);
    EXPECT_NE(st.message().find("durch eine andere Datei ersetzt"), std::string::npos) << st.message();
}

// One process packs the table over and over while two others each open it
// alone, append a record, commit and close, again and again: every record
// whose append answered OK is in the table once, and the table and its order
// pass the check.
TEST_P(OpenBesidePack, AppendsBesideAPackingProcessAreAllInTheTable) {
    constexpr int kAppenders = 2;
    constexpr int kAppendsEach = 150;
    struct Shared {
        std::atomic<bool> appendersDone;
        std::atomic<int> packs;
        std::atomic<bool> appended[kAppenders][kAppendsEach];
    };
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 0, sizeof(Shared));
    auto* shared = static_cast<Shared*>(memory);

    const pid_t packer = ::fork();
    if (packer == 0) {
        while (!shared->appendersDone.load()) {
            Status st = Status::success();
            auto t = open(false, st);
            if (t && t->pack() && t->close())
                shared->packs.fetch_add(1);
        }
        ::_exit(0);
    }
    std::vector<pid_t> appenders;
    for (int a = 0; a < kAppenders; ++a) {
        const pid_t appender = ::fork();
        if (appender == 0) {
            for (int i = 0; i < kAppendsEach; ++i)
                shared->appended[a][i] = appendAlone(1000 * (a + 1) + i);
            ::_exit(0);
        }
        appenders.push_back(appender);
    }
    for (const pid_t appender : appenders)
        EXPECT_EQ(tessarin::testing::exitStatusOf(appender, std::chrono::seconds(100)), 0);
    shared->appendersDone = true;
    EXPECT_EQ(tessarin::testing::exitStatusOf(packer), 0);

    bool checked = false;
    const std::multiset<int> numbers = numbersInTable(checked);
    EXPECT_TRUE(checked);
    int answeredOk = 0;
    int missing = 0;
    for (int a = 0; a < kAppenders; ++a) {
        for (int i = 0; i < kAppendsEach; ++i) {
            if (!shared->appended[a][i])
                continue;
            ++answeredOk;
            missing += numbers.count(1000 * (a + 1) + i) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << answeredOk << " appends that answered OK, beside "
                          << shared->packs.load() << " packs";
    EXPECT_GT(answeredOk, 0) << "no append answered OK";
    EXPECT_GT(shared->packs.load(), 0) << "no pack ran beside the appends";
    ::munmap(memory, sizeof(Shared));
}

INSTANTIATE_TEST_SUITE_P(Drivers, OpenBesidePack, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
