// The CAD link against the real stand-in CAD program, in both releases, on
// the test program's own session bus; what reached the CAD program is read
// from its journal.
#include "cad_fixture.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_start.h"
#include "cadlink/iacad_application.h"
#include "cadlink/link_settings.h"
#include "core/clock.h"
#include "fennick/named_globals.h"
#include "fennick/registry_functions.h"
#include "ipc/automation_object.h"
#include "private_session_bus.h"
#include "win/registry_store.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace tessarin::cadlink;
using namespace tessarin::cadlink::test;

namespace {

const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

const QString extras = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

class BothReleases : public ::testing::TestWithParam<const char*> {
protected:
    CadFixture cad{QString::fromLatin1(GetParam())};
    bool r14() const { return cad.release == QLatin1String("14"); }
};

INSTANTIATE_TEST_SUITE_P(Release, BothReleases, ::testing::Values("14", "15"),
                         [](const auto& info) { return std::string("R") + info.param; });

QString profilesKey() {
    tessarin::win::RegistryValue product;
    tessarin::win::RegistryStore().queryValue(tessarin::win::RootLocalMachine,
                                              QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0"),
                                              QStringLiteral("CurVer"), product);
    return QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0\\") + product.text +
           QStringLiteral("\\Profiles");
}

} // namespace

TEST_P(BothReleases, ProgIdFollowsAcadVersion) {
    // Nothing runs yet: no ProgID finds a CAD program, and asking starts none.
    for (const char* version : {"", "14", "15"}) {
        cad.writeIni(QStringLiteral("System"), QStringLiteral("ACADVERSION"), QString::fromLatin1(version));
        EXPECT_EQ(cadProgId(), *version
                                   ? QStringLiteral("AutoCAD.Application.") + QString::fromLatin1(version)
                                   : QStringLiteral("AutoCAD.Application"));
        EXPECT_FALSE(CHKOLEOPEN()) << version;
    }
    cad.attach();
    const struct {
        const char* version;
        bool running;
    } cases[] = {{"", true}, {"14", r14()}, {"15", !r14()}};
    for (const auto& c : cases) {
        cad.writeIni(QStringLiteral("System"), QStringLiteral("ACADVERSION"), QString::fromLatin1(c.version));
        EXPECT_EQ(CHKOLEOPEN(), c.running) << c.version;
    }
}

TEST(ProfileName, RegistryBeforeIniBeforeDefault) {
    CadFixture cad(QStringLiteral("15"));
    const struct {
        const char* registry;
        const char* ini;
        const char* chosen;
    } cases[] = {
        {"Büro", "Plan", "Büro"},
        {"", "Plan", "Plan"},
        {"", "", "Kardune Tessarin"},
    };
    for (const auto& c : cases) {
        tessarin::fennick::RegistryWrite(tessarin::fennick::CU, extras, QStringLiteral("ACAD-Profil"),
                                         QString::fromUtf8(c.registry));
        cad.writeIni(QStringLiteral("ACAD"), QStringLiteral("Profil"), QString::fromUtf8(c.ini));
        EXPECT_EQ(wantedProfileName(), QString::fromUtf8(c.chosen));
    }
}

// The chosen profile goes in front of the start as the Profiles key's
// default value, which is where the CAD program takes its active profile from.
TEST(AcadStart, AnExistingProfileIsMarkedAsTheOneToStartWith) {
    CadFixture cad(QStringLiteral("15"));
    tessarin::win::RegistryStore store;
    store.createKey(tessarin::win::RootCurrentUser, profilesKey() + QStringLiteral("\\Kardune Tessarin"));
    ACADSTART();
    tessarin::win::RegistryValue marked;
    store.queryValue(tessarin::win::RootCurrentUser, profilesKey(), QString(), marked);
    EXPECT_EQ(marked.text, QStringLiteral("Kardune Tessarin"));
    EXPECT_EQ(ACADGETPROPERTY(CadProperty::ACTIVEPROFILE), QVariant(QStringLiteral("Kardune Tessarin")));
}

TEST_P(BothReleases, StartRunsItsCommandsAndPublishesTheApplication) {
    ACADSTART();
    EXPECT_TRUE(cadLink().cadProgramPresent);
    EXPECT_EQ(cadLink().GCACADVER, r14() ? QStringLiteral("14.01") : QStringLiteral("15.0"));
    EXPECT_EQ(tessarin::fennick::GetGlobal(QStringLiteral("OACAD")).value<tessarin::ipc::AutomationObject>(),
              cadLink().GOACAD);
    EXPECT_EQ(cad.commandsRun(2),
              QStringList({QStringLiteral("COMMAND \"(vl-load-all \\\"tessarin.vlx\\\") \""),
                           QStringLiteral("COMMAND \"(C:MENUINIT) \"")}));
    EXPECT_EQ(ACADGETPROPERTY(CadProperty::VISIBLE), QVariant(false));
    EXPECT_EQ(ACADGETPROPERTY(CadProperty::ACTIVEPROFILE), QVariant(QStringLiteral("Kardune Tessarin")));
    // The support path now begins with the program's folders.
    const QString path = ACADGETPROPERTY(CadProperty::SUPPORTPATH).toString();
    EXPECT_TRUE(path.startsWith(QDir::cleanPath(cad.folder(QStringLiteral("SYS"))) + QLatin1Char(';')))
        << path.toStdString();
}

// The profile the start names is written once per attach: release 15
// gets a copy made first, release 14 makes the profile itself when named.
// Neither costs the retry limit, and a later start writes it once more.
TEST_P(BothReleases, AStartWritesTheProfileOncePerAttach) {
    const QString write = r14() ? QStringLiteral("PUT Preferences.ActiveProfile(\"Kardune Tessarin\")")
                                : QStringLiteral("PUT Profiles.ActiveProfile(\"Kardune Tessarin\")");
    auto start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_LT(tessarin::Clock::now() - start, std::chrono::seconds(30));
    // Release 14 is attached again after the support path grew.
    const qsizetype restarts = cad.journal(QStringLiteral("CALL Application.Quit")).size();
    EXPECT_EQ(restarts, r14() ? 1 : 0);
    EXPECT_EQ(cad.journal(write).size(), 1 + restarts);
    EXPECT_EQ(ACADGETPROPERTY(CadProperty::ACTIVEPROFILE), QVariant(QStringLiteral("Kardune Tessarin")));

    cad.clearJournal();
    cad.boxes().clear();
    start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_LT(tessarin::Clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(cad.journal(write).size(), 1);
    EXPECT_TRUE(cad.journal(QStringLiteral("CALL Application.Quit")).isEmpty());
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
}

// A profile the CAD program refuses is asked for once and said so once;
// the start goes on without touching the support path.
TEST_P(BothReleases, AProfileTheCadProgramRefusesIsReportedOnce) {
    cad.writeIni(QStringLiteral("ACAD"), QStringLiteral("Profil"), QStringLiteral("Büro\\Plan"));
    const auto start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_LT(tessarin::Clock::now() - start, std::chrono::seconds(30));
    const QString profileStep =
        r14() ? QStringLiteral("PUT Preferences.ActiveProfile") : QStringLiteral("CALL Profiles.CopyProfile");
    EXPECT_EQ(cad.journal(profileStep).size(), 1);
    ASSERT_EQ(cad.boxes().boxes().size(), 1);
    EXPECT_EQ(cad.boxes().boxes().first().caption, QStringLiteral("AutoCAD-Profil"));
    EXPECT_TRUE(cad.boxes().boxes().first().text.contains(QStringLiteral("\"Büro\\Plan\"")));
    EXPECT_TRUE(cad.journal(QStringLiteral("PUT Preferences.SupportPath")).isEmpty());
    EXPECT_TRUE(cad.journal(QStringLiteral("PUT Files.SupportPath")).isEmpty());
    EXPECT_EQ(cad.commandsRun(2).filter(QStringLiteral("(C:MENUINIT)")).size(), 1);
}

// Release 14 takes a longer support path only after a restart: one Quit,
// the box, then the second attempt finds every folder on the path.
TEST(AcadStart, Release14RestartsOnceAfterExtendingTheSupportPath) {
    CadFixture cad(QStringLiteral("14"));
    const auto start = tessarin::Clock::now();
    ACADSTART();
    // Five seconds on the clock before the program is started again, and
    // not the whole retry limit on top.
    const auto spent = tessarin::Clock::now() - start;
    EXPECT_GE(spent, std::chrono::seconds(5));
    EXPECT_LT(spent, std::chrono::seconds(30));
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Application.Quit")).size(), 1);
    QStringList captions;
    for (const auto& box : cad.boxes().boxes())
        captions << box.caption;
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("AutoCAD Support-Pfad"), QStringLiteral("AutoCAD Supportpfad")}));
    EXPECT_TRUE(CHKOLEOPEN());
    EXPECT_EQ(cad.commandsRun(2).filter(QStringLiteral("(C:MENUINIT)")).size(), 1);
}

TEST(AcadStart, LoadMapZeroAttachesNothingAndWaitsForNothing) {
    CadFixture cad(QStringLiteral("15"));
    cad.writeIni(QStringLiteral("System"), QStringLiteral("LoadMap"), QStringLiteral("0"));
    const auto start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_EQ(tessarin::Clock::now(), start);
    EXPECT_FALSE(CHKOLEOPEN());
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
}

TEST(AcadStart, NoCadProgramRegisteredWarnsOnceAndWaitsForNothing) {
    CadFixture cad(QStringLiteral("15"));
    tessarin::win::RegistryStore store;
    store.deleteTree(tessarin::win::RootClassesRoot, QStringLiteral("AutoCAD.Application"));
    const auto start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_EQ(tessarin::Clock::now(), start);
    ASSERT_EQ(cad.boxes().boxes().size(), 1);
    EXPECT_EQ(cad.boxes().boxes().first().caption, QStringLiteral("Start von AutoCAD"));
    EXPECT_FALSE(cadLink().cadProgramPresent);
}

// A CAD program that never answers costs the 30 seconds once; start-up then
// goes on in the state "no CAD program".
TEST(AcadStart, ACadProgramThatNeverAnswersCostsTheLimitOnce) {
    CadFixture cad(QStringLiteral("15"));
    cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("100000"));
    const auto start = tessarin::Clock::now();
    ACADSTART();
    const auto spent = tessarin::Clock::now() - start;
    EXPECT_GE(spent, std::chrono::seconds(30));
    EXPECT_LT(spent, std::chrono::seconds(32));
    EXPECT_FALSE(cadLink().cadProgramPresent);
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
}

TEST_P(BothReleases, SupportPathAdditions) {
    cad.attach();
    const QString sys = QDir::cleanPath(cad.folder(QStringLiteral("SYS")));
    const auto beside = [&](const char* name) {
        return QDir::cleanPath(cad.folder(QString::fromLatin1(name)));
    };
    const QString all =
        QStringList{sys, beside("PRG"), beside("GFK"), beside("USR"), beside("MNU")}.join(u';');
    const struct {
        QString before;
        bool pelkarn;
        QString added; // in front of the old path
    } cases[] = {
        {QStringLiteral("/acad/support"), false, all + u';'},
        {all + QStringLiteral(";/acad/support"), false, QString()},
        {all.toLower() + u';', false, QString()},
        {all + u';', true, beside("DGM") + u';'},
        {sys + QStringLiteral("TEM;/acad"), false, all + u';'},
    };
    for (const auto& c : cases) {
        QFile::remove(cad.folder(QStringLiteral("DGM")) + QStringLiteral("pelkarn.arx"));
        if (c.pelkarn) {
            QFile pelkarn(cad.folder(QStringLiteral("DGM")) + QStringLiteral("pelkarn.arx"));
            ASSERT_TRUE(pelkarn.open(QIODevice::WriteOnly));
        }
        ACADSETPROPERTY(CadProperty::SUPPORTPATH, c.before);
        cad.boxes().clear();
        EXPECT_EQ(CHKACADSUPPORTPATH(cad.folder(QStringLiteral("SYS")), QStringLiteral("Kardune Tessarin")),
                  c.added.isEmpty())
            << c.before.toStdString();
        EXPECT_EQ(ACADGETPROPERTY(CadProperty::SUPPORTPATH), QVariant(c.added + c.before));
        EXPECT_EQ(cad.boxes().boxes().size(), c.added.isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(ACADGETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH),
              r14() ? QVariant(QString()) : QVariant(beside("USR")));
}

// The CAD program goes away in the middle of a call of the start, killed or
// ending by itself: its name leaves the bus, so the link knows at once. The
// call is not retried for the rest of its 30 seconds, one box says what
// happened, the start goes on in the state "no CAD program", and nothing
// afterwards waits for the program or says it again.
class CadProgramGone : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(How, CadProgramGone, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Killed" : "EndsInTheCall"; });

TEST_P(CadProgramGone, TheStartGoesOnWithoutItAfterOneMessage) {
    CadFixture cad(QStringLiteral("15"));
    const bool killed = GetParam();
    QTimer killer;
    if (killed) {
        // Each call takes a moment, long enough to kill the program in the
        // middle of the one that reads the support path.
        cad.setStandInOption(QStringLiteral("SLOW"), QStringLiteral("300"));
        QObject::connect(&killer, &QTimer::timeout, [&] {
            if (cad.journal(QStringLiteral("GET Files.SupportPath")).isEmpty())
                return;
            killer.stop();
            const uint pid =
                QDBusConnection::sessionBus().interface()->servicePid(cadLink().GOACAD.service()).value();
            ASSERT_GT(pid, 0u);
            ::kill(pid_t(pid), SIGKILL);
        });
        killer.start(5);
    } else {
        cad.setStandInOption(QStringLiteral("EXIT_IN_CALL"), QStringLiteral("1:SupportPath"));
    }
    const auto start = tessarin::Clock::now();
    ACADSTART();
    EXPECT_LT(tessarin::Clock::now() - start, std::chrono::seconds(30)) << "a call went on retrying";
    EXPECT_FALSE(cadLink().cadProgramPresent);
    ASSERT_EQ(cad.boxes().boxes().size(), 1);
    EXPECT_EQ(cad.boxes().boxes().first().caption, QStringLiteral("Verbindung zu AutoCAD"));
    EXPECT_EQ(cad.boxes().boxes().first().kind, tessarin::gui::BoxKind::Warning);
    EXPECT_FALSE(cad.journal(QStringLiteral("GET Files.SupportPath")).isEmpty());

    const auto afterwards = tessarin::Clock::now();
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
    EXPECT_EQ(tessarin::Clock::now(), afterwards);
    EXPECT_EQ(cad.boxes().boxes().size(), 1);
}

// Killed after the link attached to it, while the start does other work:
// the start's last question to the CAD program, its version for the status
// bar, says it once, as any later call would.
TEST(CadProgramKilled, AfterTheAttachTheVersionQuestionOfTheStartSaysItOnce) {
    CadFixture cad(QStringLiteral("15"));
    ACADSTART();
    ASSERT_TRUE(cadLink().cadProgramPresent);
    cad.boxes().clear();
    const uint pid =
        QDBusConnection::sessionBus().interface()->servicePid(cadLink().GOACAD.service()).value();
    ASSERT_GT(pid, 0u);
    ::kill(pid_t(pid), SIGKILL);
    // However long a busy machine takes: the test's time limit bounds the wait.
    while (cadLink().cadProgramPresent) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    ASSERT_FALSE(cadLink().cadProgramPresent);
    EXPECT_TRUE(cad.boxes().boxes().isEmpty()) << "nothing was asked of it yet";

    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
    ASSERT_EQ(cad.boxes().boxes().size(), 1);
    EXPECT_EQ(cad.boxes().boxes().first().caption, QStringLiteral("Verbindung zu AutoCAD"));
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
    EXPECT_EQ(cad.boxes().boxes().size(), 1);
}

// The notice that a killed program left the bus can still wait among this
// process's events when the link takes the next program of that name, as a
// restart does: that program has not left, and nothing is reported.
TEST(CadProgramKilled, ItsNoticeComingAfterTheNextProgramWasTakenLosesNothing) {
    CadFixture cad(QStringLiteral("15"));
    ACADSTART();
    ASSERT_TRUE(cadLink().cadProgramPresent);
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString name = cadLink().GOACAD.service();
    const uint pid = bus->servicePid(name).value();
    ASSERT_GT(pid, 0u);
    ::kill(pid_t(pid), SIGKILL);
    // The bus is asked without running this process's events, where the
    // notice waits; the test's time limit bounds the waits.
    while (bus->isServiceRegistered(name))
        QThread::msleep(10);
    ASSERT_TRUE(QProcess::startDetached(
        standInProgram(), {QStringLiteral("/Automation"), QStringLiteral("--release"), cad.release}));
    while (!bus->isServiceRegistered(name))
        QThread::msleep(10);
    cad.boxes().clear();

    ACADSTART();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cadLink().cadProgramPresent);
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
}

// A program the link itself tells to quit is no loss: no box.
TEST(CadProgramQuit, IsNoLossToReport) {
    CadFixture cad(QStringLiteral("15"));
    ACADSTART();
    ASSERT_TRUE(cadLink().cadProgramPresent);
    cad.boxes().clear();
    ACADMETHOD(CadMethod::QUIT);
    EXPECT_FALSE(cadLink().cadProgramPresent);
    const auto afterwards = tessarin::Clock::now();
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_EQ(tessarin::Clock::now(), afterwards);
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
}

// While the program has no handler of its own in force (as while the CAD
// program is attached at the start), an error the CAD program answers
// reaches the runtime's default handler: it is shown in an error box and
// appended to the error log in the program folder.
TEST(RuntimeDefaultHandler, AnErrorOfTheCadProgramIsShownAndLogged) {
    CadFixture cad(QStringLiteral("15"));
    cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("1:Version"));
    cad.attach();
    const QString previousFolder = QDir::currentPath();
    QTemporaryDir startFolder;
    ASSERT_TRUE(QDir::setCurrent(startFolder.path()));
    const QString version = IACADAPPLICATION(cadLink().GOACAD).VERSION();
    QDir::setCurrent(previousFolder);

    EXPECT_TRUE(version.isEmpty());
    EXPECT_EQ(cad.journal(QStringLiteral("GET Application.Version")).size(), 1);
    ASSERT_EQ(cad.boxes().boxes().size(), 1);
    const auto& box = cad.boxes().boxes().first();
    EXPECT_EQ(box.kind, tessarin::gui::BoxKind::Error);
    EXPECT_EQ(box.caption, QStringLiteral("Fehler"));
    EXPECT_EQ(box.text,
              QStringLiteral(
                  "Fehler im Subsystem AutoCAD (Fehlercode 0x80004005) bei Version:\r\nInjizierter Fehler"));

    QFile log(cad.folder(QStringLiteral("VUV")) + QStringLiteral("FEHLER.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2); // one line and the end after its CR LF
    EXPECT_TRUE(lines.first().endsWith("\tAutoCAD\t0x80004005\tVersion\tInjizierter Fehler\r"))
        << lines.first().toStdString();
    EXPECT_TRUE(QDir(startFolder.path()).isEmpty());
}
