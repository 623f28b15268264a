// The engine's speed on one fixed workload, each figure beside std::sort of
// the same keys measured in the same run:
//   a  exclusive append of N records, no index, ending with a synced commit
//   b  building an NTX and a CDX order over UPPER(NAME)
//   c  reading N records in index order with 4 fields each (exclusive,
//      shared, and shared in fast mode; NTX and CDX)
//   d  100,000 seeks of existing keys in a scrambled order, reading NR (the
//      keys sought are made before the clock starts)
//   e  shared append of 100,000 records (--appends) with the index open,
//      ending with a synced commit; after the NTX appends, the size of the
//      NTX file beside one built in one go from the same keys
// Record i = 1..N: NAME = "name " + the 10-digit value of i * 48271 mod
// 2147483647, NR = i, DATUM = 2000-01-01 + (i mod 10000) days, BETRAG =
// i * 0.25. Every case runs --rounds times; the median is printed.
//
//   xbase_engine_speed [--records N] [--appends M] [--rounds R] [--folder DIR] [--case NAME]
//
// With --case only that case runs (once per round, on the table the folder
// already holds when it is there), so that scripts/engine-speed can count its
// system calls under strace.
#include "core/xdate.h"
#include "xbase/table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessarin;
using namespace tessarin::xbase;
namespace fs = std::filesystem;

constexpr std::uint32_t kSeeks = 100000;

struct Settings {
    std::uint32_t records = 1000000;
    int rounds = 5;
    fs::path folder = fs::temp_directory_path() / "xbase-engine-speed";
    std::string only;
    std::uint32_t sharedAppends = 100000;
};

const Structure layout = {
    {"NAME", 'C', 20, 0},
    {"NR", 'N', 8, 0},
    {"DATUM", 'D', 8, 0},
    {"BETRAG", 'N', 12, 2},
};

std::string nameOf(std::uint32_t i) {
    const auto value = static_cast<std::uint64_t>(i) * 48271u % 2147483647u;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010llu", static_cast<unsigned long long>(value));
    return std::string("name ") + digits;
}

void require(const Status& status, const char* what) {
    if (!status) {
        std::fprintf(stderr, "%s: %s\n", what, status.message().c_str());
        std::exit(1);
    }
}

std::unique_ptr<Table> open(const fs::path& path, bool shared, const char* driver) {
    Status status = Status::success();
    auto table = Table::open(path, OpenOptions{shared, false, driver}, status);
    require(status, "open");
    return table;
}

void appendRecords(Table& table, std::uint32_t from, std::uint32_t to) {
    const XDate start = *XDate::fromYmd(2000, 1, 1);
    for (std::uint32_t i = from; i <= to; ++i) {
        require(table.append(), "append");
        require(table.fieldPut(1, Value(nameOf(i))), "NAME");
        require(table.fieldPut(2, Value(static_cast<double>(i))), "NR");
        require(table.fieldPut(3, Value(start.addDays(i % 10000))), "DATUM");
        require(table.fieldPut(4, Value(i * 0.25)), "BETRAG");
    }
    require(table.commit(), "commit");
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

class Workload {
public:
    explicit Workload(Settings settings) : s_(std::move(settings)) {
        fs::create_directories(s_.folder);
        for (std::uint32_t i = 1; i <= s_.records; ++i) {
            std::string key = nameOf(i);
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            keys_.push_back(key + std::string(20 - key.size(), ' '));
        }
        std::vector<std::uint32_t> order(s_.records);
        std::iota(order.begin(), order.end(), 1u);
        std::shuffle(order.begin(), order.end(), std::mt19937(48271));
        order.resize(std::min<std::size_t>(order.size(), kSeeks));
        seekOrder_ = std::move(order);
    }

    fs::path table() const { return s_.folder / "SPEED.DBF"; }
    fs::path ntx() const { return s_.folder / "SPEEDNAM.NTX"; }

    double sortKeys() const {
        std::vector<std::string> copy = keys_;
        return seconds([&] { std::sort(copy.begin(), copy.end()); });
    }

    // a: the table every other case reads.
    double appendExclusive() const {
        require(Table::create(table(), layout, "DBFNTX"), "create");
        auto t = open(table(), false, "DBFNTX");
        const double time = seconds([&] { appendRecords(*t, 1, s_.records); });
        require(t->close(), "close");
        return time;
    }

    double buildNtx() const {
        auto t = open(table(), false, "DBFNTX");
        return seconds([&] { require(t->createIndex(ntx(), "UPPER(NAME)"), "build NTX"); });
    }

    double buildCdx() const {
        auto t = open(table(), false, "DBFCDX");
        return seconds([&] { require(t->createOrder("NAME", "", "UPPER(NAME)"), "build CDX"); });
    }

    std::unique_ptr<Table> openOrdered(const fs::path& dbf, bool shared, const std::string& driver) const {
        auto t = open(dbf, shared, driver.c_str());
        if (driver == "DBFNTX")
            require(t->setIndex(dbf.parent_path() / ntx().filename()), "set index");
        require(t->setOrder(1), driver == "DBFNTX" ? "order NTX" : "order CDX");
        return t;
    }

    double readInOrder(bool shared, const std::string& driver, bool fast = false) const {
        auto t = openOrdered(table(), shared, driver);
        t->setFastRead(fast);
        std::uint32_t read = 0;
        double sum = 0;
        const double time = seconds([&] {
            for (Status st = t->goTop(); !t->eof(); st = t->skip()) {
                require(st, "skip");
                for (int field = 1; field <= 4; ++field)
                    sum += static_cast<double>(t->fieldGet(field).text().size());
                ++read;
            }
        });
        if (read != s_.records || sum < 0)
            std::fprintf(stderr, "read %u of %u records\n", read, s_.records);
        return time;
    }

    double seeks(bool shared, const std::string& driver) const {
        auto t = openOrdered(table(), shared, driver);
        // The keys sought are made before the clock starts: the engine's work
        // is the seek and the read.
        std::vector<Value> sought;
        sought.reserve(seekOrder_.size());
        for (std::uint32_t i : seekOrder_)
            sought.emplace_back("NAME " + nameOf(i).substr(5, 10));
        double sum = 0;
        const double time = seconds([&] {
            for (std::size_t k = 0; k < sought.size(); ++k) {
                if (!t->seek(sought[k]))
                    std::fprintf(stderr, "key of record %u not found\n", seekOrder_[k]);
                sum += t->fieldGet(2).number();
            }
        });
        return sum < 0 ? -1 : time;
    }

    // e: on a copy of the table and its index, so that every round starts alike.
    double appendShared(const std::string& driver) const {
        const fs::path copy = s_.folder / "copy";
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(table(), copy / table().filename());
        const fs::path index = driver == "DBFNTX" ? ntx() : fs::path(table()).replace_extension(".CDX");
        fs::copy_file(index, copy / index.filename());
        auto t = openOrdered(copy / table().filename(), true, driver);
        const double time =
            seconds([&] { appendRecords(*t, s_.records + 1, s_.records + s_.sharedAppends); });
        require(t->close(), "close");
        if (driver == "DBFNTX") {
            // How full the inserts left the pages: beside a file built in one go.
            insertedNtxBytes_ = fs::file_size(copy / index.filename());
            auto bulk = open(copy / table().filename(), false, "DBFNTX");
            require(bulk->createIndex(copy / "BULK.NTX", "UPPER(NAME)"), "build NTX");
            require(bulk->close(), "close");
            bulkNtxBytes_ = fs::file_size(copy / "BULK.NTX");
        }
        return time;
    }

    // The NTX file after the last shared appends, and one built from the same
    // keys; 0 until the NTX appends ran.
    std::uintmax_t insertedNtxBytes() const { return insertedNtxBytes_; }
    std::uintmax_t bulkNtxBytes() const { return bulkNtxBytes_; }

    std::uint32_t records() const { return s_.records; }
    std::uint32_t sharedAppends() const { return s_.sharedAppends; }

private:
    Settings s_;
    std::vector<std::string> keys_;
    std::vector<std::uint32_t> seekOrder_;
    mutable std::uintmax_t insertedNtxBytes_ = 0;
    mutable std::uintmax_t bulkNtxBytes_ = 0;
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

} // namespace

int main(int argc, char** argv) {
    const Settings settings = parse(argc, argv);
    Workload w(settings);
    const std::uint64_t n = w.records();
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
             return w.readInOrder(false, "DBFNTX");
         }},
        {"c-cdx", "record", n,
         [&] {
             return w.readInOrder(false, "DBFCDX");
         }},
        {"c-ntx-shared", "record", n,
         [&] {
             return w.readInOrder(true, "DBFNTX");
         }},
        {"c-cdx-shared", "record", n,
         [&] {
             return w.readInOrder(true, "DBFCDX");
         }},
        {"c-ntx-fast", "record", n,
         [&] {
             return w.readInOrder(true, "DBFNTX", true);
         }},
        {"c-cdx-fast", "record", n,
         [&] {
             return w.readInOrder(true, "DBFCDX", true);
         }},
        {"d-ntx", "seek", std::min<std::uint64_t>(n, kSeeks),
         [&] {
             return w.seeks(false, "DBFNTX");
         }},
        {"d-cdx", "seek", std::min<std::uint64_t>(n, kSeeks),
         [&] {
             return w.seeks(false, "DBFCDX");
         }},
        {"d-ntx-shared", "seek", std::min<std::uint64_t>(n, kSeeks),
         [&] {
             return w.seeks(true, "DBFNTX");
         }},
        {"d-cdx-shared", "seek", std::min<std::uint64_t>(n, kSeeks),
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
    };
    // Without the table and its indexes the reading cases have nothing to read.
    const bool prepared = fs::exists(w.table()) && fs::exists(w.ntx());
    if (!settings.only.empty() && settings.only != "a" && !prepared) {
        w.appendExclusive();
        w.buildNtx();
        w.buildCdx();
    }
    std::map<std::string, std::vector<double>> times;
    std::vector<double> sorts;
    for (int round = 0; round < settings.rounds; ++round) {
        sorts.push_back(w.sortKeys());
        for (const Case& c : cases)
            if (settings.only.empty() || settings.only == c.name)
                times[c.name].push_back(c.run());
    }
    const double sort = median(sorts);
    std::printf("%u records, %d rounds, medians; std::sort of the %u keys: %.1f ms\n", w.records(),
                settings.rounds, w.records(), sort * 1000);
    std::printf("%-14s %10s %14s %12s\n", "case", "ms", "per second", "/ std::sort");
    for (const Case& c : cases) {
        if (!times.count(c.name))
            continue;
        const double t = median(times[c.name]);
        std::printf("%-14s %10.1f %14.0f %12.2f   (%llu %ss)\n", c.name.c_str(), t * 1000, c.operations / t,
                    t / sort, static_cast<unsigned long long>(c.operations), c.unit.c_str());
    }
    if (w.bulkNtxBytes() > 0)
        std::printf("NTX file size after the appends vs a bulk build of the same keys: %llu KB vs %llu KB "
                    "(%.2f)\n",
                    static_cast<unsigned long long>(w.insertedNtxBytes() / 1024),
                    static_cast<unsigned long long>(w.bulkNtxBytes() / 1024),
                    double(w.insertedNtxBytes()) / double(w.bulkNtxBytes()));
    return 0;
}
