// CDX speed: building a tag over a million keys against an in-memory sort of
// the same keys, seeks, and table appends that keep three tags in step.
#include "xbase/cdx_key_encoding.h"
#include "xbase/cdx_node.h"
#include "xbase/index_drivers.h"
#include "xbase/table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace tessarin::xbase {
namespace {

constexpr int kKeyLength = 20;

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("cdx-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

const std::vector<KeyEntry>& millionKeys() {
    static const std::vector<KeyEntry> keys = [] {
        std::mt19937 rng(1);
        std::vector<KeyEntry> out;
        out.reserve(1000000);
        for (std::uint32_t r = 1; r <= 1000000; ++r)
            out.push_back({encodeCdxKey(KeyValue("NAME " + std::to_string(rng() % 5000000)), kKeyLength), r});
        return out;
    }();
    return keys;
}

OrderDefinition nameTag() {
    OrderDefinition d;
    d.tagName = "NAME";
    d.keyExpression = "UPPER(NAME)";
    d.keyLength = kKeyLength;
    return d;
}

void BM_SortMillionKeys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KeyEntry> keys = millionKeys();
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(), [](const KeyEntry& a, const KeyEntry& b) {
            return compareCdxKeys(a.encodedKey, a.recno, b.encodedKey, b.recno) < 0;
        });
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_SortMillionKeys)->Unit(benchmark::kMillisecond);

void BM_BuildTagMillionKeys(benchmark::State& state) {
    const auto path = benchFolder() / "build.cdx";
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KeyEntry> keys = millionKeys();
        Status status = Status::success();
        auto file = createCdxFile(path, status);
        state.ResumeTiming();
        Status built = file->buildOrder(nameTag(), std::move(keys));
        if (!built)
            state.SkipWithError(built.message().c_str());
    }
}
BENCHMARK(BM_BuildTagMillionKeys)->Unit(benchmark::kMillisecond);

void BM_SeekMillionKeys(benchmark::State& state) {
    const auto path = benchFolder() / "seek.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    file->buildOrder(nameTag(), millionKeys());
    IndexOrder* order = file->orders().front();
    std::mt19937 rng(2);
    std::size_t found = 0;
    for (auto _ : state) {
        const KeyEntry& probe = millionKeys()[rng() % millionKeys().size()];
        found += order->seek(std::string_view(probe.encodedKey).substr(0, 12)).found;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_SeekMillionKeys);

void BM_AppendWithThreeTags(benchmark::State& state) {
    const auto dbf = benchFolder() / "APPEND.DBF";
    std::filesystem::remove(benchFolder() / "APPEND.CDX");
    Table::create(dbf, {{"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}, {"D_BEARB", 'D', 8, 0}}, "DBFCDX");
    OpenOptions options;
    options.driver = "DBFCDX";
    options.shared = false;
    Status status = Status::success();
    auto table = Table::open(dbf, options, status);
    table->createOrder("NAME", "", "UPPER(NAME)");
    table->createOrder("NR", "", "NR");
    table->createOrder("DATUM", "", "D_BEARB");
    std::mt19937 rng(3);
    for (auto _ : state) {
        table->append();
        table->fieldPut("NAME", "Name " + std::to_string(rng() % 100000));
        table->fieldPut("NR", Value(double(rng() % 1000000)));
        table->fieldPut("D_BEARB", XDate::fromJulianDay(2451545 + rng() % 5000));
        table->commit();
    }
    state.SetItemsProcessed(state.iterations());
    table->close();
}
BENCHMARK(BM_AppendWithThreeTags);

} // namespace
} // namespace tessarin::xbase

BENCHMARK_MAIN();
