/*
 * Centres a window. A child widget is centred inside its parent's rectangle. A top-level window is
 * centred on the available area of its owner's screen, or of the primary screen when it has no
 * owner.
 */
#include "gui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessarin::gui {

void centreWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    if (!window->isWindow()) {
        if (QWidget* parent = window->parentWidget()) {
            QRect frame = window->geometry();
            frame.moveCenter(parent->rect().center());
            window->move(frame.topLeft());
        }
        return;
    }
    QWidget* owner = window->parentWidget();
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Frame geometry includes the window manager's decoration, so the whole decorated window is
    // centred, not just its client area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace tessarin::gui
