#include <QApplication>
#include <benchmark/benchmark.h>

// main() for benchmarks of widgets and item models: a QApplication on the
// offscreen platform, then the registered benchmarks.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
