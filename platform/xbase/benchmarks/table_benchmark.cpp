// Speed of the table layer: appends, a sequential read of a million records,
// random positioning and a pack, on real files in the temporary folder.
#include "core/xdate.h"
#include "run_folder.h"
#include "xbase/table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

using namespace tessarin;
using namespace tessarin::xbase;

// Field numbers 1 to 5 used by fill and BM_SequentialRead1M follow this order.
const Structure layout = {
    {"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}, {"BETRAG", 'N', 10, 2}, {"TAG", 'D', 8, 0}, {"AKTIV", 'L', 1, 0},
};

const std::filesystem::path& folder() {
    // The static RunFolder is created on first use and removed with its contents when the program
    // ends.
    static const RunFolder dir("xbase-table-benchmark");
    return dir.path();
}

// Every value comes from the loop index. For example, i = 3 writes "Name 3", 3, 0.75, the fixed
// date and false. Results are ignored, and one commit follows all appends.
void fill(Table& t, int count) {
    const XDate day = *XDate::fromYmd(2026, 12, 14);
    for (int i = 0; i < count; ++i) {
        (void)t.append();
        (void)t.fieldPut(1, Value("Name " + std::to_string(i)));
        (void)t.fieldPut(2, Value(i));
        (void)t.fieldPut(3, Value(i * 0.25));
        (void)t.fieldPut(4, Value(day));
        (void)t.fieldPut(5, Value(i % 2 == 0));
    }
    (void)t.commit();
}

// A table of a million records, made once.
std::filesystem::path million() {
    // The lambda runs only on the first call, so the read and positioning benchmarks share one
    // file of a million records.
    static const std::filesystem::path path = [] {
        const auto p = folder() / "MILLION.DBF";
        (void)Table::create(p, layout);
        Status st = Status::success();
        auto t = Table::open(p, OpenOptions{false, false, "DBFNTX"}, st);
        fill(*t, 1000000);
        return p;
    }();
    return path;
}

void BM_Append100000(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    for (auto _ : state) {
        // Creating and opening the table is untimed. The 100000 appends and the close are timed.
        state.PauseTiming();
        const auto p = folder() / "APPEND.DBF";
        (void)Table::create(p, layout);
        Status st = Status::success();
        auto t = Table::open(p, OpenOptions{shared, false, "DBFNTX"}, st);
        state.ResumeTiming();
        fill(*t, 100000);
        (void)t->close();
    }
    // kIsRate divides the total appended records by the elapsed time.
    state.counters["records/s"] =
        benchmark::Counter(100000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Append100000)->Arg(0)->Arg(1)->ArgNames({"shared"})->Unit(benchmark::kMillisecond);

void BM_SequentialRead1M(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    // With values off, each field is read as raw bytes through rawField. rawField counts fields
    // from 0, hence i - 1, while fieldGet counts from 1.
    const bool values = state.range(1) != 0;
    Status st = Status::success();
    auto t = Table::open(million(), OpenOptions{shared, true, "DBFNTX"}, st);
    std::int64_t fields = 0;
    for (auto _ : state) {
        double sum = 0;
        std::size_t bytes = 0;
        // goTop followed by skip until eof visits every record once per iteration.
        for ((void)t->goTop(); !t->eof(); (void)t->skip()) {
            for (int i = 1; i <= 5; ++i) {
                if (values) {
                    const Value v = t->fieldGet(i);
                    sum += v.number();
                    bytes += v.text().size();
                } else {
                    bytes += t->rawField(i - 1).size();
                }
            }
            // The count accumulates over all iterations, and kIsRate turns it into fields per
            // second.
            fields += 5;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fields/s"] = benchmark::Counter(static_cast<double>(fields), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SequentialRead1M)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"shared", "values"})
    ->Unit(benchmark::kMillisecond);

void BM_RandomGoTo(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    Status st = Status::success();
    auto t = Table::open(million(), OpenOptions{shared, true, "DBFNTX"}, st);
    std::mt19937 random(42);
    // The range 1..1000000 matches the record count of million().
    std::uniform_int_distribution<std::uint32_t> recno(1, 1000000);
    for (auto _ : state) {
        (void)t->goTo(recno(random));
        benchmark::DoNotOptimize(t->fieldGet(2).number());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomGoTo)->Arg(0)->Arg(1)->ArgNames({"shared"});

// A pack of 300,000 records, every third deleted, with an order on the
// names (an NTX file, or a tag of the structural CDX).
void BM_Pack300000(benchmark::State& state) {
    const std::string driver = state.range(0) != 0 ? "DBFCDX" : "DBFNTX";
    // The table is prepared once in made and copied to run before each iteration, because pack
    // rewrites the files and each pass must start from the same data.
    const auto made = folder() / ("PACKED-" + driver);
    const auto run = folder() / ("PACKRUN-" + driver);
    std::filesystem::remove_all(made);
    std::filesystem::create_directories(made);
    (void)Table::create(made / "P.DBF", layout, driver);
    Status st = Status::success();
    {
        auto t = Table::open(made / "P.DBF", OpenOptions{false, false, driver}, st);
        fill(*t, 300000);
        // Records 1, 4, 7 … are deleted, which is 100000 of 300000, so the check after the pack
        // expects 200000.
        for (std::uint32_t r = 1; r <= 300000; r += 3) {
            (void)t->goTo(r);
            (void)t->deleteRecord();
        }
        (void)t->createOrder("NAME", {}, "UPPER(NAME)");
        (void)t->close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(run);
        std::filesystem::copy(made, run);
        auto t = Table::open(run / "P.DBF", OpenOptions{false, false, driver}, st);
        // Only the NTX order is attached explicitly. The check below expects exactly one order
        // with either driver.
        if (driver == "DBFNTX")
            (void)t->setIndex(run / "NAME.NTX");
        state.ResumeTiming();
        // The iteration fails unless the pack succeeded, 200000 records remain and the name order
        // is still present.
        if (!t->pack() || t->recCount() != 200000 || t->orderNames().size() != 1)
            state.SkipWithError("the pack failed");
        (void)t->close();
    }
    state.counters["records/s"] =
        benchmark::Counter(300000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pack300000)->Arg(0)->Arg(1)->ArgNames({"cdx"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
