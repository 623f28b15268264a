// Every tool run with an output that does not take all it writes: standard
// output or an output file under a file-size limit below the output's size
// (`ulimit -f`, SIGXFSZ at its default as a shell leaves it), and standard
// output on a full device. The tool must end on its own with a failure and a
// German line naming the output and the cause, and leave no output file that
// looks done.
#include "support/private_registry.h"
#include "support/test_data.h"
#include "support/test_process.h"
#include "win/registry_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using tessarin::testing::binPath;
using tessarin::testing::PrivateRegistry;
using tessarin::testing::TestProcess;

namespace {

// Where a tool writes what the test cuts.
enum class Output {
    StandardOutput,
    NewFile, // a file named on the command line, written whole or not at all
    Journal, // a file the tool appends to as it goes
};

enum class Cut { None, FileSizeLimit, FullDevice };

// A tool's command line; "@OUT@" stands for the output file.
struct Command {
    const char* name;
    QString program;
    QStringList arguments;
    Output output;
};

struct ToolRun {
    bool exited = false; // on its own, not ended by a signal
    int exitCode = -1;
    QString errors;
};

// Runs `command` with its output at `out` (standard output on the full
// device for Cut::FullDevice), under a limit of `limit` bytes on the size
// of the files it writes for Cut::FileSizeLimit.
ToolRun runCut(const Command& command, const QString& out, Cut cut, qint64 limit) {
    QProcess tool;
    QStringList arguments = command.arguments;
    arguments.replaceInStrings(QStringLiteral("@OUT@"), out);
    if (command.output == Output::StandardOutput)
        tool.setStandardOutputFile(cut == Cut::FullDevice ? QStringLiteral("/dev/full") : out);
    tool.setChildProcessModifier([cut, limit] {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &byDefault, nullptr);
        if (cut == Cut::FileSizeLimit) {
            const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        }
    });
    tool.start(binPath(command.program), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished(-1);
        return run;
    }
    run.exited = tool.exitStatus() == QProcess::NormalExit;
    run.exitCode = tool.exitCode();
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

class ToolsOnACutOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        using namespace tessarin::win;
        RegistryStore store = registry_.store();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("SOFTWARE\\Ausgabe"),
                                     QStringLiteral("Wert %1").arg(i), RegistryValue::string(longText_)),
                      0);
        // Running before the tools call them, so that they attach.
        ASSERT_TRUE(ddeServer_.waitForLine(QStringLiteral("ready")));
        ASSERT_EQ(store.setValue(RootClassesRoot, progId_ + QStringLiteral("\\CLSID"), QString(),
                                 RegistryValue::string(classId_)),
                  0);
        ASSERT_EQ(store.setValue(RootClassesRoot,
                                 QStringLiteral("CLSID\\") + classId_ + QStringLiteral("\\LocalServer32"),
                                 QString(),
                                 RegistryValue::string(binPath(QStringLiteral("ipc_auto_test_server")) +
                                                       QLatin1Char(' ') + classId_)),
                  0);
        ASSERT_TRUE(autoServer_.waitForLine(QStringLiteral("ready")));

        QFile script(folder_.filePath(QStringLiteral("modul.txt")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("request \"%1\" SYSTEM Fläche\n").arg(ddeService_).toUtf8());
    }

    QString scriptFile() const { return folder_.filePath(QStringLiteral("modul.txt")); }
    QString freshFolder() {
        const QString path = folder_.filePath(QString::number(++runs_));
        QDir().mkpath(path);
        return path;
    }

    PrivateRegistry registry_; // the tools inherit TESSARIN_REGISTRY
    // The tools that read the registry need room under the limit for its
    // files (SQLite's shared-memory file takes 32 KB): their outputs are
    // made of this text, so that half of them is more than that.
    const QString longText_ = QStringLiteral("Grünfläche ").repeated(7000);
    QTemporaryDir folder_;
    const QString ddeService_ =
        QStringLiteral("Ausgabe ") + QString::number(QCoreApplication::applicationPid());
    TestProcess ddeServer_{QStringLiteral("ipc_dde_test_server"), {ddeService_, QStringLiteral("SYSTEM")}};
    const QString progId_ = QStringLiteral("Ausgabe.Test");
    const QString classId_ = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    TestProcess autoServer_{QStringLiteral("ipc_auto_test_server"), {classId_}};
    int runs_ = 0;
};

TEST_F(ToolsOnACutOutput, EndWithAFailureThatNamesTheOutput) {
    const QString table =
        QString::fromStdString(tessarin::testing::testData("xbase/fixtures/rooms.dbf").string());
    const QString drawing = QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2004_hatchg.dwg");
    const QString out = QStringLiteral("@OUT@");
    const Command commands[] = {
        {"dbf info", QStringLiteral("tessarin-dbf"), {QStringLiteral("info"), table}, Output::StandardOutput},
        {"dbf dump", QStringLiteral("tessarin-dbf"), {QStringLiteral("dump"), table}, Output::StandardOutput},
        {"dbf check",
         QStringLiteral("tessarin-dbf"),
         {QStringLiteral("check"), table},
         Output::StandardOutput},
        {"reg query",
         QStringLiteral("tessarin-reg"),
         {QStringLiteral("query"), QStringLiteral("HKCU\\SOFTWARE\\Ausgabe")},
         Output::StandardOutput},
        {"reg export",
         QStringLiteral("tessarin-reg"),
         {QStringLiteral("export"), QStringLiteral("HKCU\\SOFTWARE\\Ausgabe"), out},
         Output::NewFile},
        {"dwgpreview", QStringLiteral("tessarin-dwgpreview"), {drawing, out}, Output::NewFile},
        {"dde request",
         QStringLiteral("tessarin-dde"),
         {ddeService_, QStringLiteral("SYSTEM"), QStringLiteral("request"), QStringLiteral("Fläche")},
         Output::StandardOutput},
        {"auto call",
         QStringLiteral("tessarin-auto"),
         {progId_, QStringLiteral("call"), QStringLiteral("ECHO"), longText_},
         Output::StandardOutput},
        {"cadhost help",
         QStringLiteral("tessarin-cadhost"),
         {QStringLiteral("--help")},
         Output::StandardOutput},
        {"cadhost play",
         QStringLiteral("tessarin-cadhost"),
         {QStringLiteral("--play"), scriptFile()},
         Output::StandardOutput},
        {"cadhost play into a journal",
         QStringLiteral("tessarin-cadhost"),
         {QStringLiteral("--play"), scriptFile(), QStringLiteral("--journal"), out},
         Output::Journal},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // Whole, the output shows how much the tool writes.
        const QString whole = freshFolder() + QStringLiteral("/ausgabe");
        const ToolRun uncut = runCut(command, whole, Cut::None, 0);
        ASSERT_TRUE(uncut.exited && uncut.exitCode == 0) << uncut.errors.toStdString();
        const qint64 size = QFileInfo(whole).size();
        ASSERT_GT(size, 1);

        std::vector<Cut> cuts{Cut::FileSizeLimit};
        if (command.output == Output::StandardOutput)
            cuts.push_back(Cut::FullDevice);
        for (const Cut cut : cuts) {
            SCOPED_TRACE(cut == Cut::FullDevice ? "standard output on /dev/full" : "half the size allowed");
            const QString folder = freshFolder();
            const QString file = folder + QStringLiteral("/ausgabe");
            const ToolRun run = runCut(command, file, cut, size / 2);
            EXPECT_TRUE(run.exited) << "ended by a signal";
            if (!run.exited)
                continue;
            EXPECT_NE(run.exitCode, 0) << run.errors.toStdString();
            // The system's cause, as the tool met it.
            const QString cause = cut == Cut::FullDevice
                                      ? QStringLiteral("Auf dem Datenträger ist nicht genug Platz")
                                      : QStringLiteral("Die Datei würde größer, als erlaubt ist");
            EXPECT_TRUE(
                run.errors.contains(QStringLiteral("konnte nicht vollständig geschrieben werden: ") + cause))
                << run.errors.toStdString();
            const QString name = command.output == Output::StandardOutput
                                     ? QStringLiteral("Standardausgabe (%1)")
                                           .arg(cut == Cut::FullDevice ? QStringLiteral("/dev/full")
                                                                       : QFileInfo(file).canonicalFilePath())
                                     : QLatin1Char('"') + file + QLatin1Char('"');
            EXPECT_TRUE(run.errors.contains(name))
                << name.toStdString() << " in " << run.errors.toStdString();
            const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
            if (command.output == Output::NewFile)
                EXPECT_TRUE(QDir(folder).isEmpty(everything))
                    << QDir(folder).entryList(everything).join(QLatin1Char(' ')).toStdString();
        }
    }
}

} // namespace
