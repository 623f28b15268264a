// Milliseconds from starting the program to its welcome window shown and to
// its main window ready (the welcome's minimum time switched off), for first
// starts, each in an empty home that it makes its installation in, and for
// later starts without a CAD program, offscreen in temporary homes with
// private registries. A first start tells the user about the line types and
// the CAD program's support path in boxes, and nobody sits at the offscreen
// desktop: first starts run start_benchmark_program, the same program with
// its boxes answered at once. Later starts show no box and run the real
// executable. Run it under a session bus of its own:
//   dbus-run-session -- start_benchmark [LATER-RUNS] [FIRST-RUNS]
#include "settings/extras_values.h"
#include "settings/program_settings.h"
#include "support/test_process.h"
#include "utility/ini_filespec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct StartTimes {
    qint64 welcome = -1;
    qint64 ready = -1;
    QStringList boxes;
};

QString program(const char* name) {
    return tessarin::testing::binPath(QLatin1String(name));
}

// A home of its own: the installation's folder and the registry.
class Home {
public:
    Home() {
        qputenv("TESSARIN_REGISTRY", QFile::encodeName(scratch_.filePath("registry.db")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch_.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(scratch_.filePath("data")));
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder()));
    }
    QString programFolder() const { return scratch_.filePath("home/VUV") + QLatin1Char('/'); }

private:
    QTemporaryDir scratch_;
};

StartTimes startOnce(const char* executable) {
    StartTimes times;
    QProcess tessarin;
    tessarin.setProcessChannelMode(QProcess::SeparateChannels);
    tessarin.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    tessarin.start(program(executable), {});
    QByteArray seen;
    while (times.ready < 0 && tessarin.waitForReadyRead(60000)) {
        seen += tessarin.readAllStandardError();
        if (times.welcome < 0 && seen.contains("welcome shown"))
            times.welcome = clock.elapsed();
        if (seen.contains("main window ready"))
            times.ready = clock.elapsed();
    }
    QProcess quit;
    quit.setStandardOutputFile(QProcess::nullDevice());
    quit.start(program("tessarin-auto"), {"Tessarin2000.Application", "call", "QUIT"});
    quit.waitForFinished(30000);
    tessarin.waitForFinished(30000);
    seen += tessarin.readAllStandardError();
    static const QRegularExpression answered(QStringLiteral("box answered: (.*)"));
    for (const QRegularExpressionMatch& match : answered.globalMatch(QString::fromLocal8Bit(seen)))
        times.boxes << match.captured(1);
    if (times.ready < 0)
        std::fprintf(stderr, "the program did not get ready:\n%s\n", seen.constData());
    return times;
}

qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

QString listed(const QList<qint64>& values) {
    QStringList texts;
    for (const qint64 value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
}

void report(const char* what, const QList<qint64>& welcome, const QList<qint64>& ready) {
    std::printf("%s welcome shown %lld ms, main window ready %lld ms (medians of %lld; ready: %s)\n", what,
                static_cast<long long>(median(welcome)), static_cast<long long>(median(ready)),
                static_cast<long long>(ready.size()), qPrintable(listed(ready)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int laterRuns = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int firstRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "tessarin.start.info=true");
    qputenv("TESSARIN_WELCOME_MS", "0");

    // A first start makes the installation and starts the stand-in CAD
    // program, as the installation asks for one. The last home made is kept
    // for the later starts, with no CAD program wanted.
    QList<qint64> welcome, ready;
    QStringList firstBoxes;
    const auto firstStart = [&] {
        const StartTimes first = startOnce("start_benchmark_program");
        welcome << first.welcome;
        ready << first.ready;
        firstBoxes = first.boxes;
    };
    for (int i = 1; i < firstRuns; ++i) {
        const Home home;
        firstStart();
    }
    const Home home;
    firstStart();
    report("first start:", welcome, ready);
    std::printf("  boxes a first start shows: %s\n", qPrintable(firstBoxes.join(QStringLiteral(", "))));
    tessarin::utility::IniFileSpec ini(home.programFolder() + tessarin::settings::kIniFile);
    tessarin::settings::kLoadMap.setValue(ini, QStringLiteral("0"));

    QList<qint64> laterWelcome, laterReady;
    for (int i = 0; i < laterRuns; ++i) {
        const StartTimes later = startOnce("tessarin");
        laterWelcome << later.welcome;
        laterReady << later.ready;
    }
    report("later start:", laterWelcome, laterReady);
    const bool allReady = !ready.contains(-1) && !laterReady.contains(-1);
    return allReady ? 0 : 1;
}
