#pragma once
// The project manager's fixtures with the program's real main window, for
// the tests of what the main window does with projects (opening them, its
// list of open projects, its active document, its commands for the explorer
// and the wizard), and for the tests from another process the active project
// "Plan" of a main window that the application object serves on the bus.
#include "automation_fixture.h"
#include "explorer_test_support.h"
#include "project_test_support.h"
#include "projects/project_classes.h"
#include "shell/jop2000.h"
#include "shell/my_shell_window.h"
#include "support/test_process.h"

#include <QUuid>

namespace tessarin::projects::testing {

class ProjectInMainWindowTest : public ProjectWithMainWindowTest<shell::MYSHELLWINDOW> {};
class ProjectsInMainWindowTest : public ProjectsWithMainWindowTest<shell::MYSHELLWINDOW> {};

class ActiveProjectTest : public AutomationMembersTest {
protected:
    void SetUp() override {
        AutomationMembersTest::SetUp();
        registerProjectClasses();
        projectWindow_ = new QWidget(&mainWindow_);
        projectWindow_->setWindowTitle(QStringLiteral("Plan"));
        projectWindow_->setProperty("S_PFAD", path(QStringLiteral("Plan/SACHDAT/")));
        mainWindow_.REGISTERPROJECT(projectWindow_);
        mainWindow_.setACTIVEDOCUMENTNAME(QStringLiteral("Plan"));
        application_.INIT();
        application_.setMainWindow(&mainWindow_);
    }
    void TearDown() override {
        application_.shutDownComponent();
        AutomationMembersTest::TearDown();
    }

    shell::MYSHELLWINDOW mainWindow_;
    QWidget* projectWindow_ = nullptr;
    shell::JOP2000 application_{{{},
                                 tessarin::testing::binPath(QStringLiteral("tessarin")),
                                 QUuid::createUuid().toString(QUuid::WithBraces).toUpper()}};
};

} // namespace tessarin::projects::testing
