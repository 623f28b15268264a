// A shared append is whole or absent: a record whose keys cannot go into
// every order is not left in the table, and a record reported as appended
// stands under its key in every order. NTX with two index files, and a
// structural CDX with three tags.
#include "index_holder.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "xbase/index_order.h"
#include "xbase/lock_table.h"
#include "xbase/table.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

pid_t startProcess(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return pid;
}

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

    std::unique_ptr<Table> open() {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{true, false, GetParam()}, st);
        if (t && !cdx() && (!t->setIndex(dir / "ID.NTX") || !t->setIndex(dir / "NAME.NTX")))
            return nullptr;
        return t;
    }

    static std::vector<std::pair<int, Value>> record(int id) {
        const std::string name = "N" + std::to_string((id * 7919) % 10007);
        return {{1, Value(id)}, {2, Value(name)}, {3, Value("O" + std::to_string(id % 97))}};
    }

    // Every order holds each record of the table once, and nothing else.
    void expectOrdersWhole(Table& t) {
        const std::uint32_t count = t.recCount();
        for (int order = 1; order <= (cdx() ? 3 : 2); ++order) {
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

    TempFolder dir;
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
    const auto waitLimit = LockTable::waitLimit();
    LockTable::setWaitLimit(std::chrono::milliseconds(100));
    const Status refused = t->appendRecord(record(2));
    LockTable::setWaitLimit(waitLimit);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("gesperrt"), std::string::npos) << refused.message();
    EXPECT_EQ(t->recCount(), 1u);
    EXPECT_EQ(holder.release(), 0);

    ASSERT_TRUE(t->appendRecord(record(2)));
    EXPECT_EQ(t->recCount(), 2u);
    expectOrdersWhole(*t);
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
            EXPECT_EQ(tessarin::testing::exitStatusOf(pid, std::chrono::seconds(100)), 0);
        std::ofstream(stop).put('x');
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(tessarin::testing::exitStatusOf(walkers[std::size_t(w)], std::chrono::seconds(100)), 0);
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
