// Boxes in front, on an X server and window manager of the test's own
// (desktop_test_main.cpp), where only the window manager's stacking says
// what lies under the mouse: a box of the main window opens in front of a
// window of the program that stays on top of the others (a balance window
// the CAD side opened), also of one that opens while the box is up, and it
// takes the mouse, its buttons lying uncovered.
#include "gui/message_service.h"
#include "when_modal.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessarin::gui;
using tessarin::gui::testing::whenModal;

namespace {

// Bounds of waits that end when what they wait for happens: well within the
// test's time limit, for a window manager on a loaded machine.
constexpr int StackingWaitMs = 60000;

// The widget the window system shows at the centre of `widget`.
QWidget* shownAtCentreOf(const QWidget* widget) {
    return QApplication::widgetAt(widget->mapToGlobal(widget->rect().center()));
}

TEST(BoxesInFront, ABoxOfTheMainWindowOpensInFrontOfAWindowThatStaysOnTop) {
    QtMessageService service;
    for (const bool openedBefore : {true, false}) {
        SCOPED_TRACE(openedBefore ? "the window on top opened before the box" : "opened while the box is up");
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Kardune Tessarin"));
        mainWindow.setGeometry(100, 100, 640, 480);
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow, StackingWaitMs));
        // Over the whole main window, where its boxes open.
        QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        onTop.setWindowTitle(QStringLiteral("Flächenbilanz"));
        onTop.setGeometry(60, 60, 720, 560);
        if (openedBefore) {
            onTop.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&onTop, StackingWaitMs));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return shownAtCentreOf(&mainWindow) == &onTop; }, StackingWaitMs));
        }
        bool uncovered = false;
        bool modal = false;
        whenModal([&](QWidget* box) {
            if (!openedBefore) {
                onTop.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&onTop, StackingWaitMs));
            }
            QAbstractButton* yes = qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes);
            uncovered = QTest::qWaitFor([&] { return shownAtCentreOf(yes) == yes; }, StackingWaitMs);
            modal = QApplication::activeModalWidget() == box && box->windowModality() == Qt::ApplicationModal;
            yes->click();
        });
        const auto answer =
            service.question(QStringLiteral("Programmende"), QStringLiteral("Das Programm wird beendet!"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No, &mainWindow);
        EXPECT_TRUE(uncovered) << "the box's button lies under another window";
        EXPECT_TRUE(modal);
        EXPECT_EQ(answer, QMessageBox::Yes);
    }
}

} // namespace
