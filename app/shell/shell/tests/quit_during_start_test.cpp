// An automation client asks the program to quit while a box of the start is
// up: the real start, in this process, against the real stand-in CAD
// program on a session bus of this test program's own. The start goes no
// further, no box follows, the main window's closing does not run (nothing
// stored, the CAD program neither told to unload its modules nor to quit)
// and the run ends.
#include "cadlink/cad_link_state.h"
#include "gui/scripted_message_service.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "private_session_bus.h"
#include "shell/clsid_jop2000.h"
#include "shell/installation.h"
#include "shell/jop2000.h"
#include "support/private_registry.h"
#include "support/test_process.h"
#include "win/quit_request.h"
#include "win/registry_store.h"
#include "win/win_status.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cctype>

using tessarin::cadlink::test::PrivateSessionBus;
using tessarin::shell::CLSID_JOP2000;
using tessarin::shell::JOP2000;
using tessarin::testing::binPath;

namespace {

// The session bus of this test program's own is set up by program_run_test.cpp.

enum class Cad { Release15, Release14, CannotStart };

struct QuitCase {
    const char* box;
    Cad cad;
    // What must not reach the CAD program once the quit was asked for.
    QStringList neverSent;
    bool cadProgramRunsAfterwards;
};

// Names each case by the letters of its box's caption, in the test's name,
// which stays the same from run to run.
void PrintTo(const QuitCase& c, std::ostream* os) {
    for (const char* letter = c.box; *letter != '\0'; ++letter)
        if (std::isalpha(static_cast<unsigned char>(*letter)))
            *os << *letter;
}

class QuitDuringStart : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override {
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder()));
        qputenv("TESSARIN_WELCOME_MS", "0");
        qputenv("TESSARIN_CADHOST_JOURNAL", QFile::encodeName(home_.filePath("journal.txt")));
        registerCadProgram(GetParam().cad);
        const tessarin::shell::InstallationResult installed =
            tessarin::shell::ensureInstallation(programFolder(), QFileInfo(binPath("tessarin")).path());
        ASSERT_TRUE(installed.ok) << installed.message.toStdString();
    }
    void TearDown() override {
        // The start ran in this process: the main window it made, and with it
        // the DDE service it serves on the bus as the running program, would
        // outlive the test and answer the next program's clients in its place.
        delete application_.APPLICATIONWINDOW();
        PrivateSessionBus::endServers();
        tessarin::cadlink::cadLink() = tessarin::cadlink::CadLinkState();
        for (const char* name : {"TESSARIN_HOME", "TESSARIN_WELCOME_MS", "TESSARIN_CADHOST_JOURNAL"})
            qunsetenv(name);
    }

    QString programFolder() const { return home_.filePath("VUV") + "/"; }

    void registerCadProgram(Cad cad) {
        const QString release = cad == Cad::Release14 ? QStringLiteral("14") : QStringLiteral("15");
        QProcess registration;
        registration.start(binPath("tessarin-cadhost"), {"--register", "--release", release});
        ASSERT_TRUE(registration.waitForFinished(-1));
        ASSERT_EQ(registration.exitCode(), 0);
        tessarin::win::RegistryStore store;
        const QString releaseKey = "Software\\Autodesk\\AutoCAD\\R" + release + ".0";
        tessarin::win::RegistryValue product;
        store.queryValue(tessarin::win::RootLocalMachine, releaseKey, "CurVer", product);
        // Release 14 takes only a profile its user has made.
        store.createKey(tessarin::win::RootCurrentUser,
                        releaseKey + "\\" + product.text + "\\Profiles\\Kardune Tessarin");
        if (cad == Cad::CannotStart) {
            const tessarin::ipc::RegistryClassesRoot classesRoot;
            const std::optional<QString> classId =
                tessarin::ipc::AutomationClient(classesRoot).classIdOf("AutoCAD.Application");
            ASSERT_TRUE(classId);
            store.setValue(
                tessarin::win::RootClassesRoot, "CLSID\\" + *classId + "\\LocalServer32", QString(),
                tessarin::win::RegistryValue::string(home_.filePath("fehlt/acad") + " /Automation"));
        }
    }

    QStringList journal() const {
        QFile file(home_.filePath("journal.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    bool cadProgramRuns() const {
        const tessarin::ipc::RegistryClassesRoot classesRoot;
        tessarin::ipc::AutomationClient client(classesRoot);
        return !client.GetActiveObject("AutoCAD.Application").isNull();
    }

    // A CAD program told to quit just before the box went up may take a while
    // to leave the bus on a busy machine; one started again never leaves it,
    // and the test's time limit ends the wait.
    void waitUntilTheCadProgramLeaves() const {
        while (cadProgramRuns())
            QThread::msleep(50);
    }

    tessarin::testing::PrivateRegistry registry_;
    QTemporaryDir home_;
    tessarin::gui::ScopedScriptedMessages boxes_;
    JOP2000 application_{{{}, binPath("tessarin"), CLSID_JOP2000().toString()}};
};

} // namespace

TEST_P(QuitDuringStart, EndsTheStartAndTheRunWithoutTheMainWindowsClosing) {
    const QuitCase& c = GetParam();
    boxes_->whileShown(QString::fromUtf8(c.box), [this] { application_.QUIT(); });

    EXPECT_EQ(application_.START(), 0);

    EXPECT_TRUE(tessarin::win::QuitRequest::requested());
    ASSERT_FALSE(boxes_->boxes().isEmpty());
    EXPECT_EQ(boxes_->boxes().last().caption, QString::fromUtf8(c.box)) << "no box after the quit";
    ASSERT_NE(application_.APPLICATIONWINDOW(), nullptr);
    EXPECT_FALSE(qobject_cast<QWidget*>(application_.APPLICATIONWINDOW())->isVisible());
    // The closing would store the window's place and unload and quit the CAD program.
    tessarin::win::RegistryStore store;
    EXPECT_NE(store.openKey(tessarin::win::RootCurrentUser, "SOFTWARE\\Ostrel\\Tessarin2000\\Fenster"),
              tessarin::win::StatusSuccess);
    const QStringList sent = journal();
    for (const QString& never : QStringList{"ListArx"} + c.neverSent)
        EXPECT_TRUE(sent.filter(never).isEmpty()) << never.toStdString() << " in\n"
                                                  << sent.join('\n').toStdString();
    if (c.cadProgramRunsAfterwards)
        EXPECT_TRUE(cadProgramRuns());
    else
        waitUntilTheCadProgramLeaves();
}

// The main window closed while a box of the start is up ends the start as
// a quit request does: no box follows and no step reaches for the window.
TEST_P(QuitDuringStart, AMainWindowGoneDuringTheStartEndsIt) {
    const QuitCase& c = GetParam();
    if (QString::fromUtf8(c.box) == QStringLiteral("Linientyp-Informationen")) {
        GTEST_SKIP() << "the main window shows that box itself and cannot be taken away inside it";
    }
    boxes_->whileShown(QString::fromUtf8(c.box), [this] { delete application_.APPLICATIONWINDOW(); });

    EXPECT_EQ(application_.START(), 0);

    EXPECT_FALSE(tessarin::win::QuitRequest::requested());
    ASSERT_FALSE(boxes_->boxes().isEmpty());
    EXPECT_EQ(boxes_->boxes().last().caption, QString::fromUtf8(c.box)) << "no box after the window went";
    EXPECT_EQ(application_.APPLICATIONWINDOW(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachStartBox, QuitDuringStart,
    ::testing::Values(
        // The support path is not written once the quit was asked for.
        QuitCase{"AutoCAD Support-Pfad", Cad::Release15, {"PUT Files.SupportPath", "Application.Quit"}, true},
        // The restart of release 14 had quit the program; it is not started again.
        QuitCase{"AutoCAD Supportpfad", Cad::Release14, {"COMMAND"}, false},
        QuitCase{"Start von AutoCAD", Cad::CannotStart, {}, false},
        // The status bar would ask the CAD program for its version.
        QuitCase{"Linientyp-Informationen", Cad::Release15, {"map_version", "Application.Quit"}, true}));
