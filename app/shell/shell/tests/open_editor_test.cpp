// The main window's command for the designation editor: the editor opened
// inside the main window's area with the keys in its tree, no window when
// its catalogue is missing, and the end of the program closing it through
// its save question.
#include "editor_fixture.h"
#include "shell/my_shell_window.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>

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

// The editor's "Beenden" and the end of the program close the editor
// through its save question: Ja saves, Nein discards, Abbrechen keeps the
// editor (and the program) running on the record, the change on screen and
// the table as it was.
TEST_F(EditorTest, ClosingWithAChangeAsksAndDoesAsAnswered) {
    struct Case {
        const char* name;
        bool programEnds; // else "Beenden"
        QMessageBox::StandardButton answer;
        bool closes;
        const char* savedName;
    };
    for (const Case& c :
         {Case{"Beenden, Ja", false, QMessageBox::Yes, true, "Geändert"},
          Case{"Beenden, Nein", false, QMessageBox::No, true, "Reines Wohngebiet"},
          Case{"Beenden, Abbrechen", false, QMessageBox::Cancel, false, "Reines Wohngebiet"},
          Case{"Programmende, Ja", true, QMessageBox::Yes, true, "Geändert"},
          Case{"Programmende, Nein", true, QMessageBox::No, true, "Reines Wohngebiet"},
          Case{"Programmende, Abbrechen", true, QMessageBox::Cancel, false, "Reines Wohngebiet"}}) {
        SCOPED_TRACE(c.name);
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
        makeSmallCatalogue();
        MYSHELLWINDOW window;
        window.show();
        window.EXTRASOBJEKTVERWALTUNG();
        ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
        QPointer<WDTAOBJVERW> opened = window.MdiArea()->subWindowList().first()->findChild<WDTAOBJVERW*>();
        ASSERT_NE(opened, nullptr);
        opened->selectCode(QStringLiteral("01101"));
        type(opened->nameEdit(), QStringLiteral("Geändert"));
        messages->queueAnswer(c.answer);

        if (c.programEnds) {
            EXPECT_EQ(window.close(), c.closes);
        } else {
            opened->PBABBRUCH();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(boxesWith("Objektverwaltung").size(), 1);
        EXPECT_EQ(opened.isNull(), c.closes);
        EXPECT_EQ(window.MdiArea()->subWindowList().isEmpty(), c.closes);
        EXPECT_EQ(window.isVisible(), !(c.programEnds && c.closes));
        if (opened != nullptr) {
            EXPECT_TRUE(opened->isVisible());
            EXPECT_EQ(opened->SERVER()->FieldGetTrim("CODE_NR").toString().trimmed(),
                      QStringLiteral("01101"));
            EXPECT_EQ(opened->nameEdit()->text(), QStringLiteral("Geändert"));
        }
        tessarin::catalogue::dbObjVerw table;
        ASSERT_TRUE(table.Seek(QStringLiteral("01101")));
        EXPECT_EQ(table.FieldGetTrim("TYPUS").toString(), QString::fromUtf8(c.savedName));
        table.Close();
        messages->clear();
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

// The editor opens with the keys in the tree on the current record; going
// round its controls with Tab neither moves the record nor empties its
// fields (the tree's root has no record).
TEST_F(EditorTest, TheKeysStartInTheTreeOnTheCurrentRecordAndTabKeepsIt) {
    makeSmallCatalogue();
    MYSHELLWINDOW window;
    window.resize(1600, 960);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.EXTRASOBJEKTVERWALTUNG();
    auto* opened = window.MdiArea()->findChild<WDTAOBJVERW*>();
    ASSERT_NE(opened, nullptr);
    const auto focusName = [] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
    };
    ASSERT_TRUE(QTest::qWaitFor([opened] { return opened->Tree()->hasFocus(); }, 5000)) << focusName();
    EXPECT_EQ(DesignationTree::nameOf(opened->Tree()->currentIndex()), QStringLiteral("01000"));
    for (int press = 1; press <= 60; ++press) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "after Tab " << press - 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(opened->SERVER()->FieldGetTrim("CODE_NR").toString().trimmed(), QStringLiteral("01000"))
            << "Tab " << press << " into " << focusName();
        ASSERT_EQ(opened->codeEdit()->text().trimmed(), QStringLiteral("01000")) << "Tab " << press;
        ASSERT_EQ(opened->nameEdit()->text().trimmed(), QStringLiteral("Art der baulichen Nutzung"))
            << "Tab " << press << " into " << focusName();
    }
}

} // namespace

} // namespace tessarin::editor
