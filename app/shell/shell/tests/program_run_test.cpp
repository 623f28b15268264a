// The real program, started offscreen in a temporary home under a session
// bus of this test program's own (the program serves fixed names such as
// "VKRX" that other test programs serve at the same time): automation clients
// reach it, a second start hands over to it, QUIT ends it orderly and it
// leaves nothing on the bus, nor in the folder it was started from; QUIT while
// a box of the start is up ends it too, and leaves the CAD program running as
// it was.
#include "catalogue/db_lin_typ.h"
#include "harrowin/db_general_db_server.h"
#include "ipc/automation_client.h"
#include "ipc/bus_names.h"
#include "ipc/registry_classes_root.h"
#include "private_session_bus.h"
#include "shell/clsid_jop2000.h"
#include "shell/installation.h"
#include "shell/jop2000.h"
#include "support/private_registry.h"
#include "support/test_process.h"
#include "testing/bound_by_file_permissions.h"
#include "utility/ini_filespec.h"
#include "win/win_status.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::shell::CLSID_JOP2000;
using tessarin::testing::binPath;
using tessarin::testing::runProgram;

namespace {

const auto* privateBus = ::testing::AddGlobalTestEnvironment(new tessarin::cadlink::test::PrivateSessionBus);

bool onBus(const QString& name) {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
}

// Waits until the condition holds, however long a busy machine takes: the
// test's time limit bounds the wait.
template <typename Condition> bool waitFor(Condition condition) {
    while (!condition())
        QThread::msleep(50);
    return true;
}

QString automationAnswer(const QStringList& arguments) {
    return runProgram("tessarin-auto", QStringList{"Tessarin2000.Application"} + arguments).out.trimmed();
}

// Waits until `condition` holds or the program has ended, gathering in
// `said` what it writes meanwhile: a program whose log is never read would
// stop at a full pipe, and one that ended early is reported with its words
// instead of being waited for until the test's time runs out.
template <typename Condition> bool waitWhileItRuns(QProcess& program, QString& said, Condition condition) {
    return waitFor([&] {
        program.waitForReadyRead(100);
        said += QString::fromUtf8(program.readAllStandardError());
        return condition() || program.state() == QProcess::NotRunning;
    });
}

// Waits until the program's developer log, where it also writes the
// message of its box, holds `words`, or the program has ended; `said`
// gathers what it wrote.
bool waitUntilItSays(QProcess& program, const QString& words, QString& said) {
    return waitWhileItRuns(program, said, [&] { return said.contains(words); });
}

bool cadProgramOnBus() {
    const tessarin::ipc::RegistryClassesRoot classesRoot;
    return !tessarin::ipc::AutomationClient(classesRoot).GetActiveObject("AutoCAD.Application").isNull();
}

// Whether the registry holds any of the program's own automation entries.
bool automationRegistered(const tessarin::testing::PrivateRegistry& registry) {
    const QString clsid = CLSID_JOP2000().toString();
    for (const QString& key : {QStringLiteral("Tessarin2000.Application"),
                               QStringLiteral("Tessarin2000.Application.15"), "CLSID\\" + clsid}) {
        if (registry.store().openKey(tessarin::win::RootClassesRoot, key) == tessarin::win::StatusSuccess)
            return true;
    }
    return false;
}

// The installation as a first start makes it, in the folder "VUV" of
// `home`; answers that folder, "" when it could not be made (which the
// test is told).
QString installedProgramFolder(const QTemporaryDir& home) {
    const QString programFolder = home.filePath("VUV") + "/";
    const tessarin::shell::InstallationResult installed =
        tessarin::shell::ensureInstallation(programFolder, QFileInfo(binPath("tessarin")).path());
    EXPECT_TRUE(installed.ok) << installed.message.toStdString();
    return installed.ok ? programFolder : QString();
}

// This test program as the running program that a second start meets: the
// installation in a temporary home, a private registry, the program's class
// served on this test's bus; ready() says whether that could be set up.
class RunningHere {
public:
    RunningHere() {
        const QString programFolder = installedProgramFolder(home_);
        if (programFolder.isEmpty())
            return;
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder));
        if (onBus(busName())) {
            ADD_FAILURE() << "another program serves the class on this bus";
            return;
        }
        program_.INIT();
        ready_ = !program_.attachedToRunning() && onBus(busName());
    }
    ~RunningHere() {
        program_.shutDownComponent();
        qunsetenv("TESSARIN_HOME");
    }
    RunningHere(const RunningHere&) = delete;
    RunningHere& operator=(const RunningHere&) = delete;

    static QString busName() { return tessarin::ipc::automationBusName(CLSID_JOP2000().toString()); }
    bool ready() const { return ready_; }
    tessarin::shell::JOP2000& program() { return program_; }

private:
    tessarin::testing::PrivateRegistry registry_;
    QTemporaryDir home_;
    tessarin::shell::JOP2000 program_{{{}, binPath("tessarin"), CLSID_JOP2000().toString()}};
    bool ready_ = false;
};

} // namespace

TEST(ProgramRun, ServesAutomationHandsASecondStartOverAndQuitsOrderly) {
    tessarin::testing::PrivateRegistry registry;
    QTemporaryDir home;
    // The installation as a first start makes it, then with the log on and
    // no CAD program to start.
    const QString programFolder = installedProgramFolder(home);
    ASSERT_FALSE(programFolder.isEmpty());
    // The line types as a first start leaves them: making them tells the user
    // to wait in a box, which nobody would close here.
    ASSERT_TRUE(dbGeneralDBServer::CreateTable(programFolder + "LINTYP.DBF",
                                               tessarin::catalogue::dbLinTyp::Structure(), "DBFNTX"));
    tessarin::utility::IniFileSpec(programFolder + "Kardune.INI")
        .WriteInt("System", "Logging", 1)
        .WriteString("System", "LoadMap", "0");
    qputenv("TESSARIN_HOME", QFile::encodeName(programFolder));
    qputenv("TESSARIN_WELCOME_MS", "0");
    const QString busName = tessarin::ipc::automationBusName(CLSID_JOP2000().toString());
    ASSERT_FALSE(onBus(busName)) << "another program serves the class on this bus";

    // Started from a folder that is not its own: nothing of the program is
    // looked for or left there.
    QTemporaryDir startFolder;
    QProcess program;
    program.setWorkingDirectory(startFolder.path());
    program.start(binPath("tessarin"), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return onBus(busName); }));
    EXPECT_TRUE(waitFor([] { return automationAnswer({"get", "VISIBLE"}) == "TRUE"; }));
    EXPECT_TRUE(onBus(tessarin::ipc::ddeBusName("VKRX")));
    // The service is the real one: its topics answer.
    EXPECT_EQ(runProgram("tessarin-dde", {"VKRX", "SYSTEM", "request", "VUV-PFAD"}).out,
              programFolder + "\n");
    EXPECT_EQ(runProgram("tessarin-dde", {"VKRX", "FESTSETZUNG", "request", "POPUPVISIBLE"}).out, "0\n");
    EXPECT_EQ(automationAnswer({"call", "GETSYSTEMINFO", "vuv-pfad"}), programFolder);
    EXPECT_EQ(automationAnswer({"call", "GETSYSTEMINFO", "SYS-PFAD"}), home.filePath("SYS") + "/");

    // A second start hands over to the running program and ends.
    const auto second = runProgram("tessarin", {});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(onBus(busName));

    EXPECT_TRUE(automationAnswer({"call", "QUIT"}).startsWith("<Objekt"));
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(onBus(busName));
    EXPECT_FALSE(onBus(tessarin::ipc::ddeBusName("VKRX")));
    EXPECT_EQ(QDir(startFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // The computer-named log, not the DDE service's "arc2vkrx.log" beside it.
    const QStringList logs = QDir(programFolder).entryList({"*.LOG"}, QDir::Files | QDir::CaseSensitive);
    ASSERT_EQ(logs.size(), 1);
    QFile log(programFolder + logs.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    // The CAD link may log while the globals are set up, before "Start...".
    EXPECT_GE(lines.indexOf(QRegularExpression(".*\tStart\\.\\.\\.")), 0) << lines.first().toStdString();
    EXPECT_GE(lines.indexOf(QRegularExpression(".*\tActiveX-Anfrage: GetSystemInfo VUV-PFAD")), 0);
    // QUIT ends the run without the main window's closing, which would write
    // the last line and store the window's place.
    EXPECT_FALSE(lines.last().endsWith("\tEnde...")) << lines.last().toStdString();
    EXPECT_NE(
        registry.store().openKey(tessarin::win::RootCurrentUser, "SOFTWARE\\Ostrel\\Tessarin2000\\Fenster"),
        tessarin::win::StatusSuccess);
    qunsetenv("TESSARIN_HOME");
    qunsetenv("TESSARIN_WELCOME_MS");
}

// A second start while a program runs (here this test program, with its
// main window minimised) asks that program over the bus to bring its main
// window to the front, restored, and ends; what it did it says in words.
TEST(ProgramRun, ASecondStartBringsTheRunningProgramsWindowToTheFrontAndSaysSo) {
    RunningHere running;
    ASSERT_TRUE(running.ready());
    QMainWindow window;
    running.program().setMainWindow(&window);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());

    // The running program answers from its event loop while the second
    // start waits for it.
    QProcess second;
    second.start(binPath("tessarin"), {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 600000));
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("Das Programm läuft bereits; sein Hauptfenster wurde nach vorn geholt"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("class not registered")) << said.toStdString();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(onBus(RunningHere::busName()));
}

// A second start while the running program does not answer (here this test
// program, which holds the program's name on the bus but does not come back
// to its event loop until the second start has ended) gives up waiting for
// it, says so and ends with 1.
TEST(ProgramRun, ASecondStartWhoseRunningProgramDoesNotAnswerEndsWithOne) {
    RunningHere running;
    ASSERT_TRUE(running.ready());

    QProcess second;
    second.start(binPath("tessarin"), {});
    ASSERT_TRUE(second.waitForStarted());
    // Waits without serving the event loop, where the running program's
    // answers come from.
    ASSERT_TRUE(second.waitForFinished(-1));
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("Das Programm läuft bereits, holte aber sein Hauptfenster nicht nach vorn"))
        << said.toStdString();
    EXPECT_TRUE(onBus(RunningHere::busName()));
}

TEST(ProgramRun, TheUnregisterSwitchRemovesTheEntriesAndStartsNoWindow) {
    tessarin::testing::PrivateRegistry registry;
    const auto run = runProgram("tessarin", {"-unregserver"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(registry.store().openKey(tessarin::win::RootClassesRoot, "Tessarin2000.Application"),
              tessarin::win::StatusFileNotFound);
    const auto registering = runProgram("tessarin", {"-RegServer"});
    EXPECT_EQ(registering.exitCode, 0);
    EXPECT_EQ(registry.store().openKey(tessarin::win::RootClassesRoot, "Tessarin2000.Application"),
              tessarin::win::StatusSuccess);
}

// The program started as `ulimit -f` leaves a shell's commands: a limit on
// the size of the files it writes (here nothing may be written), and the
// signal that limit sends at its default, which ends a process. Taking its
// entries out of the registry writes, and the limit refuses it: the program
// is not ended by the signal but says that it cannot use the registry file,
// and goes on until the test ends it.
TEST(ProgramRun, AFileSizeLimitDoesNotEndTheProgram) {
    tessarin::testing::PrivateRegistry registry;
    ASSERT_EQ(runProgram("tessarin", {"-RegServer"}).exitCode, 0);
    QProcess program;
    program.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit nothing{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &nothing);
    });
    program.start(binPath("tessarin"), {"-unregserver"});
    QString said;
    EXPECT_TRUE(waitUntilItSays(program, "kann nicht benutzt werden", said));
    EXPECT_FALSE(program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::CrashExit)
        << "ended by a signal: " << said.toStdString();
    program.kill();
    program.waitForFinished(-1);
}

// The real program with the real stand-in CAD program: the stand-in's
// support path lacks the program's folders, so the start shows the box
// "AutoCAD Support-Pfad" and waits for it to be answered. QUIT from a client
// ends the program; the CAD program is neither told to unload the product
// family's modules nor to quit (a stand-in started for a client ends by
// itself when its last client has gone), nor is its support path written,
// and the window's place is not stored.
TEST(ProgramRun, QuitWhileAStartBoxIsUpEndsTheProgramAndLeavesTheCadProgramAsItWas) {
    tessarin::testing::PrivateRegistry registry;
    QTemporaryDir home;
    const QString programFolder = home.filePath("VUV") + "/";
    const QString journalFile = home.filePath("journal.txt");
    qputenv("TESSARIN_CADHOST_JOURNAL", QFile::encodeName(journalFile));
    const tessarin::shell::InstallationResult installed =
        tessarin::shell::ensureInstallation(programFolder, QFileInfo(binPath("tessarin")).path());
    ASSERT_TRUE(installed.ok) << installed.message.toStdString();
    ASSERT_TRUE(dbGeneralDBServer::CreateTable(programFolder + "LINTYP.DBF",
                                               tessarin::catalogue::dbLinTyp::Structure(), "DBFNTX"));
    qputenv("TESSARIN_HOME", QFile::encodeName(programFolder));
    qputenv("TESSARIN_WELCOME_MS", "0");
    const auto journal = [&journalFile] {
        QFile file(journalFile);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };

    QProcess program;
    program.start(binPath("tessarin"), {});
    ASSERT_TRUE(program.waitForStarted());
    // The box follows the read of the support path.
    ASSERT_TRUE(waitFor([&] { return !journal().filter("GET Files.SupportPath").isEmpty(); }))
        << journal().join('\n').toStdString();
    EXPECT_TRUE(automationAnswer({"call", "QUIT"}).startsWith("<Objekt"));
    ASSERT_TRUE(program.waitForFinished(-1)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const QStringList sent = journal();
    EXPECT_TRUE(sent.filter("ListArx").isEmpty()) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.filter("Application.Quit").isEmpty()) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.filter("PUT Files.SupportPath").isEmpty()) << sent.join('\n').toStdString();
    EXPECT_NE(
        registry.store().openKey(tessarin::win::RootCurrentUser, "SOFTWARE\\Ostrel\\Tessarin2000\\Fenster"),
        tessarin::win::StatusSuccess);
    tessarin::cadlink::test::PrivateSessionBus::endServers();
    for (const char* name : {"TESSARIN_HOME", "TESSARIN_WELCOME_MS", "TESSARIN_CADHOST_JOURNAL"})
        qunsetenv(name);
}

// The programs copied into a folder named VUV, as an office installs them,
// started by a user who may write there or not: the first start makes the
// installation in that folder and registers the stand-in beside it; where
// the folder cannot be written, the start says so and ends with 1, leaving
// the folder, the folder around it and the CAD program's registration as
// they were.
namespace {

void startFromAFolderNamedVuv(bool writable) {
    tessarin::testing::PrivateRegistry registry;
    QTemporaryDir office;
    const QString vuv = office.filePath("VUV");
    ASSERT_TRUE(QDir().mkpath(vuv));
    for (const char* name : {"tessarin", "tessarin-cadhost"}) {
        ASSERT_TRUE(QFile::copy(binPath(name), vuv + "/" + name)) << name;
    }
    if (!writable) {
        ASSERT_TRUE(QFile::setPermissions(vuv, QFile::ReadOwner | QFile::ExeOwner));
    }
    qunsetenv("TESSARIN_HOME");
    qputenv("TESSARIN_WELCOME_MS", "0");
    const auto cadProgramRegistered = [&registry] {
        return registry.store().openKey(tessarin::win::RootClassesRoot, "AutoCAD.Application") ==
               tessarin::win::StatusSuccess;
    };
    ASSERT_FALSE(cadProgramRegistered());

    QTemporaryDir startFolder;
    QProcess program;
    program.setWorkingDirectory(startFolder.path());
    program.start(vuv + "/tessarin", {});
    ASSERT_TRUE(program.waitForStarted());
    QString said;
    if (writable) {
        // The first start goes on to start the CAD program it registered: it
        // is asked to quit once that program is on the bus, where the test
        // ends it, rather than while it starts, when it would come up after
        // this test in the next one's place.
        waitWhileItRuns(program, said, [] { return cadProgramOnBus(); });
    } else {
        EXPECT_TRUE(waitUntilItSays(program, "nicht beschreibbar", said));
    }
    // Ended by a client, whichever box is up.
    waitWhileItRuns(program, said,
                    [] { return onBus(tessarin::ipc::automationBusName(CLSID_JOP2000().toString())); });
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended early: " << said.toStdString();
    automationAnswer({"call", "QUIT"});
    ASSERT_TRUE(program.waitForFinished(-1)) << "the program did not end";
    said += QString::fromUtf8(program.readAllStandardError());
    tessarin::cadlink::test::PrivateSessionBus::endServers();
    QFile::setPermissions(vuv, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qunsetenv("TESSARIN_WELCOME_MS");

    if (writable) {
        EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
        for (const char* name : {"Kardune.INI", "DATABASE.DBF", "VKRX.DBF"}) {
            EXPECT_TRUE(QFile::exists(vuv + "/" + name)) << name;
        }
        EXPECT_TRUE(QFile::exists(office.filePath("SYS/VERSION.DAT")));
        EXPECT_TRUE(cadProgramRegistered());
    } else {
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_TRUE(said.contains("Der Ordner " + vuv + " ist nicht beschreibbar.")) << said.toStdString();
        EXPECT_EQ(QDir(vuv).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"tessarin", "tessarin-cadhost"}));
        EXPECT_EQ(QDir(office.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"VUV"});
        EXPECT_FALSE(cadProgramRegistered());
        EXPECT_FALSE(automationRegistered(registry));
    }
    EXPECT_EQ(QDir(startFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace

TEST(ProgramRun, ProgramsInAWritableFolderNamedVuvInstallThere) {
    startFromAFolderNamedVuv(true);
}

// A first start that cannot make its installation (here a file stands where
// a folder of its path belongs, which stops root too) says so, ends with 1
// and takes back the automation entries it wrote when it began: no client
// is sent to a program that cannot start.
TEST(ProgramRun, AStartThatCannotInstallLeavesNoAutomationEntries) {
    tessarin::testing::PrivateRegistry registry;
    QTemporaryDir office;
    QFile blocker(office.filePath("Datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TESSARIN_HOME", QFile::encodeName(office.filePath("Datei/VUV")));
    qputenv("TESSARIN_WELCOME_MS", "0");
    QProcess program;
    program.start(binPath("tessarin"), {});
    ASSERT_TRUE(program.waitForStarted());
    QString said;
    EXPECT_TRUE(waitUntilItSays(program, "nicht anlegen", said));
    // Until the box is answered the program serves its clients.
    EXPECT_TRUE(automationRegistered(registry));
    automationAnswer({"call", "QUIT"});
    ASSERT_TRUE(program.waitForFinished(-1)) << "the program did not end";
    tessarin::cadlink::test::PrivateSessionBus::endServers();
    qunsetenv("TESSARIN_HOME");
    qunsetenv("TESSARIN_WELCOME_MS");

    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_FALSE(automationRegistered(registry));
    EXPECT_EQ(QDir(office.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Datei"});
}

TEST(ProgramRun, ProgramsInAReadOnlyFolderNamedVuvSaySoAndLeaveNothingBehind) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    startFromAFolderNamedVuv(false);
}
