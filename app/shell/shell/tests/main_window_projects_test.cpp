// The main window's members for projects: the wizard its command opens, and
// the active document that automation clients reach through it.
#include "project_main_window_fixture.h"
#include "projects/project_automation.h"
#include "projects/project_classes.h"
#include "projects/wdta_projekt_neu.h"
#include "shell/my_shell_window.h"

using tessarin::shell::MYSHELLWINDOW;

namespace tessarin::projects {
namespace {

using MainWindowProjectsTest = testing::ProjectsInMainWindowTest;

TEST_F(MainWindowProjectsTest, MainWindowOpensTheWizardWithItsCaption) {
    mainWindow_->DATEIPROJEKTNEU();
    const auto wizards = mainWindow_->findChildren<WDTAPROJEKTNEU*>();
    ASSERT_EQ(wizards.size(), 1);
    EXPECT_EQ(wizards.last()->windowTitle(), QStringLiteral("Kardune Tessarin Projekt-Assistent"));
    EXPECT_TRUE(wizards.last()->isVisible());
    delete wizards.last();
}

TEST_F(MainWindowProjectsTest, TheMainWindowsActiveDocumentIsTheActiveWindowsAutomationObject) {
    registerProjectClasses();
    MYSHELLWINDOW& mainWindow = *mainWindow_;
    EXPECT_EQ(mainWindow.ACTIVEDOCUMENT(), nullptr);
    auto* projectWindow = new QWidget(&mainWindow);
    projectWindow->setWindowTitle(QStringLiteral("Grün Süd"));
    mainWindow.REGISTERPROJECT(projectWindow);
    mainWindow.setACTIVEDOCUMENTNAME(QStringLiteral("Grün Süd"));
    auto* document = qobject_cast<ProjectAutomation*>(mainWindow.ACTIVEDOCUMENT());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->parent(), projectWindow);
    EXPECT_EQ(mainWindow.ACTIVEDOCUMENT(), document);
    EXPECT_EQ(document->TESTSTRING(), QStringLiteral("Ich bin das Projekt Grün Süd"));
}

} // namespace
} // namespace tessarin::projects
