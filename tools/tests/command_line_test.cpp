// Every tool asked for its usage, called wrongly and given a file that is
// not there, as a person at a terminal without a display would: no
// QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY.
#include "support/test_process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

using tessarin::testing::binPath;
using tessarin::testing::ProgramRun;

namespace {

// Starts the tool with the display variables removed, so it must work without a GUI platform. The
// exit code is -1 if the process did not end normally; standard output and standard error are
// decoded as UTF-8.
ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    tool.setProcessEnvironment(environment);
    tool.start(binPath(program), arguments);
    // -1 waits without a time limit.
    const bool ended = tool.waitForFinished(-1);
    return {ended && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

// The first line of each tool's usage.
struct Tool {
    // The name of the binary, resolved through binPath.
    const char* program;
    // The expected start of the usage text. Some entries stop before the end of the line, so they
    // match as a prefix.
    const char* usage;
};

const Tool tools[] = {
    {"tessarin-dbf", "Aufruf: tessarin-dbf info DATEI\n"},
    {"tessarin-reg", "tessarin-reg: die Registrierung von Tessarin ansehen und ändern\n"},
    {"tessarin-dde", "Aufruf: tessarin-dde [--timeout SEKUNDEN] DIENST THEMA"},
    {"tessarin-auto", "Aufruf: tessarin-auto [--timeout SEKUNDEN] PROGID"},
    {"tessarin-cadhost", "Aufruf: tessarin-cadhost [ANGABEN]\n"},
    {"tessarin-dwgpreview", "Aufruf: tessarin-dwgpreview ZEICHNUNG AUSGABE.png\n"},
};

// Both --help and -h must exit 0, print the usage from the start of standard output and write
// nothing to standard error.
TEST(ToolCommandLines, TheUsageAskedForGoesToStandardOutput) {
    for (const Tool& tool : tools) {
        for (const char* asked : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool.program) + " " + asked);
            const ProgramRun run =
                runWithoutDisplay(QString::fromLatin1(tool.program), {QLatin1String(asked)});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(tool.usage))) << run.out.toStdString();
            EXPECT_EQ(run.err, QString()) << run.err.toStdString();
        }
    }
}

// What is wrong, on the first line, then the usage.
TEST(ToolCommandLines, AWrongCallSaysWhatIsWrongThenTheUsage) {
    // Each case pairs a wrong call with the first line its tool must print.
    const struct {
        const char* program;
        QStringList arguments;
        const char* wrong;
    } cases[] = {
        {"tessarin-dbf", {}, "Es fehlen der Befehl und die Datei."},
        {"tessarin-dbf", {"--bogus"}, "Unbekannter Befehl: --bogus"},
        {"tessarin-reg", {}, "Fehler: Es fehlt der Befehl."},
        {"tessarin-reg", {"--bogus"}, "Fehler: Unbekannter Befehl \"--bogus\"."},
        {"tessarin-dde", {}, "Es fehlen Angaben: DIENST, THEMA und request, poke oder execute."},
        {"tessarin-dde", {"VKRX", "SYSTEM", "advise", "X"}, "Unbekannte Transaktion: advise"},
        {"tessarin-dde", {"VKRX", "SYSTEM", "request"}, "Falsche Anzahl von Angaben für request."},
        {"tessarin-dde",
         {"--timeout", "0", "VKRX", "SYSTEM", "request", "X"},
         "--timeout braucht eine ganze Zahl von Sekunden von 1 bis 86400."},
        {"tessarin-auto", {}, "Es fehlen Angaben: PROGID, call, get oder put und das Element."},
        {"tessarin-auto", {"X.Y", "set", "Z"}, "Unbekannte Art des Aufrufs: set"},
        {"tessarin-auto", {"X.Y", "get", "Z", "W"}, "Falsche Anzahl von Angaben für get."},
        {"tessarin-cadhost", {"--bogus"}, "Unbekannte Angabe: --bogus"},
        {"tessarin-cadhost", {"--journal"}, "Wert fehlt für --journal"},
        {"tessarin-dwgpreview", {}, "Es fehlen Angaben: ZEICHNUNG und AUSGABE.png."},
        {"tessarin-dwgpreview", {"a.dwg", "b.png", "c"}, "Zu viele Angaben."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runWithoutDisplay(QString::fromLatin1(c.program), c.arguments);
        // A wrong call exits with 2 and writes nothing to standard output.
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_EQ(run.out, QString()) << run.out.toStdString();
        // Each case's program must have an entry in tools, because the result of find_if is
        // dereferenced directly.
        const Tool& tool = *std::find_if(std::begin(tools), std::end(tools), [&](const Tool& t) {
            return std::string_view(t.program) == c.program;
        });
        // Appending the newline makes the message the whole first line of standard error, not just
        // its prefix.
        const QString wrong = QString::fromUtf8(c.wrong) + QLatin1Char('\n');
        EXPECT_TRUE(run.err.startsWith(wrong)) << run.err.toStdString();
        // The usage only has to appear somewhere after the message.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(tool.usage))) << run.err.toStdString();
    }
}

// A file that is not there is named, in German, and is a failure.
TEST(ToolCommandLines, AMissingFileIsSaidToBeMissing) {
    // The path lies inside a new temporary folder, so the file named FEHLT cannot exist.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("FEHLT"));
    // The exact text each tool must write to standard error for the missing input.
    const struct {
        const char* program;
        QStringList arguments;
        QString said;
    } cases[] = {
        {"tessarin-dbf",
         {"info", missing + ".DBF"},
         QStringLiteral("Die Tabelle %1.DBF wurde nicht gefunden\n").arg(missing)},
        {"tessarin-dbf",
         {"check", missing + ".DBF"},
         QStringLiteral("Die Tabelle %1.DBF wurde nicht gefunden\n").arg(missing)},
        {"tessarin-reg",
         {"import", missing + ".txt"},
         QStringLiteral("Fehler: Die Datei \"%1.txt\" wurde nicht gefunden.\n").arg(missing)},
        {"tessarin-dwgpreview",
         {missing + ".dwg", folder.filePath(QStringLiteral("vorschau.png"))},
         QStringLiteral("Die Zeichnung %1.dwg wurde nicht gefunden.\n").arg(missing)},
        {"tessarin-cadhost",
         {"--play", missing + ".txt"},
         QStringLiteral("tessarin-cadhost: Das Skript %1.txt wurde nicht gefunden\n").arg(missing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(QLatin1Char(' ')).toStdString());
        // Runs through runProgram, which keeps the environment's display settings.
        const ProgramRun run = tessarin::testing::runProgram(QString::fromLatin1(c.program), c.arguments);
        // A missing file exits with 1, unlike a wrong call, which exits with 2.
        EXPECT_EQ(run.exitCode, 1);
        // Standard error must equal the message exactly, so the tool prints nothing else.
        EXPECT_EQ(run.err, c.said);
    }
}

} // namespace
