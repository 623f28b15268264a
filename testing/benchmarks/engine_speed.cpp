// The engine's speed on one fixed workload, each figure beside the limit
// measured in the same run: a sort of the same keys as fixed-width records
// (key and record number) in one flat buffer, which is what building an
// order sorts; std::sort of the keys as strings is printed beside it.
//   a  exclusive append of N records, no index, ending with a synced commit
//   b  building an NTX and a CDX order over UPPER(NAME)
//   c  reading N records in index order with 4 fields each (exclusive,
//      shared a skip at a time, shared in pages of 256 records a call, and
//      shared in fast mode; NTX and CDX)
//   d  100,000 seeks of existing keys in a scrambled order, reading NR (the
//      keys sought are made before the clock starts)
//   e  shared append of 100,000 records (--appends) with the index open,
//      ending with a synced commit; after the NTX appends, the size of the
//      NTX file beside one built in one go from the same keys; a blank
//      record filled field by field, and (-whole) each record in one call
//   w  two processes appending a tenth of --appends whole records, alone and
//      while four processes walk the order without pause (the ratio of the
//      two is printed at the end)
// Record i = 1..N: NAME = "name " + the 10-digit value of i * 48271 mod
// 2147483647, NR = i, DATUM = 2000-01-01 + (i mod 10000) days, BETRAG =
// i * 0.25. Every case runs --rounds times; the median is printed.
//
// Every case checks what it did, and the program exits with 1 when any
// result is wrong: the appended table is read back whole; a read in index
// order must give every record once, in ascending key order, each with its
// own fields; every seek must stand on the record of the key sought; the
// index files built and appended to are walked by the independent index
// reader (Perl's XBase::Index), which must give every key once, in order,
// each with its record.
//
//   xbase_engine_speed [--records N] [--appends M] [--rounds R] [--folder DIR] [--case NAME]
//
// With --case only that case runs (once per round, on the table the folder
// already holds when it is there) and no sort, so that scripts/engine-speed
// can count its system calls under strace and its peak memory is the
// engine's; the peak resident memory is printed at the end.
#include "core/xdate.h"
#include "support/index_walker.h"
#include "xbase/table.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace tessarin;
using namespace tessarin::xbase;
namespace fs = std::filesystem;

constexpr std::uint32_t kSeeks = 100000;
constexpr std::uint32_t kPageRecords = 256;

// How a case opens and reads the table.
enum class Reading { Exclusive, Shared, SharedPages, SharedFast };
constexpr std::size_t kNameLength = 20;

struct Settings {
    std::uint32_t records = 1000000;
    int rounds = 5;
    fs::path folder = fs::temp_directory_path() / "xbase-engine-speed";
    std::string only;
    std::uint32_t sharedAppends = 100000;
};

const Structure layout = {
    {"NAME", 'C', kNameLength, 0},
    {"NR", 'N', 8, 0},
    {"DATUM", 'D', 8, 0},
    {"BETRAG", 'N', 12, 2},
};

// The NAME of record i, upper-cased when it is the key, as the 15 bytes
// before the field's trailing blanks. Written digit by digit: the checks of
// a read call it for every record, inside the clock.
std::array<char, 15> nameBytes(std::uint32_t i, bool upper) {
    std::array<char, 15> out{};
    std::memcpy(out.data(), upper ? "NAME " : "name ", 5);
    auto value = static_cast<std::uint64_t>(i) * 48271u % 2147483647u;
    for (int d = 14; d >= 5; --d, value /= 10)
        out[static_cast<std::size_t>(d)] = char('0' + value % 10);
    return out;
}

std::string nameOf(std::uint32_t i) {
    const auto bytes = nameBytes(i, false);
    return std::string(bytes.data(), bytes.size());
}

// The key of record i as the index holds it: upper case, padded to the field.
std::string keyOf(std::uint32_t i) {
    const auto bytes = nameBytes(i, true);
    std::string key(bytes.data(), bytes.size());
    key.resize(kNameLength, ' ');
    return key;
}

void require(const Status& status, const char* what) {
    if (!status) {
        std::fprintf(stderr, "%s: %s\n", what, status.message().c_str());
        std::exit(1);
    }
}

// Wrong results found by the checks; each case reports its first few.
class Failures {
public:
    void report(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (count_++ < 10) {
            std::va_list args;
            va_start(args, format);
            std::vfprintf(stderr, format, args);
            va_end(args);
            std::fputc('\n', stderr);
        }
    }
    std::uint64_t count() const { return count_; }

private:
    std::uint64_t count_ = 0;
};

Failures failures;

// Whether each record number 1..n was seen exactly once.
class RecordTally {
public:
    explicit RecordTally(std::uint32_t n) : seen_(std::size_t(n) + 1, false) {}
    // False for a number out of range or seen before.
    bool see(std::uint32_t recno) {
        if (recno == 0 || recno >= seen_.size() || seen_[recno])
            return false;
        seen_[recno] = true;
        ++distinct_;
        return true;
    }
    std::uint64_t distinct() const { return distinct_; }

private:
    std::vector<bool> seen_;
    std::uint64_t distinct_ = 0;
};

std::unique_ptr<Table> open(const fs::path& path, bool shared, const char* driver) {
    Status status = Status::success();
    auto table = Table::open(path, OpenOptions{shared, false, driver}, status);
    require(status, "open");
    return table;
}

XDate dateOf(std::uint32_t i) {
    static const XDate start = *XDate::fromYmd(2000, 1, 1);
    return start.addDays(i % 10000);
}

// Record i's fields, by position.
std::vector<std::pair<int, Value>> fieldsOf(std::uint32_t i) {
    return {{1, Value(nameOf(i))},
            {2, Value(static_cast<double>(i))},
            {3, Value(dateOf(i))},
            {4, Value(i * 0.25)}};
}

// Appends records from..to, a blank record filled field by field, or each
// whole in one call.
enum class Appending { FieldByField, Whole };
void appendRecords(Table& table, std::uint32_t from, std::uint32_t to,
                   Appending how = Appending::FieldByField) {
    for (std::uint32_t i = from; i <= to; ++i) {
        if (how == Appending::Whole) {
            require(table.appendRecord(fieldsOf(i)), "appendRecord");
            continue;
        }
        require(table.append(), "append");
        for (const auto& [pos, value] : fieldsOf(i))
            require(table.fieldPut(pos, value), "fieldPut");
    }
    require(table.commit(), "commit");
}

// Runs work in a process of its own; its pid.
pid_t startProcess(const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    return pid;
}

// Whether the process ended well within ten minutes; killed when not.
bool endedWell(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the current record holds the fields of record i.
bool holdsRecord(const Table& t, std::uint32_t i) {
    const auto name = nameBytes(i, false);
    const std::string text = t.fieldGet(1).text();
    return text.size() >= name.size() && std::memcmp(text.data(), name.data(), name.size()) == 0 &&
           t.fieldGet(2).number() == double(i) && t.fieldGet(3).date() == dateOf(i) &&
           t.fieldGet(4).number() == i * 0.25;
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The limits every figure is set beside.
class SortAnchors {
public:
    explicit SortAnchors(std::uint32_t records) : records_(records) {}

    // The keys as fixed-width records (key, then record number) in one flat
    // buffer, in the same order of bytes and numbers as an order holds them.
    double flat() const {
        struct Entry {
            char key[kNameLength];
            std::uint32_t recno;
        };
        std::vector<Entry> entries(records_);
        for (std::uint32_t i = 1; i <= records_; ++i) {
            const std::string key = keyOf(i);
            std::memcpy(entries[i - 1].key, key.data(), kNameLength);
            entries[i - 1].recno = i;
        }
        const double time = seconds([&] {
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                const int c = std::memcmp(a.key, b.key, kNameLength);
                return c != 0 ? c < 0 : a.recno < b.recno;
            });
        });
        checkSorted(entries, [](const Entry& a, const Entry& b) {
            return std::memcmp(a.key, b.key, kNameLength) < 0;
        });
        return time;
    }

    double strings() const {
        std::vector<std::string> keys;
        keys.reserve(records_);
        for (std::uint32_t i = 1; i <= records_; ++i)
            keys.push_back(keyOf(i));
        const double time = seconds([&] { std::sort(keys.begin(), keys.end()); });
        checkSorted(keys, std::less<std::string>());
        return time;
    }

private:
    template <typename Entries, typename Less> void checkSorted(const Entries& entries, Less less) const {
        for (std::size_t i = 1; i < entries.size(); ++i)
            if (!less(entries[i - 1], entries[i])) {
                failures.report("sort: entry %zu is out of order", i);
                return;
            }
    }
    std::uint32_t records_;
};

class Workload {
public:
    explicit Workload(Settings settings) : s_(std::move(settings)) {
        fs::create_directories(s_.folder);
        // 100,000 records in a scrambled order, chosen without a list of all
        // N (which at 10M records would weigh more than the engine).
        std::mt19937 random(48271);
        const std::uint32_t wanted = std::min(s_.records, kSeeks);
        std::unordered_set<std::uint32_t> chosen;
        chosen.reserve(wanted);
        for (std::uint32_t j = s_.records - wanted + 1; j <= s_.records; ++j) {
            const std::uint32_t pick = std::uniform_int_distribution<std::uint32_t>(1, j)(random);
            const std::uint32_t taken = chosen.insert(pick).second ? pick : j;
            if (taken == j)
                chosen.insert(j);
            seekOrder_.push_back(taken);
        }
        std::shuffle(seekOrder_.begin(), seekOrder_.end(), random);
    }

    fs::path table() const { return s_.folder / "SPEED.DBF"; }
    fs::path ntx() const { return s_.folder / "SPEEDNAM.NTX"; }
    fs::path cdx() const { return s_.folder / "SPEED.CDX"; }

    // a: the table every other case reads.
    double appendExclusive() const {
        require(Table::create(table(), layout, "DBFNTX"), "create");
        auto t = open(table(), false, "DBFNTX");
        const double time = seconds([&] { appendRecords(*t, 1, s_.records); });
        require(t->close(), "close");
        checkTable(table(), s_.records);
        return time;
    }

    double buildNtx() const {
        auto t = open(table(), false, "DBFNTX");
        const double time = seconds([&] { require(t->createIndex(ntx(), "UPPER(NAME)"), "build NTX"); });
        require(t->close(), "close");
        checkIndex(ntx(), {}, s_.records);
        return time;
    }

    double buildCdx() const {
        auto t = open(table(), false, "DBFCDX");
        const double time = seconds([&] { require(t->createOrder("NAME", "", "UPPER(NAME)"), "build CDX"); });
        require(t->close(), "close");
        checkIndex(cdx(), {"NAME"}, s_.records);
        return time;
    }

    std::unique_ptr<Table> openOrdered(const fs::path& dbf, bool shared, const std::string& driver) const {
        auto t = open(dbf, shared, driver.c_str());
        if (driver == "DBFNTX")
            require(t->setIndex(dbf.parent_path() / ntx().filename()), "set index");
        require(t->setOrder(1), driver == "DBFNTX" ? "order NTX" : "order CDX");
        return t;
    }

    // c: every record once, in ascending key order, each with its fields.
    double readInOrder(Reading reading, const std::string& driver) const {
        auto t = openOrdered(table(), reading != Reading::Exclusive, driver);
        t->setFastRead(reading == Reading::SharedFast);
        RecordTally tally(s_.records);
        std::uint64_t read = 0;
        std::uint64_t wrong = 0;
        std::string previous;
        auto check = [&](const Table& at) {
            const std::uint32_t recno = at.recNo();
            const std::string name = at.fieldGet(1).text();
            const double nr = at.fieldGet(2).number();
            const XDate date = at.fieldGet(3).date();
            const double amount = at.fieldGet(4).number();
            const auto expected = nameBytes(recno, false);
            const bool right = tally.see(recno) && nr == double(recno) && date == dateOf(recno) &&
                               amount == recno * 0.25 && name.size() >= expected.size() &&
                               std::memcmp(name.data(), expected.data(), expected.size()) == 0 &&
                               (read == 0 || previous < name);
            if (!right && wrong++ < 3)
                failures.report("read %s: record %u (%s) at place %llu is wrong or out of order",
                                driver.c_str(), recno, name.c_str(), static_cast<unsigned long long>(read));
            previous = name;
            ++read;
            return true;
        };
        const double time = seconds([&] {
            for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
                require(st, "skip");
                if (reading == Reading::SharedPages)
                    require(t->readOn(kPageRecords, check), "read on");
                else
                    check(*t);
            }
        });
        if (read != s_.records || tally.distinct() != s_.records || wrong > 0)
            failures.report("read %s: %llu records (%llu distinct, %llu wrong) of %u", driver.c_str(),
                            static_cast<unsigned long long>(read),
                            static_cast<unsigned long long>(tally.distinct()),
                            static_cast<unsigned long long>(wrong), s_.records);
        return time;
    }

    // d: every seek stands on the record whose key was sought.
    double seeks(bool shared, const std::string& driver) const {
        auto t = openOrdered(table(), shared, driver);
        // The keys sought are made before the clock starts: the engine's work
        // is the seek and the read.
        std::vector<Value> sought;
        sought.reserve(seekOrder_.size());
        for (std::uint32_t i : seekOrder_) {
            const auto key = nameBytes(i, true);
            sought.emplace_back(std::string(key.data(), key.size()));
        }
        std::uint64_t wrong = 0;
        const double time = seconds([&] {
            for (std::size_t k = 0; k < sought.size(); ++k) {
                const bool found = t->seek(sought[k]);
                const std::uint32_t expected = seekOrder_[k];
                const double nr = t->fieldGet(2).number();
                if ((!found || t->recNo() != expected || nr != double(expected)) && wrong++ < 3)
                    failures.report("seek %s: the key of record %u found %s, record %u with NR %.0f",
                                    driver.c_str(), expected, found ? "yes" : "no", t->recNo(), nr);
            }
        });
        if (wrong > 0)
            failures.report("seek %s: %llu of %zu seeks wrong", driver.c_str(),
                            static_cast<unsigned long long>(wrong), sought.size());
        return time;
    }

    // A copy of the table and its index, so that every round starts alike;
    // the folder it is in.
    fs::path copyForAppends(const std::string& driver) const {
        const fs::path copy = s_.folder / "copy";
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(table(), copy / table().filename());
        const fs::path index = driver == "DBFNTX" ? ntx() : cdx();
        fs::copy_file(index, copy / index.filename());
        return copy;
    }

    // e: shared appends on a copy.
    double appendShared(const std::string& driver, Appending how = Appending::FieldByField) const {
        const fs::path copy = copyForAppends(driver);
        const fs::path index = driver == "DBFNTX" ? ntx() : cdx();
        auto t = openOrdered(copy / table().filename(), true, driver);
        const double time =
            seconds([&] { appendRecords(*t, s_.records + 1, s_.records + s_.sharedAppends, how); });
        require(t->close(), "close");
        const std::uint32_t total = s_.records + s_.sharedAppends;
        checkTable(copy / table().filename(), total);
        if (driver == "DBFNTX") {
            checkIndex(copy / index.filename(), {}, total);
            // How full the inserts left the pages: beside a file built in one go.
            insertedNtxBytes_ = fs::file_size(copy / index.filename());
            auto bulk = open(copy / table().filename(), false, "DBFNTX");
            require(bulk->createIndex(copy / "BULK.NTX", "UPPER(NAME)"), "build NTX");
            require(bulk->close(), "close");
            bulkNtxBytes_ = fs::file_size(copy / "BULK.NTX");
        } else {
            checkIndex(copy / index.filename(), {"NAME"}, total);
        }
        return time;
    }

    // w: two processes append a tenth of --appends whole records between
    // them into a copy, alone and then while four processes walk the order
    // without pause; answers the time beside the walkers, and keeps the time
    // alone for the ratio.
    double writersBesideWalkers(const std::string& driver) const {
        writersAlone_[driver].push_back(appendingProcesses(driver, 0));
        return appendingProcesses(driver, 4);
    }
    const std::map<std::string, std::vector<double>>& writersAlone() const { return writersAlone_; }

    // The NTX file after the last shared appends, and one built from the same
    // keys; 0 until the NTX appends ran.
    std::uintmax_t insertedNtxBytes() const { return insertedNtxBytes_; }
    std::uintmax_t bulkNtxBytes() const { return bulkNtxBytes_; }

    std::uint32_t records() const { return s_.records; }
    std::uint32_t sharedAppends() const { return s_.sharedAppends; }

private:
    double appendingProcesses(const std::string& driver, int walkers) const {
        const fs::path dbf = copyForAppends(driver) / table().filename();
        const fs::path stop = dbf.parent_path() / "STOP";
        std::vector<pid_t> walking;
        for (int i = 0; i < walkers; ++i)
            walking.push_back(startProcess([&] {
                auto t = openOrdered(dbf, true, driver);
                std::uint32_t steps = 0;
                for (;;)
                    for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
                        if (!st)
                            return false;
                        if (++steps % 4096 == 0 && fs::exists(stop))
                            return t->close().ok();
                    }
            }));
        const std::uint32_t each = std::max<std::uint32_t>(1, s_.sharedAppends / 20);
        const double time = seconds([&] {
            std::vector<pid_t> writing;
            for (std::uint32_t w = 0; w < 2; ++w)
                writing.push_back(startProcess([&, w] {
                    auto t = openOrdered(dbf, true, driver);
                    const std::uint32_t first = s_.records + 1 + w * each;
                    appendRecords(*t, first, first + each - 1, Appending::Whole);
                    return t->close().ok();
                }));
            for (pid_t pid : writing)
                if (!endedWell(pid))
                    failures.report("writers %s: a writer failed", driver.c_str());
        });
        std::ofstream(stop).put('x');
        for (pid_t pid : walking)
            if (!endedWell(pid))
                failures.report("writers %s: a walker failed", driver.c_str());
        checkOrder(dbf, driver, s_.records + 2 * each);
        return time;
    }

    // The order holds n records, each once, in ascending key order.
    void checkOrder(const fs::path& dbf, const std::string& driver, std::uint32_t n) const {
        auto t = openOrdered(dbf, false, driver);
        RecordTally tally(n);
        std::string previous;
        std::uint32_t walked = 0;
        for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
            require(st, "skip");
            const std::string key = t->fieldGet(1).text();
            if (!tally.see(t->recNo()) || (walked > 0 && key < previous)) {
                failures.report("order %s: record %u out of order or twice", driver.c_str(), t->recNo());
                return;
            }
            previous = key;
            ++walked;
        }
        if (walked != n || t->recCount() != n)
            failures.report("order %s: %u entries, %u records, %u wanted", driver.c_str(), walked,
                            t->recCount(), n);
    }

    // Reads the table back in record order: n records, each with its fields.
    static void checkTable(const fs::path& dbf, std::uint32_t n) {
        auto t = open(dbf, false, "DBFNTX");
        std::uint32_t read = 0;
        for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
            require(st, "skip");
            ++read;
            if (t->recNo() != read || !holdsRecord(*t, read)) {
                failures.report("table %s: record %u does not hold its fields", dbf.filename().c_str(), read);
                return;
            }
        }
        if (read != n || t->recCount() != n)
            failures.report("table %s: %u records read, %u counted, %u appended", dbf.filename().c_str(),
                            read, t->recCount(), n);
    }

    // Walks the file with the independent index reader: keys 1..n once each,
    // ascending, each with its record (CDX keys come without trailing blanks).
    static void checkIndex(const fs::path& file, const std::vector<std::string>& tag, std::uint32_t n) {
        RecordTally tally(n);
        std::string previous;
        std::uint64_t walked = 0;
        std::uint64_t wrong = 0;
        const int status = testing::walkIndexEach(file, tag, [&](std::string_view key, std::uint32_t recno) {
            const std::string expected = keyOf(recno);
            std::string padded(key);
            padded.resize(kNameLength, ' ');
            if ((!tally.see(recno) || padded != expected || (walked > 0 && !(previous < padded))) &&
                wrong++ < 3)
                failures.report("index %s: entry %llu (%.*s|%u) is wrong or out of order",
                                file.filename().c_str(), static_cast<unsigned long long>(walked),
                                int(key.size()), key.data(), recno);
            previous = std::move(padded);
            ++walked;
        });
        if (status != 0 || walked != n || tally.distinct() != n)
            failures.report("index %s: the independent reader gave %llu entries of %u (exit status %d)",
                            file.filename().c_str(), static_cast<unsigned long long>(walked), n, status);
    }

    Settings s_;
    std::vector<std::uint32_t> seekOrder_;
    mutable std::uintmax_t insertedNtxBytes_ = 0;
    mutable std::uintmax_t bulkNtxBytes_ = 0;
    mutable std::map<std::string, std::vector<double>> writersAlone_;
};

struct Case {
    std::string name;
    std::string unit; // what one operation is
    std::uint64_t operations;
    std::function<double()> run;
};

Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--records")
            s.records = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
        else if (option == "--rounds")
            s.rounds = std::stoi(argv[i + 1]);
        else if (option == "--folder")
            s.folder = argv[i + 1];
        else if (option == "--appends")
            s.sharedAppends = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
        else if (option == "--case")
            s.only = argv[i + 1];
    }
    return s;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // Linux gives kilobytes
}

} // namespace

int main(int argc, char** argv) {
    const Settings settings = parse(argc, argv);
    if (!testing::indexWalkerAvailable()) {
        std::fprintf(stderr, "The independent index reader needs Perl's XBase::Index (libdbd-xbase-perl).\n");
        return 1;
    }
    Workload w(settings);
    const std::uint64_t n = w.records();
    const std::uint64_t seeks = std::min<std::uint64_t>(n, kSeeks);
    const std::vector<Case> cases = {
        {"a", "append", n,
         [&] {
             return w.appendExclusive();
         }},
        {"b-ntx", "key", n,
         [&] {
             return w.buildNtx();
         }},
        {"b-cdx", "key", n,
         [&] {
             return w.buildCdx();
         }},
        {"c-ntx", "record", n,
         [&] {
             return w.readInOrder(Reading::Exclusive, "DBFNTX");
         }},
        {"c-cdx", "record", n,
         [&] {
             return w.readInOrder(Reading::Exclusive, "DBFCDX");
         }},
        {"c-ntx-shared", "record", n,
         [&] {
             return w.readInOrder(Reading::Shared, "DBFNTX");
         }},
        {"c-cdx-shared", "record", n,
         [&] {
             return w.readInOrder(Reading::Shared, "DBFCDX");
         }},
        {"c-ntx-pages", "record", n,
         [&] {
             return w.readInOrder(Reading::SharedPages, "DBFNTX");
         }},
        {"c-cdx-pages", "record", n,
         [&] {
             return w.readInOrder(Reading::SharedPages, "DBFCDX");
         }},
        {"c-ntx-fast", "record", n,
         [&] {
             return w.readInOrder(Reading::SharedFast, "DBFNTX");
         }},
        {"c-cdx-fast", "record", n,
         [&] {
             return w.readInOrder(Reading::SharedFast, "DBFCDX");
         }},
        {"d-ntx", "seek", seeks,
         [&] {
             return w.seeks(false, "DBFNTX");
         }},
        {"d-cdx", "seek", seeks,
         [&] {
             return w.seeks(false, "DBFCDX");
         }},
        {"d-ntx-shared", "seek", seeks,
         [&] {
             return w.seeks(true, "DBFNTX");
         }},
        {"d-cdx-shared", "seek", seeks,
         [&] {
             return w.seeks(true, "DBFCDX");
         }},
        {"e-ntx", "append", w.sharedAppends(),
         [&] {
             return w.appendShared("DBFNTX");
         }},
        {"e-cdx", "append", w.sharedAppends(),
         [&] {
             return w.appendShared("DBFCDX");
         }},
        {"e-ntx-whole", "append", w.sharedAppends(),
         [&] {
             return w.appendShared("DBFNTX", Appending::Whole);
         }},
        {"e-cdx-whole", "append", w.sharedAppends(),
         [&] {
             return w.appendShared("DBFCDX", Appending::Whole);
         }},
        {"w-ntx", "append", std::max<std::uint64_t>(1, w.sharedAppends() / 20) * 2,
         [&] {
             return w.writersBesideWalkers("DBFNTX");
         }},
        {"w-cdx", "append", std::max<std::uint64_t>(1, w.sharedAppends() / 20) * 2,
         [&] {
             return w.writersBesideWalkers("DBFCDX");
         }},
    };
    const bool oneCase = !settings.only.empty();
    if (oneCase &&
        std::none_of(cases.begin(), cases.end(), [&](const Case& c) { return c.name == settings.only; })) {
        std::fprintf(stderr, "There is no case %s.\n", settings.only.c_str());
        return 1;
    }
    // Without the table and its indexes the reading cases have nothing to read.
    const bool prepared = fs::exists(w.table()) && fs::exists(w.ntx()) && fs::exists(w.cdx());
    if (oneCase && settings.only != "a" && !prepared) {
        w.appendExclusive();
        w.buildNtx();
        w.buildCdx();
    }
    const SortAnchors anchors(w.records());
    std::map<std::string, std::vector<double>> times;
    std::vector<double> flatSorts;
    std::vector<double> stringSorts;
    for (int round = 0; round < settings.rounds; ++round) {
        if (!oneCase) {
            flatSorts.push_back(anchors.flat());
            stringSorts.push_back(anchors.strings());
        }
        for (const Case& c : cases)
            if (!oneCase || settings.only == c.name)
                times[c.name].push_back(c.run());
    }
    const double sort = oneCase ? 0 : median(flatSorts);
    if (oneCase)
        std::printf("%u records, %d rounds, medians; no sort in a run of one case\n", w.records(),
                    settings.rounds);
    else
        std::printf("%u records, %d rounds, medians; sorting the %u keys: %.1f ms as fixed-width records in "
                    "one buffer (the limit), %.1f ms with std::sort of strings\n",
                    w.records(), settings.rounds, w.records(), sort * 1000, median(stringSorts) * 1000);
    std::printf("%-14s %10s %14s %12s\n", "case", "ms", "per second", "/ limit");
    for (const Case& c : cases) {
        if (!times.count(c.name))
            continue;
        const double t = median(times[c.name]);
        char ratio[32] = "-";
        if (sort > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", t / sort);
        std::printf("%-14s %10.1f %14.0f %12s   (%llu %ss)\n", c.name.c_str(), t * 1000, c.operations / t,
                    ratio, static_cast<unsigned long long>(c.operations), c.unit.c_str());
    }
    if (w.bulkNtxBytes() > 0)
        std::printf("NTX file size after the appends vs a bulk build of the same keys: %llu KB vs %llu KB "
                    "(%.2f)\n",
                    static_cast<unsigned long long>(w.insertedNtxBytes() / 1024),
                    static_cast<unsigned long long>(w.bulkNtxBytes() / 1024),
                    double(w.insertedNtxBytes()) / double(w.bulkNtxBytes()));
    for (const auto& [driver, alone] : w.writersAlone()) {
        const double beside = median(times[driver == "DBFNTX" ? "w-ntx" : "w-cdx"]);
        std::printf("writers %s beside four walkers: %.1f ms, alone %.1f ms (%.2f times)\n", driver.c_str(),
                    beside * 1000, median(alone) * 1000, beside / median(alone));
    }
    std::printf("peak resident memory: %.1f MB\n", peakResidentMegabytes());
    if (failures.count() > 0) {
        std::printf("WRONG RESULTS: %llu (see above on standard error)\n",
                    static_cast<unsigned long long>(failures.count()));
        return 1;
    }
    std::printf("every result checked: right\n");
    return 0;
}
