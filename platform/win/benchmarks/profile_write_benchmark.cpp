// A settings write beside many files, against one in an empty folder: the
// program folder of an office holds thousands of drawings and tables beside
// "Kardune.INI", and the write must not pay for them. The time shown is that
// of the write beside the files; "vs_empty" is how many times one in an
// empty folder it takes, written in turns with it, and more than 1.5 marks
// the run as failed.
#include "win/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A folder with a settings file and `files` drawings beside it.
class SettingsFolder {
public:
    explicit SettingsFolder(int files) {
        for (int i = 0; i < files; ++i)
            QFile(dir_.filePath(QStringLiteral("Zeichnung%1.dwg").arg(i, 5, 10, QLatin1Char('0'))))
                .open(QIODevice::WriteOnly);
        tessarin::win::writePrivateProfileString("System", "LoadMap", "0", ini());
    }
    QString ini() const { return dir_.filePath(QStringLiteral("Kardune.INI")); }

    // The time of one write of `value`, which must read back.
    Clock::duration write(const QString& value, benchmark::State& state) const {
        const auto start = Clock::now();
        const bool written = tessarin::win::writePrivateProfileString("System", "Runde", value, ini());
        const auto took = Clock::now() - start;
        if (!written || tessarin::win::getPrivateProfileString("System", "Runde", "", 64, ini()) != value)
            state.SkipWithError("the setting was not written");
        return took;
    }

private:
    QTemporaryDir dir_;
};

void settingsWriteBesideFiles(benchmark::State& state) {
    const SettingsFolder empty(0);
    const SettingsFolder full(int(state.range(0)));
    Clock::duration inEmpty{}, besideFiles{};
    int round = 0;
    for (auto _ : state) {
        const QString value = QString::number(++round);
        inEmpty += empty.write(value, state);
        const Clock::duration took = full.write(value, state);
        besideFiles += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const double ratio = double(besideFiles.count()) / double(std::max<Clock::rep>(inEmpty.count(), 1));
    state.counters["vs_empty"] = ratio;
    if (ratio > 1.5)
        state.SkipWithError(
            ("beside the files a write takes " + std::to_string(ratio) + " times one in an empty folder")
                .c_str());
}
BENCHMARK(settingsWriteBesideFiles)->Arg(1000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
