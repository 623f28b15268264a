// CDX speed: building a tag over a million keys against an in-memory sort of
// the same keys, building a tag into a file that has pages already (a new
// tag, as a table makes one, and a tag rebuilt in its own pages), seeks, and
// table appends that keep three tags in step.
#include "run_folder.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/cdx_node.h"
#include "xbase/index_drivers.h"
#include "xbase/table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace tessarin::xbase {
namespace {

constexpr int kKeyLength = 20;

const std::filesystem::path& benchFolder() {
    static const RunFolder folder("cdx-bench");
    return folder.path();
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

// The first `count` of the million keys.
std::vector<KeyEntry> firstKeys(std::size_t count) {
    return {millionKeys().begin(), millionKeys().begin() + std::ptrdiff_t(count)};
}

OrderDefinition secondTag() {
    OrderDefinition d = nameTag();
    d.tagName = "ZWEITER";
    return d;
}

// Whether the tag holds exactly these keys, in tree order.
bool holdsExactly(IndexFile& file, const std::string& tag, std::vector<KeyEntry> keys) {
    std::sort(keys.begin(), keys.end(), [](const KeyEntry& a, const KeyEntry& b) {
        return compareCdxKeys(a.encodedKey, a.recno, b.encodedKey, b.recno) < 0;
    });
    for (IndexOrder* order : file.orders())
        if (order->definition().tagName == tag) {
            const std::vector<KeyEntry> held = order->entries();
            return held.size() == keys.size() && std::equal(held.begin(), held.end(), keys.begin(),
                                                            [](const KeyEntry& a, const KeyEntry& b) {
                                                                return a.encodedKey == b.encodedKey &&
                                                                       a.recno == b.recno;
                                                            });
        }
    return false;
}

// Whether `check` holds, asked in a child process that sees this process's
// memory as it stands: the check's copies of a million keys leave this
// process's heap as the timed part left it, so that the next round measures
// what it names and not the check.
template <typename Check> bool holdsInAChild(const Check& check) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A new file at path with the tag NAME over the first `count` keys; none
// (the benchmark skipped with the reason) when it cannot be made.
std::unique_ptr<IndexFile> fileWithNameTag(const std::filesystem::path& path, std::size_t count,
                                           benchmark::State& state) {
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    if (file && (status = file->buildOrder(nameTag(), firstKeys(count))))
        return file;
    state.SkipWithError(status.message().c_str());
    return nullptr;
}

// A second tag over state.range(0) keys into a file that holds a tag over
// them already: made empty first and then built in one update, as a table
// makes a tag. Each round starts from a copy of the file with the one tag.
void BM_BuildNewTagIntoAFileWithPages(benchmark::State& state) {
    const auto original = benchFolder() / "one-tag.cdx";
    const auto path = benchFolder() / "second.cdx";
    const std::size_t count = std::size_t(state.range(0));
    if (!fileWithNameTag(original, count, state))
        return;
    Status status = Status::success();
    std::unique_ptr<IndexFile> file;
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
        file = openCdxFile(path, status);
        if (!file) {
            state.SkipWithError(status.message().c_str());
            break;
        }
        std::vector<KeyEntry> keys = firstKeys(count);
        state.ResumeTiming();
        Status built = file->beginUpdate();
        if (built)
            built = file->buildOrder(secondTag(), {});
        if (built)
            built = file->buildOrder(secondTag(), std::move(keys));
        const Status ended = file->endUpdate();
        if (built)
            built = ended;
        if (!built) {
            state.SkipWithError(built.message().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (file && !state.error_occurred() &&
        !holdsInAChild([&] { return holdsExactly(*file, "ZWEITER", firstKeys(count)); }))
        state.SkipWithError("the new tag does not hold its keys");
}
BENCHMARK(BM_BuildNewTagIntoAFileWithPages)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The tag over state.range(0) keys built again in its own pages.
void BM_RebuildTagInItsPages(benchmark::State& state) {
    const std::size_t count = std::size_t(state.range(0));
    const auto file = fileWithNameTag(benchFolder() / "rebuild.cdx", count, state);
    if (!file)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KeyEntry> keys = firstKeys(count);
        state.ResumeTiming();
        Status built = file->buildOrder(nameTag(), std::move(keys));
        if (!built) {
            state.SkipWithError(built.message().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (!state.error_occurred() &&
        !holdsInAChild([&] { return holdsExactly(*file, "NAME", firstKeys(count)); }))
        state.SkipWithError("the rebuilt tag does not hold its keys");
}
BENCHMARK(BM_RebuildTagInItsPages)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SeekMillionKeys(benchmark::State& state) {
    const auto path = benchFolder() / "seek.cdx";
    Status status = Status::success();
    auto file = createCdxFile(path, status);
    if (!file || !(status = file->buildOrder(nameTag(), millionKeys()))) {
        state.SkipWithError(status.message().c_str());
        return;
    }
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
    Status status =
        Table::create(dbf, {{"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}, {"D_BEARB", 'D', 8, 0}}, "DBFCDX");
    OpenOptions options;
    options.driver = "DBFCDX";
    options.shared = false;
    auto table = status ? Table::open(dbf, options, status) : nullptr;
    if (table && (status = table->createOrder("NAME", "", "UPPER(NAME)")) &&
        (status = table->createOrder("NR", "", "NR")))
        status = table->createOrder("DATUM", "", "D_BEARB");
    if (!table || !status) {
        state.SkipWithError(status.message().c_str());
        return;
    }
    std::mt19937 rng(3);
    for (auto _ : state) {
        Status st = table->append();
        if (st)
            st = table->fieldPut("NAME", "Name " + std::to_string(rng() % 100000));
        if (st)
            st = table->fieldPut("NR", Value(double(rng() % 1000000)));
        if (st)
            st = table->fieldPut("D_BEARB", XDate::fromJulianDay(2451545 + rng() % 5000));
        if (st)
            st = table->commit();
        if (!st) {
            state.SkipWithError(st.message().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (Status closed = table->close(); !closed)
        state.SkipWithError(closed.message().c_str());
}
BENCHMARK(BM_AppendWithThreeTags);

} // namespace
} // namespace tessarin::xbase

BENCHMARK_MAIN();
