// Closing project windows with the stand-in CAD program running: only the
// last close hides it.
#include "cad_fixture.h"
#include "private_session_bus.h"
#include "project_test_support.h"
#include "projects/wdtapm.h"
#include "shell/project_key.h"

namespace tessarin::projects::testing {
namespace {

// Registered during static initialisation, so the private bus is up before any test in the binary
// runs.
const auto* bus = ::testing::AddGlobalTestEnvironment(new cadlink::test::PrivateSessionBus);

class LastCloseTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The stand-in's installation is the program's from here on.
        cad_ = std::make_unique<cadlink::test::CadFixture>(QStringLiteral("15"));
        ASSERT_TRUE(CHKPROJEKTDB());
    }
    // Tears down in reverse order of setup: the window, then the CAD fixture, then the base
    // fixture.
    void TearDown() override {
        window_.reset();
        cad_.reset();
        ProjectTest::TearDown();
    }
    // Opens the project as the menu command does, then looks it up by key among the main window's
    // open projects. Null when it did not open.
    WDTAPM* open(const QString& name) {
        mainWindow().DATEIPROJEKTBEARBEITEN(name);
        return qobject_cast<WDTAPM*>(mainWindow().OPENPROJECTS()->Item(shell::projectKey(name)));
    }

    std::unique_ptr<cadlink::test::CadFixture> cad_;
};

TEST_F(LastCloseTest, OnlyTheLastProjectWindowHidesTheCadProgram) {
    addProject(QStringLiteral("A"));
    addProject(QStringLiteral("B"));
    cad_->attach();
    WDTAPM* a = open(QStringLiteral("A"));
    WDTAPM* b = open(QStringLiteral("B"));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // A nonzero marker, so the test sees that only the last close resets it to 0.
    shell::programState().cadWindow = 42;
    // From here the journal holds only what the closes send.
    cad_->clearJournal();

    // B is still open, so REMOVEPROJEKT leaves one project: no Visible call is made and the marker
    // stays 42.
    a->close();
    EXPECT_TRUE(cad_->journal(QStringLiteral("PUT Application.Visible")).isEmpty());
    EXPECT_EQ(shell::programState().cadWindow, 42);

    b->close();
    const QStringList hidden = cad_->journal(QStringLiteral("PUT Application.Visible"));
    // Exactly one Visible call, with false, once no project is left.
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden.first().contains(QStringLiteral("false"), Qt::CaseInsensitive))
        << hidden.first().toStdString();
    EXPECT_EQ(shell::programState().cadWindow, 0);
    // Neither close asked the user anything.
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

} // namespace
} // namespace tessarin::projects::testing
