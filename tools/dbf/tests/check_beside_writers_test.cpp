// tessarin-dbf check run again and again while another process writes the
// table: a shared appender, a shared writer that changes the key of the
// records there are, and a process that opens the table exclusively,
// appends and closes it over and over. Not one check reports damage: the
// table is sound throughout, as the check after the writer stopped shows.
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "xbase/lock_table.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace tessarin::tools {
namespace {

using namespace tessarin::xbase;

enum class Writer { SharedAppender, SharedKeyChanger, ExclusiveAppender };

constexpr int kRecords = 300;
// A writer that is not told to stop ends after this many writes all the same.
constexpr int kMostWrites = 20000;

std::string nameOf(int number) {
    return "name" + std::to_string(number);
}

// NAMES.DBF (NAME C12, NR N8) with an order on UPPER(NAME): the structural
// CDX, or NAMES.NTX, which check attaches as the table's own.
std::filesystem::path makeNames(const std::filesystem::path& folder, const std::string& driver) {
    const auto dbf = folder / "NAMES.DBF";
    EXPECT_TRUE(Table::create(dbf, {{"NAME", 'C', 12, 0}, {"NR", 'N', 8, 0}}, driver));
    Status st = Status::success();
    auto t = Table::open(dbf, OpenOptions{false, false, driver}, st);
    EXPECT_TRUE(t) << st.message();
    for (int i = 0; t && i < kRecords; ++i)
        EXPECT_TRUE(t->appendRecord({{1, Value(nameOf(i * 7 % kRecords))}, {2, Value(i)}}));
    EXPECT_TRUE(t && t->createOrder("NAME", driver == "DBFCDX" ? "" : "NAMES", "UPPER(NAME)"));
    return dbf;
}

// The writer in its own process, writing until it is told to stop.
class WriterProcess {
public:
    WriterProcess(const std::filesystem::path& dbf, const std::string& driver, Writer writer)
        : dbf_(dbf), driver_(driver), writer_(writer) {
        int stop[2], writing[2];
        if (::pipe(stop) != 0 || ::pipe(writing) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(stop[1]);
            ::close(writing[0]);
            std::_Exit(write(stop[0], writing[1]));
        }
        ::close(stop[0]);
        ::close(writing[1]);
        stop_ = stop[1];
        writing_ = writing[0];
    }
    ~WriterProcess() { (void)stop(); }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // Waits until the first write is done: false when the writer ended first.
    bool waitUntilWriting() const {
        char c = 0;
        return pid_ > 0 && ::read(writing_, &c, 1) == 1;
    }

    // Tells the writer to stop and answers its exit status: 0 when every
    // write it made went through.
    int stop() {
        if (pid_ <= 0)
            return tessarin::testing::endedBySignal;
        ::close(stop_);
        ::close(writing_);
        const int status = tessarin::testing::exitStatusOf(pid_);
        pid_ = 0;
        return status;
    }

private:
    int write(int stop, int writing) {
        std::mt19937 random(42);
        std::unique_ptr<Table> shared;
        Status st = Status::success();
        if (writer_ != Writer::ExclusiveAppender && !(shared = open(true, st))) {
            std::fprintf(stderr, "%s\n", st.message().c_str());
            return 1;
        }
        for (int n = 0; n < kMostWrites && !toldToStop(stop); ++n) {
            switch (writer_) {
            case Writer::SharedAppender:
                st = append(*shared, kRecords + n, n % 2 == 0);
                break;
            case Writer::SharedKeyChanger:
                st = changeKey(*shared, std::uniform_int_distribution<int>(1, kRecords)(random), n);
                break;
            case Writer::ExclusiveAppender:
                st = appendAlone(kRecords + n);
                break;
            }
            if (!st) {
                std::fprintf(stderr, "%s\n", st.message().c_str());
                return 1;
            }
            if (n == 0 && ::write(writing, "w", 1) != 1)
                return 1;
        }
        return !shared || shared->close() ? 0 : 1;
    }

    static bool toldToStop(int stop) {
        pollfd told{stop, POLLIN, 0};
        return ::poll(&told, 1, 0) != 0;
    }

    std::unique_ptr<Table> open(bool shared, Status& st) const {
        auto t = Table::open(dbf_, OpenOptions{shared, false, driver_}, st);
        if (t && driver_ == "DBFNTX" && !(st = t->setIndex(dbf_.parent_path() / "NAMES.NTX")))
            return nullptr;
        return t;
    }

    // Whole in one call, or blank first and filled in before the commit
    // puts its keys in.
    static Status append(Table& t, int number, bool whole) {
        if (whole)
            return t.appendRecord({{1, Value(nameOf(number))}, {2, Value(number)}});
        Status st = t.append();
        if (st)
            st = t.fieldPut(1, Value(nameOf(number)));
        if (st)
            st = t.fieldPut(2, Value(number));
        return st ? t.commit() : st;
    }

    static Status changeKey(Table& t, std::uint32_t recno, int n) {
        Status st = t.goTo(recno);
        if (st)
            st = t.lockRecord();
        if (st)
            st = t.fieldPut(1, Value("changed" + std::to_string(n)));
        if (st)
            st = t.commit();
        Status unlocked = t.unlock();
        return st ? unlocked : st;
    }

    // Opened exclusively (again while a check has the table open), one
    // record appended, closed.
    Status appendAlone(int number) const {
        std::unique_ptr<Table> t;
        Status st = Status::success();
        const bool opened = LockTable::retryUntilLimit([&] {
            t = open(false, st);
            return t || st.message().find("verwendet") == std::string::npos;
        });
        if (!t)
            return opened ? st : Status::failure("the table was never had alone");
        st = t->appendRecord({{1, Value(nameOf(number))}, {2, Value(number)}});
        Status closed = t->close();
        return st ? closed : st;
    }

    std::filesystem::path dbf_;
    std::string driver_;
    Writer writer_;
    pid_t pid_ = -1;
    int stop_ = -1;
    int writing_ = -1;
};

struct CheckRun {
    int exitCode = -1;
    std::string output; // standard output and error
};

CheckRun checkOf(const std::filesystem::path& dbf) {
    using tessarin::testing::shellQuoted;
    CheckRun run;
    run.output = tessarin::testing::commandOutput(
        shellQuoted(tessarin::testing::builtProgram("tessarin-dbf").string()) + " check " +
            shellQuoted(dbf.string()) + " 2>&1",
        run.exitCode);
    return run;
}

const char* described(Writer writer) {
    switch (writer) {
    case Writer::SharedAppender:
        return "a shared appender";
    case Writer::SharedKeyChanger:
        return "a shared writer changing keys";
    case Writer::ExclusiveAppender:
        return "an exclusive open, append and close";
    }
    return "";
}

TEST(CheckBesideWriters, NoCheckReportsDamageWhileAnotherProcessWritesTheTable) {
    const struct {
        Writer writer;
        int checks;
    } writers[] = {
        // Enough checks to meet each writer half-way through a write more
        // than once.
        {Writer::SharedAppender, 30},
        {Writer::SharedKeyChanger, 40},
        {Writer::ExclusiveAppender, 25},
    };
    for (const std::string driver : {"DBFNTX", "DBFCDX"}) {
        for (const auto& w : writers) {
            SCOPED_TRACE(driver + " beside " + described(w.writer));
            tessarin::testing::TempFolder dir;
            const auto dbf = makeNames(dir.path(), driver);
            WriterProcess writer(dbf, driver, w.writer);
            ASSERT_TRUE(writer.waitUntilWriting());
            int reports = 0;
            std::string firstReport;
            for (int i = 0; i < w.checks; ++i) {
                const CheckRun run = checkOf(dbf);
                const bool reported = run.output.find("FEHLER") != std::string::npos;
                if (reported && reports++ == 0)
                    firstReport = run.output;
                // A check that was not made says why: only a table another
                // program has open exclusively keeps it out.
                if (!reported && run.exitCode != 0)
                    EXPECT_TRUE(w.writer == Writer::ExclusiveAppender &&
                                run.output.find("exklusiv geöffnet") != std::string::npos)
                        << run.output;
            }
            EXPECT_EQ(writer.stop(), 0) << "a write failed";
            EXPECT_EQ(reports, 0) << "of " << w.checks << " checks, the first:\n" << firstReport;
            const CheckRun after = checkOf(dbf);
            EXPECT_EQ(after.exitCode, 0) << after.output;
        }
    }
}

} // namespace
} // namespace tessarin::tools
