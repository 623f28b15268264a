// Speed of the NTX driver: building over a million keys against sorting the
// same keys in memory, seeks on the built file, and appends to a table with
// two NTX orders attached.
#include "xbase/index_drivers.h"
#include "xbase/ntx_key_codec.h"
#include "xbase/table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace tessarin::xbase;

namespace {

// Builds a folder name from the process id and creates it on every call. Because
// create_directories leaves an existing folder alone, repeated calls return the same folder, and a
// benchmark that removed it gets a new one on its next call.
std::filesystem::path scratch() {
    auto dir = std::filesystem::temp_directory_path() / ("ntx-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A million ten-byte names in random order, as UPPER(NAME) on a C(10) field gives them.
const std::vector<KeyEntry>& keys(std::size_t count) {
    // The keys are made once and rebuilt only when a different count is asked for. The fixed seed
    // means a given count always yields the same keys, so the sort and build benchmarks work on
    // identical input.
    static std::vector<KeyEntry> entries;
    if (entries.size() != count) {
        std::mt19937 random(1);
        entries.clear();
        // Record numbers rise from 1 in generation order while the keys are random, so the source
        // is unsorted by key but sorted by record number.
        for (std::uint32_t r = 1; r <= count; ++r) {
            std::string key(10, ' ');
            // Each name has 4 to 10 letters (4 + 0..6), and the rest of the ten bytes stay spaces.
            for (std::size_t i = 0, n = 4 + random() % 7; i < n; ++i)
                key[i] = char('A' + random() % 26);
            entries.push_back({key, r});
        }
    }
    return entries;
}

OrderDefinition nameOrder() {
    OrderDefinition d;
    d.keyExpression = "UPPER(NAME)";
    d.keyLength = 10;
    return d;
}

// Baseline for BM_NtxBuild: the same keys sorted with std::sort, with equal names ordered by
// record number.
void BM_SortKeysInMemory(benchmark::State& state) {
    const auto& source = keys(std::size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is made outside the timing because the sort works in place. Without a fresh
        // copy, each later iteration would sort already sorted keys.
        std::vector<KeyEntry> copy = source;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [](const KeyEntry& a, const KeyEntry& b) {
            const int c = a.encodedKey.compare(b.encodedKey);
            return c != 0 ? c < 0 : a.recno < b.recno;
        });
        benchmark::DoNotOptimize(copy.data());
    }
    // Items are keys, so the reported rate is keys sorted per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortKeysInMemory)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NtxBuild(benchmark::State& state) {
    const auto& source = keys(std::size_t(state.range(0)));
    const auto path = scratch() / "BUILD.NTX";
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is moved into createNtxFile, so each iteration needs its own untimed copy of
        // the source.
        std::vector<KeyEntry> copy = source;
        state.ResumeTiming();
        Status status = Status::success();
        // Each iteration rebuilds BUILD.NTX at the same path. The returned file is dropped when
        // the iteration ends.
        auto file = createNtxFile(path, nameOrder(), std::move(copy), status);
        if (!file)
            state.SkipWithError(status.message().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(scratch());
}
BENCHMARK(BM_NtxBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NtxSeek(benchmark::State& state) {
    const auto& source = keys(1000000);
    const auto path = scratch() / "SEEK.NTX";
    Status status = Status::success();
    // The million-key file is built once, outside the timed loop, so only the seeks are measured.
    auto file = createNtxFile(path, nameOrder(), source, status);
    IndexOrder& order = *file->orders()[0];
    std::mt19937 random(2);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::string& key = source[random() % source.size()].encodedKey;
        // Seeks use the first four bytes of a stored key. Every name has at least four letters, so
        // the prefix is letters only and usually matches a stored key.
        found += order.seek(std::string_view(key).substr(0, 4)).found;
    }
    // The sum of the found flags divided by the iterations gives the share of seeks that found a
    // key.
    state.counters["found"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    // The file is released before its folder is removed.
    file.reset();
    std::filesystem::remove_all(scratch());
}
BENCHMARK(BM_NtxSeek);

// One key inserted into `order` of `file` in an update of its own, as an
// append does it.
Status insertUnderLock(IndexFile& file, IndexOrder& order, const std::string& key, std::uint32_t recno) {
    // Nothing is inserted unless the update could begin.
    if (Status begun = file.beginUpdate(); !begun)
        return begun;
    const Status inserted = order.insertKey(key, recno);
    // endUpdate runs even after a failed insert, so a begun update is always ended.
    const Status ended = file.endUpdate();
    // An insert failure wins over the end's result. After a successful insert, the end's status is
    // returned.
    return inserted ? ended : inserted;
}

// Driver level: every append inserts a key into two NTX files, each change
// under the file's lock with the version counter checked and bumped.
void BM_NtxInsertIntoTwoOrders(benchmark::State& state) {
    const auto dir = scratch();
    Status status = Status::success();
    // Both files start empty. The second is created only if the first succeeded, so status keeps
    // the first failure.
    auto names = createNtxFile(dir / "NAME.NTX", nameOrder(), {}, status);
    OrderDefinition number;
    number.keyExpression = "NR";
    number.keyType = KeyType::Numeric;
    number.keyLength = 8;
    auto numbers = names ? createNtxFile(dir / "NR.NTX", number, {}, status) : nullptr;
    if (!names || !numbers) {
        state.SkipWithError(status.message().c_str());
        return;
    }
    IndexOrder& a = *names->orders()[0];
    IndexOrder& b = *numbers->orders()[0];
    std::mt19937 random(3);
    std::uint32_t recno = 0;
    for (auto _ : state) {
        ++recno;
        std::string key(10, ' ');
        for (std::size_t i = 0; i < 8; ++i)
            key[i] = char('A' + random() % 26);
        Status inserted = insertUnderLock(*names, a, key, recno);
        if (inserted)
            inserted = insertUnderLock(*numbers, b, b.encodeKey(double(random() % 1000000)), recno);
        if (!inserted) {
            state.SkipWithError(inserted.message().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    names.reset();
    numbers.reset();
    std::filesystem::remove_all(dir);
}
// Every iteration adds to the same two files, so the fixed count also fixes their final size.
BENCHMARK(BM_NtxInsertIntoTwoOrders)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// Table level: append a record and fill two fields, both orders kept in step.
void BM_TableAppendWithTwoNtxOrders(benchmark::State& state) {
    const auto dir = scratch();
    const Structure structure = {{"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}};
    Status status = Table::create(dir / "APPEND.DBF", structure, "DBFNTX");
    auto table =
        status ? Table::open(dir / "APPEND.DBF", OpenOptions{true, false, "DBFNTX"}, status) : nullptr;
    // The second index is created only when the table opened and the first index succeeded.
    if (table && (status = table->createIndex(dir / "APNAME.NTX", "UPPER(NAME)")))
        status = table->createIndex(dir / "APNR.NTX", "NR");
    if (!table || !status) {
        state.SkipWithError(status.message().c_str());
        return;
    }
    std::mt19937 random(4);
    for (auto _ : state) {
        std::string name;
        // Twelve lowercase letters go into the 20-byte NAME field. The name order uppercases them.
        for (int i = 0; i < 12; ++i)
            name.push_back(char('a' + random() % 26));
        Status appended = table->append();
        if (appended)
            appended = table->fieldPut("NAME", Value(name));
        if (appended)
            appended = table->fieldPut("NR", Value(double(random() % 1000000)));
        if (!appended) {
            state.SkipWithError(appended.message().c_str());
            break;
        }
    }
    // The table is closed before its folder is removed, and a failed close is reported.
    if (Status closed = table->close(); !closed)
        state.SkipWithError(closed.message().c_str());
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TableAppendWithTwoNtxOrders)->Iterations(50000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
