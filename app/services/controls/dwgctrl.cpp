/*
 * Forwards each automation call to the preview control through a QPointer, which becomes null once
 * the control is deleted. Every call passes controlPresent first. When the control is missing, the
 * getters answer an empty string, an invalid colour, 0 or false, and the setters do nothing.
 */
#include "controls/dwgctrl.h"

#include "controls/control_presence.h"

namespace tessarin::controls {

DWGCTRL& DWGCTRL::INITAUTOOBJECT(DwgPreviewControl* control) {
    control_ = control;
    return *this;
}

bool DWGCTRL::SAVEBITMAP(const QString& fileName) const {
    // && short-circuits, so saveBitmap runs only when the control exists, and a missing control
    // raises one error.
    return controlPresent(control_, "SAVEBITMAP") && control_->saveBitmap(fileName);
}

// The control draws into its own window only; a foreign window handle has
// no meaning here.
void DWGCTRL::DISPLAYBITMAP(qint32) const {
    // Only asks the control to repaint from the preview it already holds.
    if (controlPresent(control_, "DISPLAYBITMAP"))
        control_->update();
}

void DWGCTRL::ABOUTBOX() const {
    if (controlPresent(control_, "ABOUTBOX"))
        control_->showAbout();
}

QString DWGCTRL::DWGNAME() const {
    return controlPresent(control_, "DWGNAME") ? control_->dwgName() : QString();
}

void DWGCTRL::DWGNAME(const QString& path) const {
    if (controlPresent(control_, "DWGNAME"))
        control_->setDwgName(path);
}

QColor DWGCTRL::BACKCOLOR() const {
    return controlPresent(control_, "BACKCOLOR") ? control_->backColor() : QColor();
}

void DWGCTRL::BACKCOLOR(const QColor& color) const {
    if (controlPresent(control_, "BACKCOLOR"))
        control_->setBackColor(color);
}

qint64 DWGCTRL::HWND() const {
    // winId gives the control a native window if it had none.
    return controlPresent(control_, "HWND") ? qint64(control_->winId()) : 0;
}

// The window of a control is its own; it cannot be replaced.
void DWGCTRL::HWND(qint64) const {
    // Called only so that a missing control raises the error; with a control present it does
    // nothing.
    controlPresent(control_, "HWND");
}

bool DWGCTRL::FORCEPALETTEBACKGROUND() const {
    return controlPresent(control_, "FORCEPALETTEBACKGROUND") && control_->forcePaletteBackground();
}

void DWGCTRL::FORCEPALETTEBACKGROUND(bool force) const {
    if (controlPresent(control_, "FORCEPALETTEBACKGROUND"))
        control_->setForcePaletteBackground(force);
}

bool DWGCTRL::ALLOWSCALE() const {
    return controlPresent(control_, "ALLOWSCALE") && control_->allowScale();
}

void DWGCTRL::ALLOWSCALE(bool allow) const {
    if (controlPresent(control_, "ALLOWSCALE"))
        control_->setAllowScale(allow);
}

void DWGCTRL::setToolTip(const QString& text) const {
    if (controlPresent(control_, "ToolTip"))
        control_->setToolTip(text);
}

} // namespace tessarin::controls
