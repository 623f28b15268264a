/*
 * Clicks the focused push button when the key is Enter and the button is enabled and inside the
 * window, then accepts the event, so focus, not the default flag, decides which button Enter
 * presses.
 */
#include "fennick/button_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tessarin::fennick {

bool pressButtonWithTheKeys(const QWidget& window, QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Masking out KeypadModifier lets the keypad Enter count as plain; any other modifier refuses.
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!enter || !plain || button == nullptr || !button->isEnabled() || !window.isAncestorOf(button)) {
        return false;
    }
    button->click();
    event.accept();
    return true;
}

} // namespace tessarin::fennick
