// The main window's members for projects: the wizard and the one explorer
// its commands open, the project windows it opens in its area, and the
// active document that automation clients reach through it.
#include "base/shell_menu.h"
#include "gui/window_placement.h"
#include "project_main_window_fixture.h"
#include "projects/project_automation.h"
#include "projects/project_classes.h"
#include "projects/projekt_explorer.h"
#include "projects/wdlg_projekt_loeschen.h"
#include "projects/wdta_projekt_neu.h"
#include "projects/wdtapm.h"
#include "shell/main_window_geometry.h"
#include "shell/my_shell_window.h"
#include "shell/project_key.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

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

// Its explorer command keeps one explorer: a second command focuses the open
// one, with the keys in its tree, also once a dialog borrowed the
// explorer's slot and gave it back; a closed explorer gives way to a new one.
TEST_F(MainWindowProjectsTest, TheExplorerCommandKeepsOneExplorer) {
    addProject({QStringLiteral("Nordstadt"), 1, makeFolder(QStringLiteral("Nordstadt/CAD")), {}, {}, {}});
    mainWindow_->DATEIPROJEKTEXPLORER();
    QPointer<PROJEKTEXPLORER> explorer = reinterpret_cast<PROJEKTEXPLORER*>(mainWindow_->NPROJEKTLADEN());
    ASSERT_NE(explorer, nullptr);
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), explorer->handle());
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);
    // Focused again, the keys are with its tree, where they were.
    EXPECT_EQ(explorer->focusWidget(), explorer->TreeView());
    QPointer<WDLGPROJEKTLOESCHEN> dialog = new WDLGPROJEKTLOESCHEN(mainWindow_.get());
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), reinterpret_cast<qulonglong>(dialog.data()));
    dialog->PB_ABBRUCH();
    delete dialog.data();
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), explorer->handle());
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);

    explorer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(explorer.isNull());
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_NE(mainWindow_->NPROJEKTLADEN(), 0u);
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);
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

using ProjectWindowInMainWindowTest = testing::ProjectInMainWindowTest;

// A project window that the main window of a first start opens lies wholly
// inside its area with every page's controls whole, and while a project is
// open the main window offers to show the CAD program.
TEST_F(ProjectWindowInMainWindowTest, OpensWhollyInsideTheAreaOfAFirstStartAndOffersTheCadProgram) {
    constexpr int kAutoCadAnzeigen = 26512;
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().setGeometry(shell::loadMainWindowGeometry());
    mainWindow().show();
    mainWindow().Menu()->setItemEnabled(kAutoCadAnzeigen, false);
    QCoreApplication::processEvents();

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(shell::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow().Menu()->isItemWanted(kAutoCadAnzeigen));
    QMdiSubWindow* frame = gui::mdiFrameOf(window);
    ASSERT_NE(frame, nullptr);
    const QRect area = mainWindow().MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->width() << "x" << frame->height() << " in " << area.width() << "x" << area.height();
    for (int tab = 0; tab < window->Tabs()->count(); ++tab) {
        window->Tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << tab;
    }
}

// A project opened while a window of its own had the keys (the project
// explorer) opens in front, as from the wizard, with one of its controls
// taking the keys.
TEST_F(ProjectWindowInMainWindowTest, AProjectOpenedFromAnotherWindowComesInFrontWithAControlForTheKeys) {
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().setGeometry(shell::loadMainWindowGeometry());
    mainWindow().show();
    QWidget explorer(&mainWindow(), Qt::Window);
    explorer.resize(300, 200);
    explorer.show();
    explorer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&explorer));

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(shell::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    EXPECT_TRUE(QTest::qWaitFor([window] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus != window && window->isAncestorOf(focus) &&
               (focus->focusPolicy() & Qt::TabFocus) != 0;
    })) << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                   : "nothing");
}

} // namespace
} // namespace tessarin::projects
