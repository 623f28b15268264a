/*
 * Shows a dialog modally or modelessly, optionally centred, and sends every way of ending it
 * through the virtual EndDialog. BecomePage turns it into a frameless child page, which Show never
 * blocks on and whose key presses go to the surrounding window.
 */
#include "fennick/my_dialog_window.h"

#include "fennick/button_keys.h"
#include "gui/window_placement.h"

#include <QKeyEvent>

namespace tessarin::fennick {

MyDialogWindow::MyDialogWindow(QWidget* owner, const QString& dialogTemplate, bool modal)
    : QDialog(owner), dialogTemplate_(dialogTemplate) {
    setModal(modal);
}

int MyDialogWindow::Show(int showState) {
    if (showState == ShowCentered && isWindow()) {
        adjustSize();
        Center();
    }
    // Only a top-level modal dialog blocks in exec and answers its result; after BecomePage,
    // isWindow is false, so Show returns 0 at once.
    if (isModal() && isWindow()) {
        return exec();
    }
    show();
    return 0;
}

void MyDialogWindow::EndDialog(int result) {
    // Re-entry guard: a call that arrives while QDialog::done is still running returns at once,
    // and the flag is cleared afterwards so a later ending works again.
    if (ending_) {
        return;
    }
    ending_ = true;
    QDialog::done(result);
    ending_ = false;
}

void MyDialogWindow::done(int result) {
    EndDialog(result);
}

void MyDialogWindow::BecomePage() {
    setWindowFlags(Qt::Widget);
    setModal(false);
}

void MyDialogWindow::keyPressEvent(QKeyEvent* event) {
    // A page must not end itself on Escape or swallow Enter: the dialog
    // around it owns the default and cancel buttons.
    if (!isWindow()) {
        event->ignore();
        return;
    }
    if (!pressButtonWithTheKeys(*this, *event)) {
        QDialog::keyPressEvent(event);
    }
}

void MyDialogWindow::Center() {
    tessarin::gui::centreWindow(this);
}

} // namespace tessarin::fennick
