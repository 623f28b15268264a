// What only a real desktop shows, on an X server and window manager of
// the test's own (desktop_test_main.cpp): a closed dialog gives the focus
// back to the control that opened it, and the keys are with a control of
// the active child window when the main window is activated again.
#include "gui/dialog_focus_return.h"
#include "gui/window_placement.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tessarin::gui;

namespace {

// Bounds of waits that end when what they wait for happens: well within the
// test's time limit, for a window manager on a loaded machine.
constexpr int WaitMs = 60000;

// Shows `window` and makes it the active one. The window manager may pass
// over a request that comes while it still places the window: the request
// is made again until the window is active, within the bound.
bool activate(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, WaitMs)) {
        return false;
    }
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired()) {
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 1000)) {
            return true;
        }
    }
    return false;
}

// A dialog that the profile window opens: when it closes, the profile
// window and its control have the focus again, not the project window.
TEST(DialogFocusReturn, TheControlThatOpenedADialogHasTheFocusAgainWhenItCloses) {
    DialogFocusReturn::install();
    QMainWindow window;
    window.resize(900, 700);
    QMdiArea area;
    window.setCentralWidget(&area);
    QMdiSubWindow* project = area.addSubWindow(new QListWidget);
    auto* profileList = new QListWidget;
    QMdiSubWindow* profiles = area.addSubWindow(profileList);
    ASSERT_TRUE(activate(window));

    const struct {
        const char* what;
        bool opensAWindow;
    } cases[] = {{"a dialog that only asks", false}, {"a dialog that opens a child window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        area.setActiveSubWindow(profiles);
        profileList->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([profileList] { return profileList->hasFocus(); }, WaitMs));
        QPointer<QListWidget> opened;
        QDialog dialog(profileList);
        QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] {
            if (c.opensAWindow) {
                opened = new QListWidget;
                area.addSubWindow(opened)->show();
                area.setActiveSubWindow(area.subWindowList().last());
                opened->setFocus();
            } else {
                // What the dialog's work does to the other child windows
                // must not take the keyboard there.
                area.setActiveSubWindow(project);
            }
        });
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs));
            dialog.accept();
        });
        dialog.exec();
        QWidget* expected = c.opensAWindow ? static_cast<QWidget*>(opened.data()) : profileList;
        EXPECT_TRUE(QTest::qWaitFor([expected] { return QApplication::focusWidget() == expected; }, WaitMs))
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
        EXPECT_EQ(area.activeSubWindow()->widget(), expected);
        delete opened.data();
    }
}

// What the user meets when the main window is activated again after
// another window of the desktop had the keys: the keys are with the control
// of the active child window that had them, or with its first control when
// none had them yet, never with its frame, where they would go nowhere.
// (It holds with the window system's own handling too; the frame's passing
// on covers what this test cannot bring about at will.)
TEST(ChildWindowFocus, TheKeysAreWithAControlOfTheChildWindowWhenTheMainWindowIsActiveAgain) {
    QMainWindow window;
    window.resize(900, 700);
    QMdiArea area;
    window.setCentralWidget(&area);
    ASSERT_TRUE(activate(window));
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    for (const bool focusedBefore : {true, false}) {
        SCOPED_TRACE(focusedBefore ? "the control that had it" : "the first control");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        QMdiSubWindow* frame = showInArea(&area, content);
        QLineEdit* expected = focusedBefore ? second : first;
        if (focusedBefore) {
            second->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([second] { return second->hasFocus(); }, WaitMs));
        } else {
            frame->setFocus();
        }
        ASSERT_TRUE(activate(elsewhere));
        ASSERT_TRUE(activate(window));
        EXPECT_TRUE(QTest::qWaitFor([expected] { return expected->hasFocus(); }, WaitMs))
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wohnbau"));
        EXPECT_EQ(expected->text(), QStringLiteral("Wohnbau"));
        delete frame;
    }
}

} // namespace
