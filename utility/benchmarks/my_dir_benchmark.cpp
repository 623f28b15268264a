// Listing a folder of drawings: the project manager lists folders with
// thousands of them in one call.
#include "utility/my_dir.h"

#include "win/local_time.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void listFolder(benchmark::State& state) {
    // The zone is fixed so that each run converts file times under the same rules, whatever the
    // machine's own setting.
    tessarin::win::LocalTimeZone::setFixed(QTimeZone("Europe/Berlin"));
    QTemporaryDir dir;
    const int files = int(state.range(0));
    for (int i = 0; i < files; ++i) {
        // Names are zero-padded to five digits, e.g. Zeichnung00042.dwg, so all 5000 files get
        // distinct names.
        QFile file(dir.filePath(QStringLiteral("Zeichnung%1.dwg").arg(i, 5, 10, QLatin1Char('0'))));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    // The mask is in upper case and the files are in lower case, so each run also pays for the
    // case-blind match.
    const QString mask = dir.filePath(QStringLiteral("*.DWG"));
    for (auto _ : state) {
        const QList<tessarin::utility::MyDirEntry> entries = tessarin::utility::MyDir(mask);
        // A wrong count marks the benchmark as failed rather than timing a listing that missed
        // files.
        if (entries.size() != files)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(entries);
    }
    // Counting files as items makes the report give files listed per second over all iterations.
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(listFolder)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
