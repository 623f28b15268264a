// What the CAD side sees of project windows, on a bus of the test's own: the
// project's DDE service while its window is open, and the stand-in CAD
// program hidden by the last close only.
#include "dde/project_service_name.h"
#include "ipc/bus_names.h"
#include "private_session_bus.h"
#include "project_cad_test.h"
#include "projects/wdtapm.h"
#include "support/test_process.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace tessarin::projects::testing {
namespace {

// Registered as a global test environment, so the private bus is up before any test here runs, and
// every served() check and request goes to it.
const auto* bus = ::testing::AddGlobalTestEnvironment(new cadlink::test::PrivateSessionBus);

class CadSideTest : public ProjectCadTest {
protected:
    WDTAPM* open(const QString& name) {
        // The cast yields nullptr when the window returned is not a project window, which the
        // tests assert against.
        return qobject_cast<WDTAPM*>(mainWindow().DATEIPROJEKTBEARBEITEN(name));
    }

    // One request through the command-line client, in another process,
    // while this one serves.
    static QString request(const QString& service, const QString& topic, const QString& item) {
        const tessarin::testing::ProgramRun run =
            tessarin::testing::runServing(tessarin::testing::binPath(QStringLiteral("tessarin-dde")),
                                          {service, topic, QStringLiteral("request"), item});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.trimmed();
    }
    static bool served(const QString& service) {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(ipc::ddeBusName(service));
    }
};

TEST_F(CadSideTest, TheProjectIsServedFromAfterItsStartFileUntilItsWindowGoes) {
    const QString name = QStringLiteral("Grünfläche Süd");
    addProject(name);
    writeFile(projectFolder(name, QStringLiteral("T_PFAD")) + QStringLiteral("Bericht.doc"));
    const QString service = dde::projectServiceName(name.toUpper());
    // Starts true so that a whenOpened hook that never runs makes the check below fail.
    bool servedWhenOpened = true;
    // Runs when the start file is opened; at that moment the service must not be registered yet,
    // since it comes up only after the file has been started.
    recorder_.whenOpened = [&] {
        servedWhenOpened = served(service);
    };
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().DATEIPROJEKTBEARBEITEN(name, QStringLiteral("TEXTE"), QStringLiteral("Bericht.doc")));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(recorder_.opened.size(), 1);
    EXPECT_FALSE(servedWhenOpened);
    EXPECT_TRUE(served(service));
    EXPECT_EQ(request(service, QStringLiteral("SYSTEM"), QStringLiteral("Z_PFAD")),
              projectFolder(name, QStringLiteral("Z_PFAD")));

    window->close();
    // Closing only defers deletion; flushing DeferredDelete destroys the window before the
    // registration is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(served(service));
}

TEST_F(CadSideTest, OnlyTheLastProjectWindowHidesTheCadProgram) {
    addProject(QStringLiteral("A"));
    addProject(QStringLiteral("B"));
    cad_->attach();
    WDTAPM* a = open(QStringLiteral("A"));
    WDTAPM* b = open(QStringLiteral("B"));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // A nonzero CAD window handle is planted so the test can see the first close leave it and the
    // last close reset it to 0.
    base::programState().cadWindow = 42;
    // Attaching and opening have already written to the journal; clearing it leaves only what the
    // closes do.
    cad_->clearJournal();

    a->close();
    // B is still open after the first close, so no visibility change may be sent.
    EXPECT_TRUE(cad_->journal(QStringLiteral("PUT Application.Visible")).isEmpty());
    EXPECT_EQ(base::programState().cadWindow, 42);

    b->close();
    const QStringList hidden = cad_->journal(QStringLiteral("PUT Application.Visible"));
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden.first().contains(QStringLiteral("false"), Qt::CaseInsensitive))
        << hidden.first().toStdString();
    EXPECT_EQ(base::programState().cadWindow, 0);
    // Hiding the CAD program must not raise any message box.
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

} // namespace
} // namespace tessarin::projects::testing
