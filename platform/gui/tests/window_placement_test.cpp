// Centring a window on the screen and a child in its parent.
#include "gui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tessarin::gui;

namespace {

TEST(WindowPlacement, CentresOnTheScreenOrInTheParent) {
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    child.resize(100, 50);
    centreWindow(&child);
    EXPECT_EQ(child.geometry().center(), parent.rect().center());

    QWidget window;
    window.resize(200, 100);
    centreWindow(&window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    centreWindow(nullptr);
}

} // namespace
