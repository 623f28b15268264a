#include "cdx_test_support.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "xbase/lock_table.h"
#include "xbase/table.h"

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

std::unique_ptr<Table> openShared(const std::filesystem::path& p, const std::string& driver = "DBFNTX") {
    Status st = Status::success();
    auto t = Table::open(p, OpenOptions{true, false, driver}, st);
    EXPECT_TRUE(t) << st.message();
    return t;
}

void makeTable(const std::filesystem::path& p, int records, const std::string& driver = "DBFNTX") {
    ASSERT_TRUE(Table::create(p, {{"WER", 'C', 10, 0}, {"NR", 'N', 6, 0}}, driver));
    auto t = openShared(p, driver);
    for (int i = 0; i < records; ++i) {
        ASSERT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(2, Value(i + 1)));
    }
}

// Which process holds a lock on the byte that keeps this one from taking a
// lock of the type, seen from this one (0: none).
pid_t lockHolder(const std::filesystem::path& p, std::uint64_t offset, short type = F_WRLCK) {
    int fd = ::open(p.c_str(), O_RDONLY);
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    fcntl(fd, F_GETLK, &fl);
    ::close(fd); // nothing of ours is locked on this file here
    return fl.l_type == F_UNLCK ? 0 : fl.l_pid;
}

// A line the processes forked after it wait at until all have come, so that
// what each does first is done before any goes on. A process that ends
// before it comes no longer counts.
class StartLine {
public:
    StartLine() {
        if (pipe(arrived_) != 0 || pipe(go_) != 0)
            std::abort();
    }
    // In each process.
    void arrive() {
        ::close(arrived_[0]);
        ::close(go_[1]);
        char c = 'a';
        (void)!write(arrived_[1], &c, 1);
        ::close(arrived_[1]);
        (void)!read(go_[0], &c, 1); // ends when the last writer closes
    }
    // In the parent once it forked them: waits for them, then lets all go.
    void start() {
        ::close(arrived_[1]);
        ::close(go_[0]);
        char c;
        while (read(arrived_[0], &c, 1) == 1) {
        }
        ::close(arrived_[0]);
        ::close(go_[1]);
    }

private:
    int arrived_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

// Runs each work in a process of its own, all at the same time, and gives
// back their exit statuses in order (-1 for one that did not end normally).
// A start line given is passed once every process is forked.
std::vector<int> runTogether(const std::vector<std::function<int()>>& works, StartLine* line = nullptr) {
    std::vector<pid_t> pids;
    for (const auto& work : works) {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(work());
        pids.push_back(pid);
    }
    if (line != nullptr)
        line->start();
    std::vector<int> statuses;
    for (pid_t pid : pids)
        statuses.push_back(tessarin::testing::exitStatusOf(pid));
    return statuses;
}

// A child process that runs `work`, then reports over a pipe and waits to be
// told to end; its exit status is work's result.
class Child {
public:
    explicit Child(const std::function<int()>& work) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const int result = work();
            char c = 'r';
            if (write(up[1], &c, 1) != 1)
                _exit(99);
            if (read(down[0], &c, 1) < 0)
                _exit(98);
            _exit(result);
        }
        ::close(up[1]);
        ::close(down[0]);
        ready_ = up[0];
        release_ = down[1];
        char c;
        if (read(ready_, &c, 1) != 1)
            ready_ = -1;
    }
    int finish() {
        char c = 'x';
        if (write(release_, &c, 1) != 1)
            return -1;
        const int status = tessarin::testing::exitStatusOf(pid_);
        ::close(ready_);
        ::close(release_);
        return status;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
    int release_ = -1;
};

TEST(SharingTest, LocksAreSeenBetweenTwoTablesOfOneProcess) {
    TempFolder dir;
    makeTable(dir / "T.DBF", 3);
    auto a = openShared(dir / "T.DBF");
    auto b = openShared(dir / "T.DBF");
    ASSERT_TRUE(a->lockRecord(1));
    EXPECT_FALSE(b->lockRecord(1));
    EXPECT_TRUE(b->lockRecord(2));
    EXPECT_FALSE(a->lockFile());
    EXPECT_TRUE(b->unlock());
    EXPECT_TRUE(a->lockFile());
    EXPECT_FALSE(b->lockRecord(3));
    EXPECT_FALSE(b->lockFile());

    // A record another holder has locked is never overwritten.
    ASSERT_TRUE(b->goTo(1));
    ASSERT_TRUE(b->fieldPut(1, Value("b")));
    EXPECT_FALSE(b->goTo(2)); // the write is refused and stays pending
    b->revert();              // until the caller drops it
    EXPECT_TRUE(b->goTo(2));
    ASSERT_TRUE(b->goTo(1));
    ASSERT_TRUE(b->fieldPut(1, Value("b")));
    ASSERT_TRUE(a->unlock());
    ASSERT_TRUE(b->goTo(1));
    ASSERT_TRUE(b->fieldPut(1, Value("b")));
    EXPECT_TRUE(b->commit());
    ASSERT_TRUE(a->goTo(1));
    EXPECT_EQ(a->fieldGet(1).text(), "b         ");
}

TEST(SharingTest, LocksAreSeenBetweenProcessesAtTheUsualOffsets) {
    struct Case {
        std::string driver;
        bool structural;
        std::uint64_t recordOne;
    };
    for (const Case& c : {Case{"DBFNTX", false, 1000000001ull}, Case{"DBFCDX", false, 0}}) {
        TempFolder dir;
        makeTable(dir / "T.DBF", 3, c.driver);
        const std::uint64_t recordOne = c.driver == "DBFCDX" ? 0x40000000ull + 32 + 2 * 32 + 1 : c.recordOne;
        std::unique_ptr<Table> held; // lives on in the child until it is told to end
        Child child([&] {
            held = openShared(dir / "T.DBF", c.driver);
            return held && held->lockRecord(1) ? 0 : 1;
        });
        EXPECT_EQ(lockHolder(dir / "T.DBF", recordOne), child.pid()) << c.driver;
        auto t = openShared(dir / "T.DBF", c.driver);
        EXPECT_FALSE(t->lockRecord(1));
        EXPECT_FALSE(t->lockFile());
        EXPECT_TRUE(t->lockRecord(2));
        EXPECT_EQ(child.finish(), 0);
        EXPECT_TRUE(t->lockRecord(1));
        EXPECT_TRUE(t->lockFile());
    }
}

// A refused lock says whose lock stood in the way: a record another holder
// has (for the table's lock, any record of it, as while it saves one) or
// the whole table, whether that holder is another program or another
// table of this one, at each driver's offsets.
TEST(SharingTest, ARefusedLockSaysWhetherARecordOrTheWholeTableIsHeld) {
    struct Kind {
        const char* what;
        std::string driver;
        bool structural; // a CDX of the table's name moves the FoxPro locks
    };
    for (const Kind& kind : {Kind{"NTX", "DBFNTX", false}, Kind{"CDX", "DBFCDX", false},
                             Kind{"strukturelle CDX", "DBFCDX", true}}) {
        for (const bool otherProgram : {false, true}) {
            for (const bool otherHoldsTable : {false, true}) {
                SCOPED_TRACE(std::string(kind.what) + (otherProgram ? ", anderes Programm" : ", dieses") +
                             (otherHoldsTable ? ", Tabelle gesperrt" : ", Satz 2 gesperrt"));
                TempFolder dir;
                const std::filesystem::path file = dir / "T.DBF";
                ASSERT_TRUE(Table::create(file, {{"WER", 'C', 8, 0}}, kind.driver));
                {
                    auto t = openShared(file, kind.driver);
                    ASSERT_TRUE(t);
                    if (kind.structural)
                        ASSERT_TRUE(t->createOrder("WER", "", "WER"));
                    for (int i = 0; i < 3; ++i)
                        ASSERT_TRUE(t->append());
                }
                // Open before the other locks: a table with a structural
                // index waits for the whole table's lock as it opens.
                auto t = openShared(file, kind.driver);
                ASSERT_TRUE(t);
                const auto hold = [&](Table& other) {
                    return otherHoldsTable ? other.lockFile() : other.lockRecord(2);
                };
                std::unique_ptr<Table> held; // here, or in the child until it is told to end
                std::unique_ptr<Child> child;
                if (otherProgram) {
                    child = std::make_unique<Child>([&] {
                        held = openShared(file, kind.driver);
                        return held && hold(*held) ? 0 : 1;
                    });
                } else {
                    held = openShared(file, kind.driver);
                    ASSERT_TRUE(held && hold(*held));
                }
                const LockRefusal expected =
                    otherHoldsTable ? LockRefusal::TableHeld : LockRefusal::RecordHeld;
                EXPECT_FALSE(t->lockRecord(2));
                EXPECT_EQ(t->lastLockRefusal(), expected);
                EXPECT_FALSE(t->lockFile());
                EXPECT_EQ(t->lastLockRefusal(), expected);
                if (!otherHoldsTable) {
                    EXPECT_TRUE(t->lockRecord(1));
                    EXPECT_EQ(t->lastLockRefusal(), LockRefusal::None);
                }
                if (child)
                    EXPECT_EQ(child->finish(), 0);
                held.reset();
                EXPECT_TRUE(t->lockFile());
                EXPECT_EQ(t->lastLockRefusal(), LockRefusal::None);
            }
        }
    }
}

// Locks given back together: the bytes one owner releases go, also where
// the kernel had merged them into one range, while what another owner of
// this process holds on or between them stays locked for other processes.
TEST(SharingTest, LocksGivenBackTogetherLeaveOtherOwnersLocksInPlace) {
    TempFolder dir;
    const auto file = dir / "L.DAT";
    std::ofstream(file) << "x";
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    int a = 0, b = 0; // two owners, as two tables of one process
    using Kind = LockTable::Kind;
    for (std::uint64_t offset : {100, 101, 102, 104, 200, 299, 301})
        ASSERT_TRUE(LockTable::tryLock(fd, &a, offset, 1, Kind::Exclusive));
    ASSERT_TRUE(LockTable::tryLock(fd, &b, 103, 1, Kind::Exclusive));
    ASSERT_TRUE(LockTable::tryLock(fd, &a, 300, 1, Kind::Shared));
    ASSERT_TRUE(LockTable::tryLock(fd, &b, 300, 1, Kind::Shared));
    // 103 is b's: a cannot give it back.
    LockTable::unlockBytes(fd, &a, {104, 100, 101, 102, 103, 299, 300, 301});
    EXPECT_FALSE(LockTable::holds(fd, &a, 101, 1));
    EXPECT_TRUE(LockTable::holds(fd, &a, 200, 1));
    EXPECT_TRUE(LockTable::holds(fd, &b, 103, 1));
    EXPECT_TRUE(LockTable::holds(fd, &b, 300, 1));
    Child child([&] {
        for (std::uint64_t offset : {100, 101, 102, 104, 299, 301})
            if (lockHolder(file, offset) != 0)
                return 1;
        if (lockHolder(file, 103) == 0 || lockHolder(file, 200) == 0)
            return 2;
        if (lockHolder(file, 300) == 0 || lockHolder(file, 300, F_RDLCK) != 0)
            return 3; // b's shared lock is still there, and only shared
        return 0;
    });
    EXPECT_EQ(child.finish(), 0);
    LockTable::unlockAll(fd, &a);
    LockTable::unlockAll(fd, &b);
    ::close(fd);
}

// Another program that holds an index's lock byte and never lets go: a
// writer gives up after the engine's wait limit with a clear message.
TEST(SharingTest, AnIndexLockHeldElsewhereIsWaitedForOnlyUpToTheLimit) {
    struct Case {
        std::string driver;
        std::string indexFile;
        std::uint64_t lockByte;
    };
    struct ShortWait {
        ShortWait() { LockTable::setWaitLimit(std::chrono::milliseconds(300)); }
        ~ShortWait() { LockTable::setWaitLimit(std::chrono::milliseconds(10000)); }
    } shortWait;
    for (const Case& c : {Case{"DBFNTX", "NR.NTX", 1000000000ull}, Case{"DBFCDX", "T.CDX", 0x7FFFFFFEull}}) {
        TempFolder dir;
        makeTable(dir / "T.DBF", 3, c.driver);
        {
            auto t = openShared(dir / "T.DBF", c.driver);
            ASSERT_TRUE(t->createOrder("NR", c.driver == "DBFNTX" ? "NR" : "", "STR(NR)"));
        }
        auto t = openShared(dir / "T.DBF", c.driver);
        if (c.driver == "DBFNTX") {
            ASSERT_TRUE(t->setIndex(dir / c.indexFile));
        }
        Child child([&] {
            const int fd = ::open((dir / c.indexFile).c_str(), O_RDWR);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = static_cast<off_t>(c.lockByte);
            fl.l_len = 1;
            return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1;
        });
        ASSERT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(2, Value(99)));
        const Status st = t->commit();
        EXPECT_FALSE(st) << c.driver;
        EXPECT_NE(st.message().find("gesperrt"), std::string::npos) << st.message();
        EXPECT_NE(st.message().find(c.indexFile), std::string::npos) << st.message();
        EXPECT_EQ(child.finish(), 0);
    }
}

// An order is built from the records under the table's lock: while another
// user holds a record, whose new key may be on its way to the index, the
// build waits (here: gives up after the wait limit) and writes nothing; once
// the record is written and let go, the build holds its new key.
TEST(SharingTest, BuildingAnOrderWaitsForRecordsLockedElsewhere) {
    struct ShortWait {
        ShortWait() { LockTable::setWaitLimit(std::chrono::milliseconds(300)); }
        ~ShortWait() { LockTable::setWaitLimit(std::chrono::milliseconds(10000)); }
    } shortWait;
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        makeTable(dir / "T.DBF", 3, driver);
        const std::filesystem::path index = dir / (driver == "DBFNTX" ? "NR.NTX" : "T.CDX");
        {
            auto t = openShared(dir / "T.DBF", driver);
            ASSERT_TRUE(t->createOrder("NR", index, "STR(NR,6)"));
        }
        const auto before = std::filesystem::last_write_time(index);
        auto writer = openShared(dir / "T.DBF", driver);
        ASSERT_TRUE(writer->setIndex(index));
        ASSERT_TRUE(writer->goTo(2));
        ASSERT_TRUE(writer->lockRecord(2));
        ASSERT_TRUE(writer->fieldPut(2, Value(50)));

        auto builder = openShared(dir / "T.DBF", driver);
        Status st = builder->createOrder("NR", index, "STR(NR,6)");
        EXPECT_FALSE(st) << driver;
        EXPECT_NE(st.message().find("gesperrt"), std::string::npos) << st.message();
        EXPECT_EQ(std::filesystem::last_write_time(index), before) << driver;

        ASSERT_TRUE(writer->unlock());
        st = builder->createOrder("NR", index, "STR(NR,6)");
        ASSERT_TRUE(st) << driver << ": " << st.message();
        std::vector<double> inOrder;
        for (Status moved = builder->goTop(); moved && !builder->eof(); moved = builder->skip())
            inOrder.push_back(builder->fieldGet(2).number());
        EXPECT_EQ(inOrder, (std::vector<double>{1, 3, 50})) << driver;
        EXPECT_FALSE(builder->isFileLocked()) << driver;
    }
}

TEST(SharingTest, ClosingOneTableKeepsTheLocksOfAnotherOnTheSameFile) {
    TempFolder dir;
    makeTable(dir / "T.DBF", 2);
    auto a = openShared(dir / "T.DBF");
    auto b = openShared(dir / "T.DBF");
    ASSERT_TRUE(a->lockRecord(1));
    b.reset();
    const pid_t parent = getpid();
    Child child([&] { return lockHolder(dir / "T.DBF", 1000000001ull) == parent ? 0 : 1; });
    EXPECT_EQ(child.finish(), 0);
}

TEST(SharingTest, ExclusiveOpenFailsWhileAnotherProcessHasTheTable) {
    TempFolder dir;
    makeTable(dir / "T.DBF", 1);
    std::unique_ptr<Table> held;
    Child child([&] {
        held = openShared(dir / "T.DBF");
        return held ? 0 : 1;
    });
    Status st = Status::success();
    EXPECT_EQ(Table::open(dir / "T.DBF", OpenOptions{false, false, "DBFNTX"}, st), nullptr);
    EXPECT_FALSE(st.message().empty());
    EXPECT_TRUE(openShared(dir / "T.DBF"));
    EXPECT_EQ(child.finish(), 0);
    EXPECT_NE(Table::open(dir / "T.DBF", OpenOptions{false, false, "DBFNTX"}, st), nullptr);
}

TEST(SharingTest, TwoProcessesAppendingLoseNothing) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        ASSERT_TRUE(Table::create(dir / "A.DBF", {{"WER", 'C', 1, 0}, {"NR", 'N', 6, 0}}, driver));
        constexpr int perProcess = 10000;
        auto appender = [&](const char* who) {
            return [&, who] {
                auto t = openShared(dir / "A.DBF", driver);
                if (!t)
                    return 1;
                for (int i = 1; i <= perProcess; ++i) {
                    if (!t->append() || !t->fieldPut(1, Value(who)) || !t->fieldPut(2, Value(i)))
                        return 2;
                }
                return t->close() ? 0 : 3;
            };
        };
        EXPECT_EQ(runTogether({appender("a"), appender("b")}), std::vector<int>(2, 0)) << driver;
        Status st = Status::success();
        auto t = Table::open(dir / "A.DBF", OpenOptions{false, true, driver}, st);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->recCount(), 2u * perProcess);
        std::set<std::pair<std::string, int>> seen;
        for (Status st = t->goTop(); st && !t->eof(); st = t->skip())
            seen.emplace(t->fieldGet(1).text(), static_cast<int>(t->fieldGet(2).number()));
        EXPECT_EQ(seen.size(), 2u * perProcess); // none doubled, none blank
        EXPECT_EQ(seen.count({"a", perProcess}), 1u);
        EXPECT_EQ(seen.count({"b", 1}), 1u);
        std::ifstream in(dir / "A.DBF", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::uint32_t headerCount = static_cast<unsigned char>(bytes[4]) |
                                          static_cast<unsigned char>(bytes[5]) << 8 |
                                          static_cast<unsigned char>(bytes[6]) << 16;
        EXPECT_EQ(headerCount, 2u * perProcess);
        EXPECT_EQ(bytes.size(), 32u + 2 * 32 + 1 + 2u * perProcess * 8 + 1);
        EXPECT_EQ(bytes.back(), '\x1A');
    }
}

// WER C8, NR N6, ordered by WER (WER.NTX, or a tag of the structural CDX).
void makeIndexedTable(const std::filesystem::path& table, const std::string& driver) {
    ASSERT_TRUE(Table::create(table, {{"WER", 'C', 8, 0}, {"NR", 'N', 6, 0}}, driver));
    Status st = Status::success();
    auto t = Table::open(table, OpenOptions{false, false, driver}, st);
    ASSERT_TRUE(t) << st.message();
    ASSERT_TRUE(t->createOrder("WER", driver == "DBFCDX" ? "" : "WER", "WER"));
}

std::unique_ptr<Table> openWithIndex(const std::filesystem::path& table, const std::string& driver) {
    auto t = openShared(table, driver);
    if (t && driver == "DBFNTX") {
        const Status st = t->setIndex(table.parent_path() / "WER.NTX");
        EXPECT_TRUE(st) << st.message();
        if (!st)
            return nullptr;
    }
    return t;
}

TEST(SharingTest, TwoProcessesAppendingWithTheIndexOpenLeaveEveryRecordOnceUnderItsKey) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        makeIndexedTable(table, driver);
        constexpr int perProcess = 3000;
        // One appends record by record, the other whole records.
        auto appender = [&](char who) {
            auto t = openWithIndex(table, driver);
            for (int i = 1; t && i <= perProcess; ++i) {
                // Keys of both processes fall between each other's.
                const std::string key = who + std::to_string((i * 7919) % 10007 + 10000);
                if (who == 'B' ? !t->appendRecord({{1, Value(key)}, {2, Value(i)}})
                               : !t->append() || !t->fieldPut(1, Value(key)) || !t->fieldPut(2, Value(i)))
                    return 2;
                if (i % 500 == 0 && !t->commit())
                    return 3;
            }
            return t && t->close() ? 0 : 1;
        };
        EXPECT_EQ(runTogether({[&] { return appender('A'); },
                               [&] {
                                   return appender('B');
                               }}),
                  std::vector<int>(2, 0))
            << driver;
        // The walk in key order meets every record once, each under its own key.
        auto t = openWithIndex(table, driver);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->setOrder(1));
        EXPECT_EQ(t->recCount(), 2u * perProcess);
        std::set<std::uint32_t> records;
        std::string previous;
        for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
            ASSERT_TRUE(st) << st.message();
            const std::string key = t->fieldGet(1).text();
            EXPECT_LE(previous, key);
            previous = key;
            EXPECT_TRUE(records.insert(t->recNo()).second) << t->recNo();
        }
        EXPECT_EQ(records.size(), 2u * perProcess) << driver;
        EXPECT_FALSE(t->orderDamaged());
        if (driver == "DBFCDX") {
            EXPECT_EQ(cdxtest::leafPageFault(dir / "A.CDX"), "");
        }
        EXPECT_TRUE(t->seek(Value("B" + std::to_string((perProcess * 7919) % 10007 + 10000))));
    }
}

// A writer killed (-9) at whatever step of its appends: a walk over the order
// afterwards either shows every record of the table once, or reports the
// damaged order naming the index; it never ends as if complete with a
// record left out or shown twice.
TEST(SharingTest, AWriterKilledDuringItsAppendsNeverLeavesAWalkThatEndsAsIfComplete) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(driver + " round " + std::to_string(round));
            TempFolder dir;
            const auto table = dir / "A.DBF";
            makeIndexedTable(table, driver);
            const pid_t writer = fork();
            if (writer == 0) {
                auto t = openWithIndex(table, driver);
                for (int i = 1; t && i < 1000000; ++i)
                    if (!t->appendRecord(
                            {{1, Value(std::to_string((i * 7919) % 10007 + 10000))}, {2, Value(i)}}))
                        _exit(2);
                _exit(0);
            }
            ASSERT_GT(writer, 0);
            usleep(useconds_t(2000 + round * 2500)); // the kill lands anywhere in an append
            kill(writer, SIGKILL);
            int status = 0;
            for (int waited = 0; waitpid(writer, &status, WNOHANG) == 0; ++waited) {
                ASSERT_LT(waited, 1000) << "the killed writer did not end";
                usleep(10000);
            }
            // A kill between two page writes of a split can leave the index
            // damaged where its open already looks: then the open names it.
            const std::string index = driver == "DBFCDX" ? "A.CDX" : "WER.NTX";
            auto t = openShared(table, driver);
            ASSERT_TRUE(t);
            Status ordered = driver == "DBFNTX" ? t->setIndex(dir / index) : Status::success();
            if (ordered && !t->orderDamaged())
                ordered = t->setOrder(1);
            if (!ordered || t->orderDamaged()) {
                const std::string report = t->orderDamaged() ? t->orderDamage() : ordered.message();
                EXPECT_NE(report.find(index), std::string::npos) << report;
                continue;
            }
            std::set<std::uint32_t> records;
            Status st = t->goTop();
            bool twice = false;
            for (; st && !t->eof(); st = t->skip())
                twice = !records.insert(t->recNo()).second || twice;
            EXPECT_FALSE(twice);
            if (st) {
                EXPECT_EQ(records.size(), t->recCount());
                EXPECT_FALSE(t->orderDamaged()) << t->orderDamage();
            } else {
                EXPECT_NE(st.message().find(index), std::string::npos) << st.message();
                EXPECT_TRUE(t->orderDamaged());
            }
        }
    }
}

TEST(SharingTest, AnAppendedRecordIsOpenToOthersOnlyOnceItsKeyIsInTheIndex) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        makeIndexedTable(table, driver);
        const std::vector<std::string> names = {"M", "C", "X", "A"};
        // Another process: every record it can lock is found under its name,
        // and once the writer committed, every record but the one it stands
        // on (locked still, as the last append leaves it) is.
        auto check = [&](bool committed) {
            return [&, committed] {
                auto t = openWithIndex(table, driver);
                if (!t || !t->setOrder(1))
                    return 1;
                for (std::uint32_t r = 1; r <= names.size(); ++r) {
                    const bool locked = bool(t->lockRecord(r));
                    if (committed && !locked && r < names.size())
                        return 2;
                    if (locked && (!t->seek(Value(names[r - 1])) || t->recNo() != r))
                        return 3;
                    if (!t->unlock())
                        return 4;
                }
                return 0;
            };
        };
        auto writer = openWithIndex(table, driver);
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(writer->append());
            ASSERT_TRUE(writer->fieldPut(1, Value(names[i])));
        }
        Child before(check(false));
        EXPECT_EQ(before.finish(), 0) << driver;
        ASSERT_TRUE(writer->commit());
        Child after(check(true));
        EXPECT_EQ(after.finish(), 0) << driver;
    }
}

// A new table as makeIndexedTable makes it, open shared with its index.
std::unique_ptr<Table> newIndexedTable(const std::filesystem::path& table, const std::string& driver) {
    makeIndexedTable(table, driver);
    return openWithIndex(table, driver);
}

TEST(SharingTest, AWholeRecordAppendedIsSeenByAnotherProcessAtOnceUnderItsKeyWithNoLockLeft) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        auto writer = newIndexedTable(table, driver);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->appendRecord({{1, Value("M")}, {2, Value(7)}}));
        EXPECT_EQ(writer->recNo(), 1u);
        EXPECT_EQ(writer->fieldGet(2).number(), 7);
        // The writer makes no further call: the other process finds the
        // record by its key, can lock it, and appends one of its own.
        Child other([&] {
            auto t = openWithIndex(table, driver);
            if (!t || !t->setOrder(1) || t->recCount() != 1)
                return 1;
            if (!t->seek(Value("M")) || t->recNo() != 1 || t->fieldGet(2).number() != 7)
                return 2;
            if (!t->lockRecord(1) || !t->unlock())
                return 3;
            return t->appendRecord({{1, Value("C")}, {2, Value(8)}}) ? 0 : 4;
        });
        ASSERT_TRUE(writer->setOrder(1));
        EXPECT_TRUE(writer->seek(Value("C")));
        EXPECT_EQ(writer->recNo(), 2u);
        EXPECT_EQ(other.finish(), 0) << driver;
        std::ifstream in(table, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 2) << "the header counts both";
        EXPECT_EQ(bytes.back(), '\x1A');
        ASSERT_TRUE(writer->goTop());
        EXPECT_EQ(writer->fieldGet(1).text(), "C       ");
        ASSERT_TRUE(writer->skip());
        EXPECT_EQ(writer->fieldGet(1).text(), "M       ");
        ASSERT_TRUE(writer->skip());
        EXPECT_TRUE(writer->eof());
    }
}

TEST(SharingTest, AWholeRecordIsNotAppendedWhenAValueDoesNotFitOrTheFileIsLockedElsewhere) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        auto writer = newIndexedTable(table, driver);
        ASSERT_TRUE(writer);
        EXPECT_FALSE(writer->appendRecord({{1, Value("M")}, {2, Value("keine Zahl")}}));
        EXPECT_FALSE(writer->appendRecord({{3, Value("M")}}));
        EXPECT_EQ(writer->recCount(), 0u);
        {
            std::unique_ptr<Table> held; // lives on in the child until it is told to end
            Child locker([&] {
                held = openWithIndex(table, driver);
                return held && held->lockFile() ? 0 : 1;
            });
            // Refused whole or as a blank record, saying that the table is
            // locked: the new record is nobody's yet.
            for (const Status& refused : {writer->appendRecord({{1, Value("M")}}), writer->append()}) {
                EXPECT_FALSE(refused) << driver;
                EXPECT_NE(refused.message().find("Die Tabelle ist gesperrt"), std::string::npos)
                    << refused.message();
            }
            EXPECT_EQ(writer->recCount(), 0u);
            EXPECT_EQ(locker.finish(), 0);
        }
        EXPECT_TRUE(writer->appendRecord({{1, Value("M")}}));
        EXPECT_EQ(writer->recCount(), 1u);
    }
}

TEST(SharingTest, AChangeUnderARecordLockReplacesTheKeyAnotherProcessWroteBeforeTheLock) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        auto writer = newIndexedTable(table, driver);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->appendRecord({{1, Value("M")}}));
        ASSERT_TRUE(writer->goTo(1)); // read before the other process changes it
        Child other([&] {
            auto t = openWithIndex(table, driver);
            return t && t->goTo(1) && t->lockRecord(1) && t->fieldPut(1, Value("Z")) && t->unlock() ? 0 : 1;
        });
        EXPECT_EQ(other.finish(), 0);
        ASSERT_TRUE(writer->lockRecord(1));
        EXPECT_EQ(writer->fieldGet(1).text(), "Z       ");
        ASSERT_TRUE(writer->fieldPut(1, Value("Q")));
        ASSERT_TRUE(writer->unlock(1));
        // Written again while locked: the key replaced is the one written
        // under this lock.
        ASSERT_TRUE(writer->lockRecord(1));
        ASSERT_TRUE(writer->fieldPut(1, Value("R")));
        ASSERT_TRUE(writer->commit());
        ASSERT_TRUE(writer->fieldPut(1, Value("S")));
        ASSERT_TRUE(writer->unlock());
        ASSERT_TRUE(writer->setOrder(1));
        for (const char* gone : {"M", "Z", "Q", "R"})
            EXPECT_FALSE(writer->seek(Value(gone))) << driver << " " << gone;
        EXPECT_TRUE(writer->seek(Value("S"))) << driver;
        std::uint32_t entries = 0;
        for (Status st = writer->goTop(); st && !writer->eof(); st = writer->skip())
            ++entries;
        EXPECT_EQ(entries, 1u) << driver;
        EXPECT_FALSE(writer->orderDamaged());
    }
}

// Counts the key once more: the record found by its key gains one, a key not
// found is appended with 1; the look-up and the write under the held order.
Status countKey(Table& t, const std::string& key) {
    if (Status st = t.beginOrderUpdate(); !st)
        return st;
    Status st = t.seek(Value(key)) ? t.lockRecord() : t.appendRecord({{1, Value(key)}, {2, Value(1)}});
    if (st && t.isRecordLocked(t.recNo())) {
        st = t.fieldPut(2, Value(t.fieldGet(2).number() + 1));
        if (Status unlocked = t.unlock(); st)
            st = unlocked;
    }
    Status ended = t.endOrderUpdate();
    return st ? ended : st;
}

TEST(SharingTest, TwoProcessesCountingTheSameKeysUnderTheHeldOrderAppendEachOnceAndLoseNoCount) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        makeIndexedTable(table, driver);
        constexpr int keys = 300;
        constexpr int rounds = 3;
        // Both go through the same keys at the same time, each round anew:
        // whoever looks second finds what the first appended or counted.
        // Both open the table before either counts: an open reads the
        // first record, and a record lock taken while another program reads
        // that record fails, as it may.
        StartLine line;
        auto counter = [&] {
            auto t = openWithIndex(table, driver);
            const bool ordered = t && t->setOrder(1);
            line.arrive();
            if (!ordered)
                return 1;
            for (int round = 0; round < rounds; ++round)
                for (int i = 0; i < keys; ++i)
                    // One width: no key a prefix of another.
                    if (const Status st = countKey(*t, "K" + std::to_string(1000 + i)); !st) {
                        std::fprintf(stderr, "round %d, key %d: %s\n", round, i, st.message().c_str());
                        return 2;
                    }
            return t->close() ? 0 : 3;
        };
        EXPECT_EQ(runTogether({counter, counter}, &line), std::vector<int>(2, 0)) << driver;
        auto t = openWithIndex(table, driver);
        ASSERT_TRUE(t && t->setOrder(1));
        EXPECT_EQ(t->recCount(), std::uint32_t(keys)) << driver << ": each key appended once";
        std::set<std::string> seen;
        for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
            ASSERT_TRUE(st) << st.message();
            EXPECT_TRUE(seen.insert(t->fieldGet(1).text()).second) << t->fieldGet(1).text();
            EXPECT_EQ(t->fieldGet(2).number(), 2 * rounds) << driver << " " << t->fieldGet(1).text();
        }
        EXPECT_EQ(seen.size(), std::size_t(keys));
        EXPECT_FALSE(t->orderDamaged());
        if (driver == "DBFCDX") {
            EXPECT_EQ(cdxtest::leafPageFault(dir / "A.CDX"), "");
        }
    }
}

// Under the held order the new record's lock goes with the header's, before
// its key is written: another process may lock the record at once, and its
// change waits for the index before it writes the record, so the order ends
// up with the other's key alone. A lock another table of this process holds
// on a record between the two bytes stays.
TEST(SharingTest, ARecordAppendedUnderTheHeldOrderIsFreeAtOnceAndItsKeyIsReplacedInTurn) {
    struct Case {
        std::string driver;
        std::uint64_t headerByte;
        std::int64_t recordStep; // from the header byte to record n's: n steps
    };
    for (const Case& c : {Case{"DBFNTX", 1000000000ull, 1}, Case{"DBFCDX", 0x7FFFFFFEull, -1}}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        auto writer = newIndexedTable(table, c.driver);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->appendRecord({{1, Value("A")}, {2, Value(1)}}));
        ASSERT_TRUE(writer->appendRecord({{1, Value("B")}, {2, Value(2)}}));
        auto neighbour = openWithIndex(table, c.driver);
        ASSERT_TRUE(neighbour && neighbour->lockRecord(1));
        const auto recordByte = [&](std::uint32_t n) {
            return c.headerByte + c.recordStep * std::int64_t(n);
        };
        const int raw = ::open(table.c_str(), O_RDONLY);
        ASSERT_GE(raw, 0);
        int opened[2], go[2];
        ASSERT_EQ(pipe(opened), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t other = fork();
        if (other == 0) {
            auto t = openWithIndex(table, c.driver);
            char ch = 'o';
            const bool told = write(opened[1], &ch, 1) == 1 && read(go[0], &ch, 1) == 1;
            if (!told || !t)
                _exit(1);
            if (lockHolder(table, c.headerByte) != 0 || lockHolder(table, recordByte(3)) != 0)
                _exit(2);
            if (lockHolder(table, recordByte(1)) != getppid())
                _exit(3);
            // The change waits for the index the writer holds.
            _exit(t->goTo(3) && t->lockRecord(3) && t->fieldPut(1, Value("Z")) && t->unlock() ? 0 : 4);
        }
        char ch = 'g';
        ASSERT_EQ(read(opened[0], &ch, 1), 1);
        ASSERT_TRUE(writer->setOrder(1));
        ASSERT_TRUE(writer->beginOrderUpdate());
        EXPECT_FALSE(writer->seek(Value("M")));
        ASSERT_TRUE(writer->appendRecord({{1, Value("M")}, {2, Value(3)}}));
        EXPECT_EQ(writer->recNo(), 3u);
        ASSERT_EQ(write(go[1], &ch, 1), 1);
        for (int fd : {opened[0], opened[1], go[0], go[1]})
            ::close(fd);
        // The other process locks the record while the index is held, and
        // writes nothing of its change until the index is free. Read through
        // a descriptor kept open to the end: closing one would drop this
        // process's locks on the file.
        const auto lockedByOther = [&] {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(recordByte(3));
            fl.l_len = 1;
            return ::fcntl(raw, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_pid == other;
        };
        const auto thirdName = [&] {
            char head[12] = {};
            char name[8] = {};
            if (::pread(raw, head, sizeof head, 0) != ssize_t(sizeof head))
                return std::string();
            const off_t start = std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8;
            const off_t length = std::uint8_t(head[10]) | std::uint8_t(head[11]) << 8;
            return ::pread(raw, name, sizeof name, start + 2 * length + 1) == ssize_t(sizeof name)
                       ? std::string(name, sizeof name)
                       : std::string();
        };
        for (int i = 0; i < 500 && !lockedByOther(); ++i)
            usleep(10000);
        EXPECT_TRUE(lockedByOther()) << c.driver;
        EXPECT_EQ(thirdName(), "M       ") << c.driver;
        ASSERT_TRUE(writer->endOrderUpdate());
        EXPECT_EQ(tessarin::testing::exitStatusOf(other), 0) << c.driver;
        EXPECT_EQ(thirdName(), "Z       ") << c.driver;
        std::vector<std::pair<std::string, std::uint32_t>> walked;
        for (Status st = writer->goTop(); st && !writer->eof(); st = writer->skip())
            walked.emplace_back(writer->fieldGet(1).text(), writer->recNo());
        EXPECT_EQ(walked, (std::vector<std::pair<std::string, std::uint32_t>>{
                              {"A       ", 1}, {"B       ", 2}, {"Z       ", 3}}))
            << c.driver;
        EXPECT_FALSE(writer->orderDamaged());
        ::close(raw);
    }
}

TEST(SharingTest, ASeekUnderTheHeldOrderPassesARecordAnotherProcessIsChangingWithoutWaitingForIt) {
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        TempFolder dir;
        const auto table = dir / "A.DBF";
        auto writer = newIndexedTable(table, driver);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->appendRecord({{1, Value("M")}, {2, Value(1)}}));
        ASSERT_TRUE(writer->appendRecord({{1, Value("P")}, {2, Value(2)}}));
        ASSERT_TRUE(writer->setOrder(1));
        // Another program changes M to Z once this table holds the index:
        // under the record's lock it writes the record, as a program that
        // writes a record before its keys does, and its key waits for the
        // index (this engine's own change of the record and its key).
        int opened[2], go[2], written[2];
        ASSERT_EQ(pipe(opened), 0);
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(written), 0);
        const pid_t other = fork();
        if (other == 0) {
            auto t = openWithIndex(table, driver);
            char c = 'o';
            if (write(opened[1], &c, 1) != 1 || read(go[0], &c, 1) != 1 || !t || !t->goTo(1) ||
                !t->lockRecord(1))
                _exit(1);
            // Through a descriptor never closed: closing one would drop
            // the record's lock.
            const int raw = ::open(table.c_str(), O_RDWR);
            char head[12] = {};
            if (::pread(raw, head, sizeof head, 0) != ssize_t(sizeof head) ||
                ::pwrite(raw, "Z", 1, off_t(std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8) + 1) != 1 ||
                write(written[1], &c, 1) != 1)
                _exit(2);
            _exit(t->fieldPut(1, Value("Z")) && t->unlock() ? 0 : 3);
        }
        char c = 'g';
        ASSERT_EQ(read(opened[0], &c, 1), 1);
        ASSERT_TRUE(writer->beginOrderUpdate());
        ASSERT_EQ(write(go[1], &c, 1), 1);
        ASSERT_EQ(read(written[0], &c, 1), 1);
        for (int fd : {opened[0], opened[1], go[0], go[1], written[0], written[1]})
            ::close(fd);
        ASSERT_TRUE(writer->goTo(1));
        ASSERT_EQ(writer->fieldGet(1).text(), "Z       ");
        // The record counts as changed already: M is not there, P is.
        EXPECT_FALSE(writer->seek(Value("M"))) << driver;
        EXPECT_FALSE(writer->orderDamaged()) << driver;
        EXPECT_TRUE(writer->seek(Value("P")));
        EXPECT_EQ(writer->recNo(), 2u) << driver;
        ASSERT_TRUE(writer->appendRecord({{1, Value("M")}, {2, Value(3)}}));
        ASSERT_TRUE(writer->endOrderUpdate());
        EXPECT_EQ(tessarin::testing::exitStatusOf(other), 0) << driver;
        std::vector<std::pair<std::string, double>> walked;
        for (Status st = writer->goTop(); st && !writer->eof(); st = writer->skip())
            walked.emplace_back(writer->fieldGet(1).text(), writer->fieldGet(2).number());
        EXPECT_EQ(walked, (std::vector<std::pair<std::string, double>>{
                              {"M       ", 3}, {"P       ", 2}, {"Z       ", 1}}))
            << driver;
        EXPECT_FALSE(writer->orderDamaged());
    }
}

} // namespace
} // namespace tessarin::xbase
