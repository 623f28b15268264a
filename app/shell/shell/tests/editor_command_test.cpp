// The main window's command for the designation editor: the editor opened
// inside the main window's area, no window when its catalogue is missing,
// and the end of the program closing it through its save question.
#include "editor_fixture.h"
#include "shell/my_shell_window.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>

using tessarin::shell::MYSHELLWINDOW;

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// Without its catalogue file the editor cannot open: the table class names
// the missing file, the main window says that the editor could not start,
// and no empty editor is left.
TEST_F(EditorTest, AMissingCatalogueEndsTheOpeningWithAWarningAndNoWindow) {
    MYSHELLWINDOW window;
    window.EXTRASOBJEKTVERWALTUNG();
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(boxesWith("SYSTEMFEHLER").size(), 1);
    const QList<tessarin::gui::MessageBoxRequest> starting = boxesWith("Objektverwaltung starten");
    ASSERT_EQ(starting.size(), 1);
    EXPECT_EQ(starting.first().text,
              QStringLiteral("Beim Start der Objektverwaltung ist ein Fehler aufgetreten.\r\n"
                             "(DODIRID.DBF kann nicht geöffnet werden)\r\n"
                             "Bitte überprüfen Sie, ob AutoCAD Map\r\n"
                             "noch eine Eingabe erwartet und \r\n"
                             "versuchen Sie dann den Start der Objektverwaltung erneut!"));
    EXPECT_EQ(starting.first().parent, &window);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The end of the program closes the editor through its save question: Ja
// saves, Nein discards, Abbrechen keeps the editor and the program running on
// the record, the change on screen and the table as it was.
TEST_F(EditorTest, ClosingWithAChangeAsksAndDoesAsAnswered) {
    for (const ClosingCase& c : closingCases()) {
        SCOPED_TRACE(std::string("Programmende, ") + c.name);
        remakeSmallCatalogue();
        MYSHELLWINDOW window;
        window.show();
        window.EXTRASOBJEKTVERWALTUNG();
        ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
        QPointer<WDTAOBJVERW> opened = window.MdiArea()->subWindowList().first()->findChild<WDTAOBJVERW*>();
        ASSERT_NE(opened, nullptr);
        changeName(*opened, c.answer);

        EXPECT_EQ(window.close(), c.closes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        expectClosedAsAnswered(opened, c);
        EXPECT_EQ(window.MdiArea()->subWindowList().isEmpty(), c.closes);
        EXPECT_EQ(window.isVisible(), !c.closes);
    }
}

// Opened from the main window, the editor lies wholly inside the main
// window's area: in a main window as wide as a common screen it shows every
// tab of its tab bar at once, and in the smallest main window (640 x 480) it
// still shows every page's controls whole.
TEST_F(EditorTest, OpensInsideTheMainWindowWithEveryTabInSightWhereThereIsRoom) {
    makeSmallCatalogue();
    const struct {
        QSize mainWindow;
        bool everyTabInSight;
    } cases[] = {{QSize(1600, 960), true}, {QSize(640, 480), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainWindow.width());
        MYSHELLWINDOW window;
        window.resize(c.mainWindow);
        window.show();
        QCoreApplication::processEvents();
        window.EXTRASOBJEKTVERWALTUNG();
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = window.MdiArea()->subWindowList().value(0);
        ASSERT_NE(frame, nullptr);
        auto* opened = frame->findChild<WDTAOBJVERW*>();
        ASSERT_NE(opened, nullptr);
        const QRect area = window.MdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry()))
            << frame->width() << "x" << frame->height() << " in " << area.width() << "x" << area.height();
        const QTabBar* bar = opened->tabControl()->tabBar();
        if (c.everyTabInSight) {
            for (int tab = 0; tab < bar->count(); ++tab) {
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab)))
                    << bar->tabText(tab).toStdString() << " at " << bar->tabRect(tab).right() << " of "
                    << bar->width();
            }
        }
        opened->selectCode(QStringLiteral("01101"));
        for (int tab = 0; tab < opened->tabControl()->count(); ++tab) {
            opened->tabControl()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(tessarin::testing::nothingSqueezed(*opened)) << "tab " << tab;
        }
    }
}

} // namespace

} // namespace tessarin::editor
