// Milliseconds from starting the real program to its welcome window shown
// and to its main window ready (the welcome's minimum time switched off), for
// a first start in an empty home and for later starts. Runs the program
// offscreen in a temporary home with a private registry; run it under a
// session bus of its own:
//   dbus-run-session -- start_benchmark [RUNS]
#include "support/test_process.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct StartTimes {
    qint64 welcome = -1;
    qint64 ready = -1;
};

QString program(const char* name) {
    return tessarin::testing::binPath(QLatin1String(name));
}

StartTimes startOnce() {
    StartTimes times;
    QProcess tessarin;
    tessarin.setProcessChannelMode(QProcess::SeparateChannels);
    tessarin.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    tessarin.start(program("tessarin"), {});
    QByteArray seen;
    while (times.ready < 0 && tessarin.waitForReadyRead(20000)) {
        seen += tessarin.readAllStandardError();
        if (times.welcome < 0 && seen.contains("welcome shown"))
            times.welcome = clock.elapsed();
        if (seen.contains("main window ready"))
            times.ready = clock.elapsed();
    }
    QProcess::execute(program("tessarin-auto"), {"Tessarin2000.Application", "call", "QUIT"});
    tessarin.waitForFinished(20000);
    return times;
}

qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir scratch;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "tessarin.start.info=true");
    qputenv("TESSARIN_WELCOME_MS", "0");
    qputenv("TESSARIN_REGISTRY", QFile::encodeName(scratch.filePath("registry.db")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath("data")));
    qputenv("TESSARIN_HOME", QFile::encodeName(scratch.filePath("home/VUV")));

    const StartTimes first = startOnce();
    QList<qint64> welcome, ready;
    for (int i = 0; i < runs; ++i) {
        const StartTimes later = startOnce();
        welcome << later.welcome;
        ready << later.ready;
    }
    std::printf("first start:  welcome shown %lld ms, main window ready %lld ms\n",
                static_cast<long long>(first.welcome), static_cast<long long>(first.ready));
    std::printf("later start:  welcome shown %lld ms, main window ready %lld ms (median of %d)\n",
                static_cast<long long>(median(welcome)), static_cast<long long>(median(ready)), runs);
    return first.ready < 0 || median(ready) < 0 ? 1 : 0;
}
