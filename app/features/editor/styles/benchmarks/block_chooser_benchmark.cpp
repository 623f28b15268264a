// The block chooser over a support folder of thousands of drawings: opening
// (listing, sorting, the list and the first nine previews) and paging by
// nine, which reads only the nine previews shown.
#include "editor/styles/wdlg_dwg_choice.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace tessarin::editor {

namespace {

// A folder of `count` drawings, each a link to one real drawing.
class DrawingFolder {
public:
    explicit DrawingFolder(int count) {
        const QString source =
            QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2004_hatchg.dwg");
        for (int i = 0; i < count; ++i)
            QFile::link(source, dir_.filePath(QStringLiteral("BLOCK%1.dwg").arg(i, 5, 10, QLatin1Char('0'))));
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void BM_ChooserOpens(benchmark::State& state) {
    const DrawingFolder folder(int(state.range(0)));
    for (auto _ : state) {
        WDLGDWGCHOICE chooser(nullptr, {folder.path()});
        benchmark::DoNotOptimize(chooser.entries().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChooserOpens)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ChooserPagesByNine(benchmark::State& state) {
    const DrawingFolder folder(int(state.range(0)));
    WDLGDWGCHOICE chooser(nullptr, {folder.path()});
    int position = 1;
    for (auto _ : state) {
        position = position + WDLGDWGCHOICE::PreviewCount > state.range(0)
                       ? 1
                       : position + WDLGDWGCHOICE::PreviewCount;
        chooser.setScrollPosition(position);
    }
    state.SetItemsProcessed(state.iterations() * WDLGDWGCHOICE::PreviewCount);
}
BENCHMARK(BM_ChooserPagesByNine)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace tessarin::editor
