// A shared append is whole or absent: a record whose keys cannot go into
// every order is not left in the table, and a record reported as appended
// stands under its key in every order. NTX with two index files, and a
// structural CDX with three tags.
#include "index_holder.h"
#include "other_program.h"
#include "support/temp_folder.h"
#include "xbase/index_order.h"
#include "xbase/lock_table.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

class WholeAppend : public ::testing::TestWithParam<std::string> {
protected:
    bool cdx() const { return GetParam() == "DBFCDX"; }
    std::filesystem::path table() const { return dir / "T.DBF"; }

    // ID N8, NAME C10, ORT C10; ordered by ID, NAME (and ORT in the CDX).
    void make() {
        ASSERT_TRUE(Table::create(table(), {{"ID", 'N', 8, 0}, {"NAME", 'C', 10, 0}, {"ORT", 'C', 10, 0}},
                                  GetParam()));
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(t->createOrder("ID", cdx() ? "" : "ID", "ID"));
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "NAME"));
        if (cdx()) {
            ASSERT_TRUE(t->createOrder("ORT", "", "ORT"));
        }
        ASSERT_TRUE(t->close());
    }

    // make(), and records 1 to `count` appended.
    void makeWithRecords(int count) {
        make();
        appendFirst(count);
    }

    // One order more, in a file of its own, attached by open() from now on.
    void addOrderFile(const std::string& fileName, const std::string& tag, const std::string& key) {
        extraFile = dir / fileName;
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(t->createOrder(tag, extraFile, key));
        ASSERT_TRUE(t->close());
    }

    std::unique_ptr<Table> open() {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{true, false, GetParam()}, st);
        if (t && !cdx() && (!t->setIndex(dir / "ID.NTX") || !t->setIndex(dir / "NAME.NTX")))
            return nullptr;
        if (t && !extraFile.empty() && !t->setIndex(extraFile))
            return nullptr;
        return t;
    }

    static std::vector<std::pair<int, Value>> record(int id) {
        const std::string name = "N" + std::to_string((id * 7919) % 10007);
        return {{1, Value(id)}, {2, Value(name)}, {3, Value("O" + std::to_string(id % 97))}};
    }

    // Records 1 to `count`, appended whole by a writer that is gone again.
    void appendFirst(int count = 5) {
        auto t = open();
        ASSERT_TRUE(t);
        for (int id = 1; id <= count; ++id)
            ASSERT_TRUE(t->appendRecord(record(id)));
        ASSERT_TRUE(t->close());
    }

    // Records 6 to 8 appended blank and filled, not committed: the first
    // two keep their keys held, the last is the current record.
    static bool fillSixToEight(Table& t) {
        for (int id = 6; id <= 8; ++id) {
            if (!t.append())
                return false;
            for (const auto& [pos, value] : record(id))
                if (!t.fieldPut(pos, value))
                    return false;
        }
        return true;
    }

    // A call that waits for another process's lock only briefly.
    static Status withShortWait(const std::function<Status()>& call) {
        const auto waitLimit = LockTable::waitLimit();
        LockTable::setWaitLimit(std::chrono::milliseconds(100));
        Status st = call();
        LockTable::setWaitLimit(waitLimit);
        return st;
    }

    // A call refused for an index file another process holds.
    static void expectLockedOut(const Status& refused) {
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.message().find("gesperrt"), std::string::npos) << refused.message();
    }

    // The two ways of a shared append: the whole record in one call, or a
    // blank record filled field by field and committed.
    enum class Way { WholeRecord, FilledAndCommitted };
    static constexpr Way kWays[] = {Way::WholeRecord, Way::FilledAndCommitted};
    static Status appendBy(Way way, Table& t, int id) {
        if (way == Way::WholeRecord)
            return t.appendRecord(record(id));
        if (Status st = t.append(); !st)
            return st;
        for (const auto& [pos, value] : record(id))
            if (Status st = t.fieldPut(pos, value); !st)
                return st;
        return t.commit();
    }

    // Every order holds each record of the table once, and nothing else.
    void expectOrdersWhole(Table& t) {
        const std::uint32_t count = t.recCount();
        for (int order = 1; order <= int(t.orderNames().size()); ++order) {
            SCOPED_TRACE(order);
            ASSERT_TRUE(t.setOrder(order));
            std::set<std::uint32_t> seen;
            Status st = t.goTop();
            for (; st && !t.eof(); st = t.skip())
                EXPECT_TRUE(seen.insert(t.recNo()).second) << t.recNo();
            EXPECT_TRUE(st) << st.message();
            EXPECT_EQ(seen.size(), count);
        }
        EXPECT_FALSE(t.orderDamaged());
    }

    // The check finds nothing, and every order is whole.
    void expectCheckClean(Table& t) {
        CheckReport report;
        EXPECT_TRUE(checkTable(t, CheckScope::RecordsAndOrders, report));
        EXPECT_TRUE(report.ok()) << report.problems.front();
        expectOrdersWhole(t);
    }

    TempFolder dir;
    std::filesystem::path extraFile;
};

// The last index file cannot be had: nothing is written, and the append
// goes through once it can.
TEST_P(WholeAppend, AnAppendWhoseIndexCannotBeHadLeavesNoRecord) {
    make();
    auto t = open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->appendRecord(record(1)));
    IndexHolder holder([&] { return open(); }, [](Table& t) -> IndexFile& { return *t.indexFiles().back(); });
    ASSERT_TRUE(holder.held());
    const Status refused = withShortWait([&] { return t->appendRecord(record(2)); });
    expectLockedOut(refused);
    EXPECT_EQ(t->recCount(), 1u);
    EXPECT_EQ(holder.release(), 0);

    ASSERT_TRUE(t->appendRecord(record(2)));
    EXPECT_EQ(t->recCount(), 2u);
    expectOrdersWhole(*t);
}

// The index files are had one after another before the record is written:
// one that another process holds refuses the append, and those had before
// it are given back at once (the holder, still holding its own, has the
// first meanwhile), whichever way the record is appended.
TEST_P(WholeAppend, AnAppendRefusedAtAnIndexFileGivesBackTheFilesHadBeforeIt) {
    make();
    addOrderFile(cdx() ? "EXTRA.CDX" : "EXTRA.NTX", "EXTRA", "ORT+NAME");
    appendFirst();
    for (Way way : kWays) {
        SCOPED_TRACE(int(way));
        auto t = open();
        ASSERT_TRUE(t);
        IndexHolder holder([&] { return open(); },
                           [](Table& t) -> IndexFile& { return *t.indexFiles().back(); },
                           [](Table& t) {
                               LockTable::setWaitLimit(std::chrono::seconds(5));
                               IndexFile& first = *t.indexFiles().front();
                               return first.beginUpdate() && first.endUpdate() && t.recCount() == 5;
                           });
        ASSERT_TRUE(holder.held());
        expectLockedOut(withShortWait([&] { return appendBy(way, *t, 6); }));
        EXPECT_EQ(holder.release(), 0) << "an index file had before the refusal was kept";
        EXPECT_EQ(t->recCount(), 5u);
    }
}

// Writing a key fails after the index files were had: the appender may
// make no file longer than the table with one more record, as on a full
// disk, so the table takes the record and no index file its key. The record
// is taken back, whichever way it was appended: the table's file is as it
// was, and the check finds nothing.
TEST_P(WholeAppend, AnAppendWhoseKeysCannotBeWrittenIsTakenBack) {
    makeWithRecords(5);
    const std::string before = bytesOf(table());
    for (Way way : kWays) {
        SCOPED_TRACE(int(way));
        const pid_t appender = startProcess([&] {
            auto t = open();
            if (!t)
                return 1;
            if (!limitFileSizes(before.size() + 29)) // one record of ID N8, NAME C10, ORT C10
                return 2;
            if (appendBy(way, *t, 6))
                return 3;
            return t->recCount() == 5 ? 0 : 4;
        });
        EXPECT_EQ(finishWithin(appender, 60), 0);
        EXPECT_EQ(bytesOf(table()), before);
    }
    auto t = open();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), 5u);
    expectCheckClean(*t);
}

// The drivers whose orders lie in files of their own, each written alone.
class WholeAppendAcrossFiles : public WholeAppend {};

// The last index file cannot take the key, the others have taken it: the
// appender may make no file longer than the others' single page (as on a
// full disk), and the key of a wide order goes to its second leaf, past
// that. The others' keys go again with the record, whichever way it was
// appended, so that no order names a record the table does not hold; so
// do those of records appended one after another, whose keys wait for the
// commit, with the held appends taken back.
TEST_P(WholeAppendAcrossFiles, KeysTheOtherFilesTookGoWithTheRecordTakenBack) {
    make();
    addOrderFile("WIDE.NTX", "WIDE", "STR(ID,8)+NAME+ORT+ORT");
    const std::filesystem::path wide = extraFile;
    // Until the wide order's root has split once, and two records more:
    // the others keep their root on the first page after their header.
    constexpr std::uint64_t kPage = 1024;
    int id = 0;
    {
        auto t = open();
        ASSERT_TRUE(t);
        while (std::filesystem::file_size(wide) < 4 * kPage && id < 100)
            ASSERT_TRUE(t->appendRecord(record(++id)));
        for (int more = 0; more < 2; ++more)
            ASSERT_TRUE(t->appendRecord(record(++id)));
        ASSERT_TRUE(t->close());
    }
    ASSERT_EQ(std::filesystem::file_size(wide), 4 * kPage);
    ASSERT_EQ(std::filesystem::file_size(dir / "ID.NTX"), 2 * kPage);
    ASSERT_EQ(std::filesystem::file_size(dir / "NAME.NTX"), 2 * kPage);
    const std::string before = bytesOf(table());
    ASSERT_LE(before.size() + 3 * 29, 2 * kPage);

    const std::pair<const char*, std::function<Status(Table&)>> appends[] = {
        {"whole",
         [&](Table& t) {
             return appendBy(Way::WholeRecord, t, id + 1);
         }},
        {"filled and committed",
         [&](Table& t) {
             return appendBy(Way::FilledAndCommitted, t, id + 1);
         }},
        {"three one after another, held until the commit",
         [&](Table& t) {
             for (int more = 1; more <= 3; ++more) {
                 if (Status st = t.append(); !st)
                     return st;
                 for (const auto& [pos, value] : record(id + more))
                     if (Status st = t.fieldPut(pos, value); !st)
                         return st;
             }
             return t.commit();
         }},
    };
    for (const auto& entry : appends) {
        SCOPED_TRACE(entry.first);
        const std::function<Status(Table&)>& append = entry.second; // a binding the child can capture
        const pid_t appender = startProcess([&] {
            auto t = open();
            if (!t)
                return 1;
            if (!limitFileSizes(2 * kPage))
                return 2;
            if (append(*t))
                return 3;
            return t->recCount() == std::uint32_t(id) ? 0 : 4;
        });
        EXPECT_EQ(finishWithin(appender, 60), 0);
        EXPECT_EQ(bytesOf(table()), before);
    }
    auto t = open();
    ASSERT_TRUE(t);
    expectCheckClean(*t);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WholeAppendAcrossFiles, ::testing::Values("DBFNTX"));

// What the message of a write refused by the limit on the size of the
// process's files says of the cause.
constexpr const char* kPastTheLimit = "Die Datei würde größer, als erlaubt ist";

// An index file may grow by one page (a full disk), and a key splits its
// page, which takes two pages more: the first is written past the file's
// end, the second cannot be. The index stays as it was, byte for byte: no
// page of it written over, and the page written past its end cut off again.
// The append is taken back with a message naming the cause, and the appends
// before it stand. NTX: a wide order in a file of its own; CDX: the table's
// three tags.
TEST_P(WholeAppend, AKeyWhosePageCannotSplitLeavesItsOrderAsItWas) {
    make();
    std::filesystem::path index = dir / "T.CDX";
    std::uint64_t page = 512;
    if (!cdx()) {
        addOrderFile("WIDE.NTX", "WIDE", "STR(ID,8)+NAME+ORT+ORT");
        index = extraFile;
        page = 1024;
    }
    const auto indexSize = std::filesystem::file_size(index);
    const pid_t appender = startProcess([&] {
        auto t = open();
        if (!t || !limitFileSizes(indexSize + page))
            return 101;
        for (int id = 1; id <= 100; ++id) {
            const std::string indexBefore = bytesOf(index);
            const std::string tableBefore = bytesOf(table());
            const Status appended = t->appendRecord(record(id));
            if (appended)
                continue;
            if (t->recCount() != std::uint32_t(id - 1))
                return 102;
            if (bytesOf(index) != indexBefore)
                return 103;
            if (bytesOf(table()) != tableBefore)
                return 104;
            if (appended.message().find(kPastTheLimit) == std::string::npos)
                return 105;
            return id - 1;
        }
        return 106;
    });
    const int appended = finishWithin(appender, 60);
    ASSERT_GT(appended, 0);
    ASSERT_LT(appended, 100);

    EXPECT_EQ(std::filesystem::file_size(index), indexSize);
    auto t = open();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), std::uint32_t(appended));
    expectCheckClean(*t);
}

// A record that cannot be written whole (the disk fills during the write)
// leaves the table's file as it was: as long, ending in its end mark, and
// the message names the cause. Each way of appending, with the file allowed
// to grow by nothing, a byte, part of a record and all but the end mark,
// and with no room even for the end mark's byte where it lies: taken back,
// the end mark is written over where it lies, never past a file cut short
// of it.
TEST_P(WholeAppend, ARecordThatCannotBeWrittenWholeLeavesTheTableAsItWas) {
    makeWithRecords(5);
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files[entry.path()] = bytesOf(entry.path());
    const std::string before = files.at(table());
    struct Way {
        const char* what;
        bool shared;
        std::function<Status(Table&)> append;
    };
    const Way ways[] = {
        {"appendRecord", true,
         [](Table& t) {
             return t.appendRecord(record(6));
         }},
        {"append", true,
         [](Table& t) {
             return t.append();
         }},
        // Its orders let go, so that the record is the first write to fail.
        {"append in exclusive use", false,
         [](Table& t) {
             Status st = t.clearIndex();
             if (st)
                 st = t.appendRecord(record(6));
             return st ? t.commit() : st;
         }},
    };
    for (const Way& way : ways) {
        for (const std::int64_t room : {-1, 0, 1, 10, 28}) { // a record takes 29 bytes
            SCOPED_TRACE(std::string(way.what) + ", room " + std::to_string(room));
            for (const auto& [file, bytes] : files)
                std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            const pid_t appender = startProcess([&] {
                Status st = Status::success();
                auto t =
                    way.shared ? open() : Table::open(table(), OpenOptions{false, false, GetParam()}, st);
                if (!t || !limitFileSizes(std::uint64_t(std::int64_t(before.size()) + room)))
                    return 1;
                const Status appended = way.append(*t);
                if (appended)
                    return 2;
                return appended.message().find(kPastTheLimit) != std::string::npos ? 0 : 3;
            });
            EXPECT_EQ(finishWithin(appender, 60), 0);
            EXPECT_TRUE(bytesOf(table()) == before) << "the table's file was changed";
            if (way.shared) {
                auto t = open();
                ASSERT_TRUE(t);
                EXPECT_EQ(t->recCount(), 5u);
                expectCheckClean(*t);
            }
        }
    }
}

// Waits until process `pid` holds a write lock on the file, as another
// process sees it; false when it ends or 60 seconds pass first. A lock of
// an open file description (as the CDX driver takes) names no process: it
// counts for `pid`, the only process the caller lets write to the file.
bool waitUntilWriteLockedBy(const std::filesystem::path& file, pid_t pid) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool locked = false;
    siginfo_t ended{};
    while (!locked && std::chrono::steady_clock::now() < deadline &&
           (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0)) {
        struct flock query {};
        query.l_type = F_RDLCK; // meets only write locks
        query.l_whence = SEEK_SET;
        locked = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type == F_WRLCK &&
                 (query.l_pid == pid || query.l_pid == -1);
        if (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
    return locked;
}

// The index files are had before the record is written. Another process
// holds the last of them and so stops a writer's append there, the writer
// holding the others; meanwhile that process walks its order: the table
// holds no record yet whose keys are missing. Given the file back, the
// writer completes the append.
TEST_P(WholeAppend, AnAppendStoppedAtAnIndexFileHasWrittenNoRecordYet) {
    make();
    addOrderFile(cdx() ? "EXTRA.CDX" : "EXTRA.NTX", "EXTRA", "ORT+NAME");
    appendFirst();

    // The writer opens every file before the holder takes the last one.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = startProcess([&] {
        ::close(ready[0]);
        ::close(go[1]);
        LockTable::setWaitLimit(std::chrono::seconds(60));
        auto t = open();
        char c = 'o';
        if (!t || ::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
            return 1;
        return t->appendRecord(record(6)) && t->close() ? 0 : 2;
    });
    ::close(ready[1]);
    ::close(go[0]);
    char c;
    const bool writerOpen = readWithin(ready[0], c);
    IndexHolder holder([&] { return open(); }, [](Table& t) -> IndexFile& { return *t.indexFiles().back(); },
                       [](Table& t) {
                           std::set<std::uint32_t> met;
                           Status st = t.setOrder("EXTRA");
                           for (st = st ? t.goTop() : st; st && !t.eof(); st = t.skip())
                               met.insert(t.recNo());
                           return st && !t.orderDamaged() && t.recCount() == 5 && met.size() == 5;
                       });
    const bool held = holder.held();
    const bool stopped = writerOpen && held && ::write(go[1], "g", 1) == 1 &&
                         waitUntilWriteLockedBy(dir / (cdx() ? "T.CDX" : "ID.NTX"), writer);
    EXPECT_TRUE(writerOpen);
    EXPECT_TRUE(held);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(holder.release(), 0) << "the walk met a record without its keys";
    ::close(go[1]);
    ::close(ready[0]);
    EXPECT_EQ(finishWithin(writer, 60), 0);

    auto t = open();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), 6u);
    expectOrdersWhole(*t);
}

// Records appended one after another keep their keys until the next call
// that is not an append; another process holds the last index file then.
// The keys go into every file or none: the files already had are given
// back at once (the holder has the first one meanwhile), the keys stay
// held, and the next commit puts them in everywhere.
TEST_P(WholeAppend, HeldKeysThatCannotHaveEveryIndexFileGiveBackTheOthers) {
    make();
    addOrderFile(cdx() ? "EXTRA.CDX" : "EXTRA.NTX", "EXTRA", "ORT+NAME");
    appendFirst();
    auto t = open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(fillSixToEight(*t));
    IndexHolder holder([&] { return open(); }, [](Table& t) -> IndexFile& { return *t.indexFiles().back(); },
                       [](Table& t) {
                           LockTable::setWaitLimit(std::chrono::seconds(5));
                           IndexFile& first = *t.indexFiles().front();
                           if (!first.beginUpdate())
                               return false;
                           const bool noHeldKey = first.orders().front()->entries().size() == 5;
                           return first.endUpdate() && noHeldKey;
                       });
    ASSERT_TRUE(holder.held());
    const Status refused = withShortWait([&] { return t->commit(); });
    expectLockedOut(refused);
    EXPECT_EQ(holder.release(), 0) << "the first index file was kept, or took keys";

    ASSERT_TRUE(t->commit());
    EXPECT_EQ(t->recCount(), 8u);
    expectOrdersWhole(*t);
}

// Held keys that cannot go in at all: another process holds an index file
// until the writer has closed the table, or the index files cannot grow
// (a full disk) when the writer commits. The held appends are taken back
// with the new record behind them and the keys they took: the table's file
// is as before them, and the check finds nothing.
TEST_P(WholeAppend, HeldAppendsWhoseKeysCannotGoInAreTakenBack) {
    makeWithRecords(5);
    const std::string before = bytesOf(table());
    {
        SCOPED_TRACE("an index file held until the close");
        auto t = open();
        ASSERT_TRUE(t && fillSixToEight(*t));
        IndexHolder holder([&] { return open(); },
                           [](Table& t) -> IndexFile& { return *t.indexFiles().back(); });
        ASSERT_TRUE(holder.held());
        EXPECT_FALSE(withShortWait([&] { return t->close(); }));
        EXPECT_EQ(holder.release(), 0);
        EXPECT_EQ(bytesOf(table()), before);
    }
    {
        SCOPED_TRACE("a full disk at the commit");
        const pid_t appender = startProcess([&] {
            auto t = open();
            if (!t || !limitFileSizes(before.size() + 3 * 29) || !fillSixToEight(*t))
                return 1;
            if (t->commit())
                return 2;
            return t->recCount() == 5 ? 0 : 3;
        });
        EXPECT_EQ(finishWithin(appender, 60), 0);
        EXPECT_EQ(bytesOf(table()), before);
    }
    auto t = open();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), 5u);
    expectCheckClean(*t);
}

// The header's count goes to the file with each shared append, whichever
// way the record is appended: another program reading the file sees it at
// once, while the writer keeps the table open.
TEST_P(WholeAppend, EachSharedAppendCountsInTheHeaderOnTheFileAtOnce) {
    make();
    auto t = open();
    ASSERT_TRUE(t);
    const auto countOnFile = [&] {
        std::ifstream in(table(), std::ios::binary);
        unsigned char bytes[8] = {};
        in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        return std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 | std::uint32_t(bytes[6]) << 16 |
               std::uint32_t(bytes[7]) << 24;
    };
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        if (id % 2) {
            ASSERT_TRUE(t->appendRecord(record(id)));
        } else {
            ASSERT_TRUE(t->append());
            for (const auto& [pos, value] : record(id))
                ASSERT_TRUE(t->fieldPut(pos, value));
        }
        EXPECT_EQ(countOnFile(), std::uint32_t(id));
    }
    ASSERT_TRUE(t->commit());
    expectOrdersWhole(*t);
}

// Another program cuts the table's file short or puts another file in its
// place while a writer has it open shared. Whichever way the writer appends
// (a whole record; a blank one filled and committed, cut before the append
// or between it and the commit), every write is refused, naming the table,
// and the file stays as the other program left it, however long the writer
// goes on.
TEST_P(WholeAppend, ATableCutOrReplacedUnderASharedWriterIsNotWrittenOn) {
    struct Cut {
        const char* what;
        std::function<void(const std::filesystem::path&)> cut;
    };
    const std::vector<Cut> cuts{
        {"emptied",
         [](const std::filesystem::path& p) {
             std::filesystem::resize_file(p, 0);
         }},
        {"cut within its first bytes",
         [](const std::filesystem::path& p) {
             std::filesystem::resize_file(p, 10);
         }},
        {"cut after its header",
         [](const std::filesystem::path& p) {
             const std::string head = bytesOf(p);
             std::filesystem::resize_file(p, std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8);
         }},
        {"replaced",
         [](const std::filesystem::path& p) {
             std::filesystem::path other = p;
             other += ".NEU";
             std::filesystem::copy_file(p, other);
             std::filesystem::rename(other, p);
         }},
    };
    enum class Moment { BeforeWholeRecord, BeforeAppend, BetweenAppendAndCommit };
    for (const Cut& cut : cuts) {
        for (Moment moment :
             {Moment::BeforeWholeRecord, Moment::BeforeAppend, Moment::BetweenAppendAndCommit}) {
            SCOPED_TRACE(std::string(cut.what) + ", moment " + std::to_string(int(moment)));
            for (const auto& file : std::filesystem::directory_iterator(dir.path()))
                std::filesystem::remove(file.path());
            make();
            auto t = open();
            ASSERT_TRUE(t);
            ASSERT_TRUE(t->appendRecord(record(1)));
            ASSERT_TRUE(t->append());
            ASSERT_TRUE(t->fieldPut(1, Value(2)));
            ASSERT_TRUE(t->commit());

            // Cuts (when asked) at the moment of this round, and appends.
            const auto appendOnce = [&](int id, bool cutting) {
                const bool cutBetween = moment == Moment::BetweenAppendAndCommit;
                if (cutting && !cutBetween)
                    cut.cut(table());
                if (moment == Moment::BeforeWholeRecord)
                    return t->appendRecord(record(id));
                if (Status st = t->append(); !st)
                    return st;
                if (cutting && cutBetween)
                    cut.cut(table());
                for (const auto& [pos, value] : record(id))
                    if (Status st = t->fieldPut(pos, value); !st)
                        return st;
                return t->commit();
            };
            const Status refused = appendOnce(3, true);
            const std::string afterCut = bytesOf(table());
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.message().find(table().string()), std::string::npos) << refused.message();
            for (int id = 4; id < 8; ++id)
                EXPECT_FALSE(appendOnce(id, false));
            (void)t->close();
            EXPECT_EQ(bytesOf(table()), afterCut);
        }
    }
}

// Appenders and walkers at once, the index lock's wait short: whatever
// each append answered, the table and its orders agree, and every record
// that stands was reported as appended.
TEST_P(WholeAppend, ConcurrentAppendersAndWalkersLeaveOnlyReportedRecordsEachUnderEveryKey) {
    make();
    constexpr int kAppenders = 3;
    constexpr int kPerAppender = 150;
    const auto appended = [&](int who) {
        return dir / ("OK" + std::to_string(who));
    };
    std::vector<pid_t> appenders, walkers;
    for (int who = 0; who < kAppenders; ++who)
        appenders.push_back(startProcess([&, who] {
            auto t = open();
            LockTable::setWaitLimit(std::chrono::milliseconds(30));
            std::ofstream ok(appended(who));
            for (int i = 0; t && i < kPerAppender; ++i) {
                const int id = who * 1000 + i + 1;
                if (t->appendRecord(record(id)))
                    ok << id << '\n' << std::flush;
            }
            return t && t->close() ? 0 : 1;
        }));
    const std::filesystem::path stop = dir / "STOP";
    for (int w = 0; w < 2; ++w)
        walkers.push_back(startProcess([&, w] {
            auto t = open();
            if (!t || !t->setOrder(1 + w))
                return 1;
            while (!std::filesystem::exists(stop)) {
                for (Status st = t->goTop(); st && !t->eof(); st = t->skip()) {
                }
            }
            return t->close() ? 0 : 2;
        }));
    for (pid_t pid : appenders)
        EXPECT_EQ(finishWithin(pid, 120), 0);
    std::ofstream(stop).put('x');
    for (pid_t pid : walkers)
        EXPECT_EQ(finishWithin(pid, 60), 0);

    std::multiset<int> reported;
    for (int who = 0; who < kAppenders; ++who) {
        std::ifstream in(appended(who));
        for (int id; in >> id;)
            reported.insert(id);
    }
    auto t = open();
    ASSERT_TRUE(t);
    std::multiset<int> standing;
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        ASSERT_TRUE(t->goTo(r));
        standing.insert(int(t->fieldGet(1).number()));
    }
    EXPECT_EQ(standing, reported);
    expectOrdersWhole(*t);
}

// Walkers reading a page of records a call, as a browse does, beside
// appenders: a record appended after a walk began is no damage, and no walk
// meets a record twice. A few rounds, as the walks meet the appends where
// they happen to.
TEST_P(WholeAppend, WalkersReadingPagesBesideAppendersFindNoDamageAndNoRecordTwice) {
    make();
    constexpr int kRounds = 5;
    constexpr int kAppenders = 2;
    constexpr int kPerAppender = 1000;
    const auto told = [&](int walker) {
        return dir / ("WALKER" + std::to_string(walker));
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path stop = dir / ("STOP" + std::to_string(round));
        std::vector<pid_t> walkers, appenders;
        for (int w = 0; w < 2; ++w)
            walkers.push_back(startProcess([&, w] {
                auto t = open();
                if (!t || !t->setOrder(1 + w))
                    return 1;
                std::ofstream report(told(w));
                // Walks while the appenders append, and once more when they are done.
                for (bool last = false; !last;) {
                    last = std::filesystem::exists(stop);
                    std::set<std::uint32_t> seen;
                    Status st = t->goTop();
                    while (st && !t->eof()) {
                        st = t->readOn(16, [&](const Table& r) {
                            if (!seen.insert(r.recNo()).second)
                                report << "Satz " << r.recNo() << " zweimal\n" << std::flush;
                            return true;
                        });
                        if (st && !t->eof())
                            st = t->skip();
                    }
                    if (!st)
                        report << st.message() << '\n' << std::flush;
                }
                return t->close() ? 0 : 2;
            }));
        for (int who = 0; who < kAppenders; ++who)
            appenders.push_back(startProcess([&, who] {
                auto t = open();
                for (int i = 0; t && i < kPerAppender; ++i)
                    if (!t->appendRecord(record((round * kAppenders + who) * kPerAppender + i + 1)))
                        return 1;
                return t && t->close() ? 0 : 2;
            }));
        for (pid_t pid : appenders)
            EXPECT_EQ(finishWithin(pid, 100), 0);
        std::ofstream(stop).put('x');
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(finishWithin(walkers[std::size_t(w)], 100), 0);
            std::ifstream in(told(w));
            const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(report, "") << "walker " << w;
        }
    }
    auto t = open();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), std::uint32_t(kRounds * kAppenders * kPerAppender));
    expectOrdersWhole(*t);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WholeAppend, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
