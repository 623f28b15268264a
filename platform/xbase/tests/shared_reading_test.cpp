// What a reader in shared use sees of another process's changes: at once in
// normal mode, and at the latest when fast mode ends or a lock is taken.
#include "index_holder.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/thread_waits.h"
#include "xbase/index_order.h"
#include "xbase/lock_table.h"
#include "xbase/table.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

// A second process that runs `work` once told to, and reports when it is done.
class Writer {
public:
    explicit Writer(std::function<int()> work) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char c;
            if (::read(go_[0], &c, 1) != 1)
                ::_exit(98);
            const int result = work();
            if (::write(done_[1], "d", 1) != 1)
                ::_exit(99);
            ::_exit(result);
        }
    }
    void start() { ASSERT_EQ(::write(go_[1], "g", 1), 1); }
    // Waits, a minute at most, for the end of the work; its result, -1 when
    // it did not end in time (it is killed then).
    int finish() {
        pollfd done{done_[0], POLLIN, 0};
        char c;
        const bool ended = ::poll(&done, 1, 60000) == 1 && ::read(done_[0], &c, 1) == 1;
        if (!ended)
            ::kill(pid_, SIGKILL);
        const int status = tessarin::testing::exitStatusOf(pid_);
        for (int fd : {go_[0], go_[1], done_[0], done_[1]})
            ::close(fd);
        return ended ? status : -1;
    }

private:
    pid_t pid_ = -1;
    int go_[2] = {-1, -1};
    int done_[2] = {-1, -1};
};

class SharedReading : public ::testing::TestWithParam<std::string> {
protected:
    bool cdx() const { return GetParam() == "DBFCDX"; }
    std::filesystem::path table() const { return dir / "NAMES.DBF"; }

    std::unique_ptr<Table> open(bool shared = true) {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{shared, false, GetParam()}, st);
        EXPECT_TRUE(t) << st.message();
        if (t && !cdx()) {
            EXPECT_TRUE(t->setIndex(dir / "NAME.NTX"));
        }
        if (t) {
            EXPECT_TRUE(t->setOrder("NAME"));
        }
        return t;
    }

    // NAME C12, NR N6, ordered by NAME; the names do not run in record order.
    void make(const std::vector<std::string>& names) {
        ASSERT_TRUE(Table::create(table(), {{"NAME", 'C', 12, 0}, {"NR", 'N', 6, 0}}, GetParam()));
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(t->append());
            ASSERT_TRUE(t->fieldPut(1, Value(names[i])));
            ASSERT_TRUE(t->fieldPut(2, Value(static_cast<int>(i + 1))));
        }
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "NAME"));
        ASSERT_TRUE(t->close());
    }

    static std::string name(const Table& t) {
        std::string n = t.fieldGet(1).text();
        return n.substr(0, n.find_last_not_of(' ') + 1);
    }

    TempFolder dir;
};

TEST_P(SharedReading, AnotherProcessesAppendAndKeyChangeShowOnTheNextMove) {
    make({"A10", "A20", "A30", "A40", "A50", "A60"});
    Writer writer([&] {
        auto t = open();
        if (!t || !t->append() || !t->fieldPut(1, Value("A35")) || !t->fieldPut(2, Value(7)))
            return 1;
        if (!t->goTo(2) || !t->lockRecord() || !t->fieldPut(1, Value("A55")) || !t->unlock())
            return 2;
        return t->commit() && t->close() ? 0 : 3;
    });
    auto reader = open();
    ASSERT_TRUE(reader->goTop());
    ASSERT_TRUE(reader->skip(2));
    ASSERT_EQ(name(*reader), "A30"); // the order's cursor stands here now
    writer.start();
    ASSERT_EQ(writer.finish(), 0);

    // One call each: the next key is the appended one, and the changed
    // record stands under its new key.
    std::vector<std::pair<std::string, std::uint32_t>> seen;
    for (int i = 0; i < 5 && reader->skip(); ++i)
        seen.emplace_back(name(*reader), reader->recNo());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint32_t>>{
                        {"A35", 7}, {"A40", 4}, {"A50", 5}, {"A55", 2}, {"A60", 6}}));
    EXPECT_TRUE(reader->seek(Value("A55")));
    EXPECT_EQ(reader->recNo(), 2u);
    EXPECT_FALSE(reader->seek(Value("A20")));
    ASSERT_TRUE(reader->goBottom());
    EXPECT_EQ(name(*reader), "A60");
}

// Each move reads the record and the index as they are, also when the index
// itself did not change: a field changed, a record deleted and one recalled.
TEST_P(SharedReading, AnotherProcessesFieldChangeAndDeletionShowOnTheNextSkipAndSeek) {
    make({"A10", "A20", "A30", "A40", "A50"});
    Writer writer([&] {
        auto t = open();
        if (!t || !t->goTo(4) || !t->lockRecord() || !t->fieldPut(2, Value(444)) || !t->unlock())
            return 1;
        if (!t->goTo(3) || !t->lockRecord() || !t->deleteRecord() || !t->unlock())
            return 2;
        return t->close() ? 0 : 3;
    });
    auto reader = open();
    ASSERT_TRUE(reader->goTop());
    ASSERT_TRUE(reader->skip());
    ASSERT_EQ(name(*reader), "A20");
    ASSERT_FALSE(reader->deleted());
    writer.start();
    ASSERT_EQ(writer.finish(), 0);

    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(name(*reader), "A30");
    EXPECT_TRUE(reader->deleted());
    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(reader->fieldGet(2).number(), 444);
    EXPECT_TRUE(reader->seek(Value("A30")));
    EXPECT_TRUE(reader->deleted());
    EXPECT_TRUE(reader->seek(Value("A40")));
    EXPECT_EQ(reader->fieldGet(2).number(), 444);
}

TEST_P(SharedReading, TheCurrentRecordsNewKeyDecidesWhereTheNextMoveGoes) {
    make({"A10", "A20", "A30", "A40", "A50"});
    Writer writer([&] {
        auto t = open();
        if (!t || !t->goTo(2) || !t->lockRecord() || !t->fieldPut(1, Value("A45")))
            return 1;
        return t->unlock() && t->close() ? 0 : 2;
    });
    auto reader = open();
    ASSERT_TRUE(reader->goTop());
    ASSERT_TRUE(reader->skip());
    ASSERT_EQ(name(*reader), "A20");
    writer.start();
    ASSERT_EQ(writer.finish(), 0);

    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(name(*reader), "A50");
    EXPECT_EQ(reader->recNo(), 5u);
    ASSERT_TRUE(reader->skip(-1));
    EXPECT_EQ(name(*reader), "A45");
}

// Names that do not sort in record order, all before the appended "Z" ones.
std::vector<std::string> scrambled(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "K%06d", (i * 7919) % 100003);
        names.push_back(text);
    }
    return names;
}

// A browse page or a bulk read in one call: each call sees what another
// process wrote before it, and stops where asked.
TEST_P(SharedReading, ReadingOnHandsOverRecordsInOrderAsCurrentAsSkips) {
    make(scrambled(500));
    Writer writer([&] {
        auto t = open();
        if (!t || !t->goTo(7) || !t->lockRecord() || !t->fieldPut(2, Value(7777)) || !t->unlock())
            return 1;
        if (!t->append() || !t->fieldPut(1, Value("K000000")) || !t->fieldPut(2, Value(501)))
            return 2;
        return t->close() ? 0 : 3;
    });
    auto reader = open();
    auto page = [&](std::uint32_t count) {
        std::vector<std::tuple<std::uint32_t, std::string, double>> rows;
        EXPECT_TRUE(reader->readOn(count, [&](const Table& t) {
            rows.emplace_back(t.recNo(), name(t), t.fieldGet(2).number());
            return true;
        }));
        return rows;
    };
    // The same records as skips give, a page at a time.
    std::vector<std::tuple<std::uint32_t, std::string, double>> skipped;
    for (Status st = reader->goTop(); st && !reader->eof(); st = reader->skip())
        skipped.emplace_back(reader->recNo(), name(*reader), reader->fieldGet(2).number());
    ASSERT_EQ(skipped.size(), 500u);
    std::vector<std::tuple<std::uint32_t, std::string, double>> paged;
    ASSERT_TRUE(reader->goTop());
    while (!reader->eof()) {
        const auto rows = page(64);
        paged.insert(paged.end(), rows.begin(), rows.end());
        ASSERT_TRUE(reader->skip());
    }
    EXPECT_EQ(paged, skipped);

    // It stands on the last record handed over, and stops when asked.
    ASSERT_TRUE(reader->goTop());
    EXPECT_EQ(page(3).size(), 3u);
    EXPECT_EQ(reader->recNo(), std::get<0>(skipped[2]));
    int handed = 0;
    ASSERT_TRUE(reader->readOn(100, [&](const Table&) { return ++handed < 5; }));
    EXPECT_EQ(handed, 5);
    EXPECT_EQ(reader->recNo(), std::get<0>(skipped[6]));

    // Another process's change and append show in the next call.
    writer.start();
    ASSERT_EQ(writer.finish(), 0);
    ASSERT_TRUE(reader->goTop());
    const auto first = page(500);
    ASSERT_EQ(first.size(), 500u);
    EXPECT_EQ(first.front(), std::make_tuple(501u, std::string("K000000"), 501.0));
    EXPECT_NE(std::find(first.begin(), first.end(), std::make_tuple(7u, scrambled(7).back(), 7777.0)),
              first.end());
    // Past the end nothing more is handed over.
    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(page(10).size(), 1u);
    EXPECT_TRUE(reader->eof());
}

TEST_P(SharedReading, FastModeReadsWhatNormalModeReadsWhileAnotherProcessAppends) {
    constexpr int kRecords = 3000;
    constexpr int kAppends = 3000;
    make(scrambled(kRecords));
    Writer writer([&] {
        auto t = open();
        for (int i = 1; t && i <= kAppends; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Z%06d", i);
            if (!t->append() || !t->fieldPut(1, Value(std::string(text))) ||
                !t->fieldPut(2, Value(kRecords + i)))
                return 1;
        }
        return t && t->close() ? 0 : 2;
    });
    auto reader = open();
    // Every record before the appended ones, in index order and backwards.
    auto read = [&](bool fast) {
        reader->setFastRead(fast);
        std::vector<std::tuple<std::uint32_t, std::string, double>> rows;
        for (Status st = reader->goTop(); st && !reader->eof() && name(*reader) < "Z"; st = reader->skip())
            rows.emplace_back(reader->recNo(), name(*reader), reader->fieldGet(2).number());
        reader->seek(Value("Z"), true); // on the first appended record, or past the end
        for (Status st = reader->skip(-1); st && !reader->bof(); st = reader->skip(-1))
            rows.emplace_back(reader->recNo(), name(*reader), reader->fieldGet(2).number());
        reader->setFastRead(false);
        return rows;
    };
    const auto before = read(false);
    ASSERT_EQ(before.size(), 2u * kRecords);
    writer.start();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(read(true), before) << "fast, round " << round;
        EXPECT_EQ(read(false), before) << "normal, round " << round;
    }
    ASSERT_EQ(writer.finish(), 0);

    // Once the writer is done, fast mode sees every appended record.
    reader->setFastRead(true);
    EXPECT_EQ(reader->recCount(), std::uint32_t(kRecords + kAppends));
    ASSERT_TRUE(reader->goBottom());
    EXPECT_EQ(name(*reader), "Z003000");
    EXPECT_EQ(reader->fieldGet(2).number(), kRecords + kAppends);
}

TEST_P(SharedReading, InFastModeAChangeShowsWhenTheModeEndsOrALockIsTaken) {
    make(scrambled(200));
    Writer writer([&] {
        auto t = open();
        for (std::uint32_t r : {5u, 7u})
            if (!t || !t->goTo(r) || !t->lockRecord() || !t->fieldPut(2, Value(500 + int(r))) || !t->unlock())
                return 1;
        return t->close() ? 0 : 2;
    });
    auto reader = open();
    reader->setFastRead(true);
    ASSERT_TRUE(reader->goTo(5));
    ASSERT_TRUE(reader->goTo(7));
    writer.start();
    ASSERT_EQ(writer.finish(), 0);

    ASSERT_TRUE(reader->goTo(5));
    ASSERT_TRUE(reader->lockRecord());
    EXPECT_EQ(reader->fieldGet(2).number(), 505);
    ASSERT_TRUE(reader->unlock());
    ASSERT_TRUE(reader->goTo(7));
    reader->setFastRead(false);
    ASSERT_TRUE(reader->goTo(7));
    EXPECT_EQ(reader->fieldGet(2).number(), 507);
}

// Names in index order from the current record to the end of the file.
std::vector<std::string> namesToTheEnd(Table& t) {
    std::vector<std::string> names;
    for (Status st = Status::success(); st && !t.eof(); st = t.skip()) {
        std::string n = t.fieldGet(1).text();
        names.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
    }
    return names;
}

TEST_P(SharedReading, AFastWalkMeetingAnotherProcesssChangesGoesOnInTheChangedOrderWithoutGapsOrDoubles) {
    // Enough keys for many pages, so that the reader has cached only some of
    // them when another process changes the order.
    constexpr int kRecords = 20000;
    constexpr int kAppends = 600;
    std::vector<std::string> names = scrambled(kRecords);
    make(names);
    std::vector<std::string> appended;
    for (int i = 1; i <= kAppends; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "K%06d5", (i * 3 * 7919) % 100003); // between the others
        appended.push_back(text);
    }
    Writer writer([&] {
        auto t = open();
        for (std::size_t i = 0; t && i < appended.size(); ++i)
            if (!t->append() || !t->fieldPut(1, Value(appended[i])))
                return 1;
        return t && t->close() ? 0 : 2;
    });
    auto reader = open();
    reader->setFastRead(true);
    ASSERT_TRUE(reader->goTop());
    ASSERT_TRUE(reader->skip(3));
    writer.start();
    ASSERT_EQ(writer.finish(), 0);

    // The walk goes on from where it stood, in the order as the reader had
    // it until it has to read a page from the disk, and from there on in the
    // order as the writer left it: every record it had, in order, nothing
    // twice, and the writer's keys from some point on all, before it none.
    std::vector<std::string> asItWas = names;
    std::sort(asItWas.begin(), asItWas.end());
    asItWas.erase(asItWas.begin(), asItWas.begin() + 3); // the reader stands on the fourth
    const std::vector<std::string> walked = namesToTheEnd(*reader);
    EXPECT_TRUE(std::adjacent_find(walked.begin(), walked.end(), std::greater_equal<>()) == walked.end());
    EXPECT_TRUE(std::includes(walked.begin(), walked.end(), asItWas.begin(), asItWas.end()));
    std::sort(appended.begin(), appended.end());
    std::vector<std::string> news;
    std::set_difference(walked.begin(), walked.end(), asItWas.begin(), asItWas.end(),
                        std::back_inserter(news));
    ASSERT_EQ(walked.size(), asItWas.size() + news.size());
    if (!news.empty()) {
        auto from = std::find(appended.begin(), appended.end(), news.front());
        EXPECT_TRUE(std::equal(from, appended.end(), news.begin(), news.end()));
    }
    EXPECT_FALSE(reader->orderDamaged());
}

TEST_P(SharedReading, InFastModeTheIndexShowsAnotherProcesssChangesWhenALockIsTakenOrTheModeEnds) {
    make({"A10", "A20", "A30", "A40", "A50", "A60"});
    auto change = [&](const char* appendedName, std::uint32_t record, const char* newName) {
        return [=, this] {
            auto t = open();
            if (!t || !t->append() || !t->fieldPut(1, Value(appendedName)))
                return 1;
            if (!t->goTo(record) || !t->lockRecord() || !t->fieldPut(1, Value(newName)) || !t->unlock())
                return 2;
            return t->close() ? 0 : 3;
        };
    };
    Writer first(change("A35", 2, "A55"));
    Writer second(change("A05", 3, "A65"));
    auto reader = open();
    reader->setFastRead(true);
    ASSERT_TRUE(reader->goTop());
    EXPECT_EQ(namesToTheEnd(*reader).size(), 6u); // every page of the order is cached now

    first.start();
    ASSERT_EQ(first.finish(), 0);
    ASSERT_TRUE(reader->goTo(1));
    ASSERT_TRUE(reader->lockRecord());
    ASSERT_TRUE(reader->goTop());
    EXPECT_EQ(namesToTheEnd(*reader),
              (std::vector<std::string>{"A10", "A30", "A35", "A40", "A50", "A55", "A60"}));
    ASSERT_TRUE(reader->unlock());

    second.start();
    ASSERT_EQ(second.finish(), 0);
    reader->setFastRead(false);
    ASSERT_TRUE(reader->goTop());
    EXPECT_EQ(namesToTheEnd(*reader),
              (std::vector<std::string>{"A05", "A10", "A35", "A40", "A50", "A55", "A60", "A65"}));
    EXPECT_TRUE(reader->seek(Value("A65")));
    EXPECT_EQ(reader->recNo(), 3u);
}

// Another process changes a record's key in two steps, the record first and
// its keys after, holding the record's lock from before the one until after
// the other. A walk that meets the record in between waits for the change to
// end instead of calling the order damaged, and goes on in the changed order.
TEST_P(SharedReading, AWalkMeetingAKeyChangeHalfWayWaitsForItsEnd) {
    struct Case {
        std::uint32_t record;
        const char* oldName;
        const char* newName;
        std::vector<std::string> walked;
    };
    const std::vector<Case> cases = {
        {2, "A20", "A55", {"A10", "A30", "A40", "A50", "A55", "A60"}}, // met again further on
        {4, "A40", "A05", {"A10", "A20", "A30", "A50", "A60"}},        // gone behind the walk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        make({"A10", "A20", "A30", "A40", "A50", "A60"});
        int halfWay[2], walking[2];
        ASSERT_EQ(::pipe(halfWay), 0);
        ASSERT_EQ(::pipe(walking), 0);
        Writer writer([&] {
            auto t = open();
            if (!t || !t->goTo(c.record) || !t->lockRecord())
                return 1;
            // Open until the end: closing it would give up the process's locks.
            std::fstream dbf(table(), std::ios::in | std::ios::out | std::ios::binary);
            unsigned char head[12];
            dbf.read(reinterpret_cast<char*>(head), sizeof head);
            const unsigned headerLength = head[8] | head[9] << 8;
            const unsigned recordLength = head[10] | head[11] << 8;
            std::string field(c.newName);
            field.resize(12, ' ');
            dbf.seekp(headerLength + (c.record - 1) * recordLength + 1);
            dbf.write(field.data(), std::streamsize(field.size()));
            if (!dbf.flush())
                return 2;
            if (::write(halfWay[1], "h", 1) != 1)
                return 3;
            // The walk meets the record half-changed and waits for the change.
            char w;
            if (::read(walking[0], &w, 1) != 1 || !tessarin::testing::ThreadWaitWatch(::getppid()).sawAWait())
                return 6;
            IndexFile& file = *t->indexFiles().front();
            IndexOrder& order = *file.orders().front();
            if (!file.beginUpdate() || !order.removeKey(order.encodeKey(std::string(c.oldName)), c.record) ||
                !order.insertKey(order.encodeKey(std::string(c.newName)), c.record) || !file.endUpdate())
                return 4;
            return t->unlock() && t->close() ? 0 : 5;
        });
        writer.start();
        char h;
        ASSERT_EQ(::read(halfWay[0], &h, 1), 1);
        ASSERT_EQ(::write(walking[1], "w", 1), 1);
        for (int fd : {halfWay[0], halfWay[1], walking[0], walking[1]})
            ::close(fd);

        auto reader = open();
        std::vector<std::string> walked;
        Status st = reader->goTop();
        for (; st && !reader->eof(); st = reader->skip())
            walked.push_back(name(*reader));
        EXPECT_TRUE(st) << st.message();
        EXPECT_EQ(walked, c.walked);
        EXPECT_FALSE(reader->orderDamaged());
        ASSERT_EQ(writer.finish(), 0);
        ASSERT_TRUE(reader->close());
    }
}

// The reader looks at the index's change counter in every call, also after
// it has looked many times: key changes made one after another between its
// calls each show at the next seek and skip, and a key appended after them.
TEST_P(SharedReading, ChangesMadeOneAfterAnotherBetweenCallsEachShowAtTheNextCall) {
    make({"A10", "A20", "A30", "A40"});
    auto reader = open();
    ASSERT_TRUE(reader->goTop());
    std::string previous = "A20";
    for (int round = 1; round <= 6; ++round) {
        const std::string key = "B" + std::to_string(round);
        SCOPED_TRACE(key);
        Writer writer([&] {
            auto t = open();
            if (!t || !t->goTo(2) || !t->lockRecord() || !t->fieldPut(1, Value(key)) || !t->unlock())
                return 1;
            if (round == 6 && (!t->append() || !t->fieldPut(1, Value(std::string("A35"))) || !t->commit()))
                return 2;
            return t->close() ? 0 : 3;
        });
        writer.start();
        ASSERT_EQ(writer.finish(), 0);
        EXPECT_FALSE(reader->seek(Value(previous)));
        EXPECT_TRUE(reader->seek(Value(key)));
        EXPECT_EQ(reader->recNo(), 2u);
        ASSERT_TRUE(reader->skip(-1));
        EXPECT_EQ(name(*reader), "A40");
        ASSERT_TRUE(reader->goTop());
        ASSERT_TRUE(reader->skip(2));
        EXPECT_EQ(name(*reader), round == 6 ? "A35" : "A40");
        previous = key;
    }
    EXPECT_EQ(reader->recCount(), 5u);
}

// A reader that holds every page of the order moves without the index's
// lock while the change counter stands: it skips and seeks while another
// process holds the lock; and a change made between two of its skips shows
// at the next one.
TEST_P(SharedReading, AReaderHoldingEveryPageMovesWithoutTheLockAndSeesAChangeMadeBetweenTwoSkips) {
    const std::vector<std::string> names = scrambled(2000); // many pages
    make(names);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    auto reader = open();
    ASSERT_TRUE(reader->goTop());
    ASSERT_EQ(namesToTheEnd(*reader), sorted); // every page is held now
    ASSERT_TRUE(reader->goTop());
    ASSERT_TRUE(reader->skip(10));

    IndexHolder holder([&] { return open(); },
                       [](Table& t) -> IndexFile& { return *t.indexFiles().front(); });
    ASSERT_TRUE(holder.held());
    const auto waitLimit = LockTable::waitLimit();
    LockTable::setWaitLimit(std::chrono::milliseconds(50)); // a read that needed the lock would fail
    Status st = reader->skip(5);
    EXPECT_TRUE(st) << st.message();
    EXPECT_EQ(name(*reader), sorted[15]);
    EXPECT_TRUE(reader->seek(Value(sorted[1500])));
    EXPECT_EQ(name(*reader), sorted[1500]);
    st = reader->skip(-1);
    EXPECT_TRUE(st) << st.message();
    EXPECT_EQ(name(*reader), sorted[1499]);
    LockTable::setWaitLimit(waitLimit);
    ASSERT_EQ(holder.release(), 0);

    // Between two skips: the next record's key moves to the end, and a key
    // that sorts right after the current record is appended.
    const std::string next = sorted[1500];
    Writer changer([&] {
        auto t = open();
        if (!t || !t->seek(Value(next)) || !t->lockRecord() || !t->fieldPut(1, Value("Z0")) || !t->unlock())
            return 1;
        if (!t->append() || !t->fieldPut(1, Value(sorted[1499] + "A")) || !t->commit())
            return 2;
        return t->close() ? 0 : 3;
    });
    changer.start();
    ASSERT_EQ(changer.finish(), 0);
    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(name(*reader), sorted[1499] + "A");
    EXPECT_EQ(reader->recNo(), 2001u);
    std::vector<std::string> rest(sorted.begin() + 1501, sorted.end());
    rest.push_back("Z0");
    ASSERT_TRUE(reader->skip());
    EXPECT_EQ(namesToTheEnd(*reader), rest);
    EXPECT_FALSE(reader->orderDamaged());
}

INSTANTIATE_TEST_SUITE_P(Drivers, SharedReading, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
