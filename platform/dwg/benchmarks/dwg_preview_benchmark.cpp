// Previews read per second from the test drawings, as the block chooser
// reads nine of them each time the user scrolls.
#include "dwg/dwg_preview_reader.h"

#include <QDir>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QStringList testDrawings() {
    const QDir data(QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data"));
    QStringList paths;
    for (const QString& name : data.entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name))
        paths << data.filePath(name);
    return paths;
}

void BM_PreviewsFromFiles(benchmark::State& state) {
    const QStringList paths = testDrawings();
    qsizetype shown = 0;
    for (auto _ : state)
        for (const QString& path : paths)
            shown += tessarin::dwg::DwgPreviewReader::readFile(path).isNull() ? 0 : 1;
    state.SetItemsProcessed(state.iterations() * paths.size());
    state.counters["images"] = benchmark::Counter(double(shown), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewsFromFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
