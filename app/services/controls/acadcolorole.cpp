/*
 * Forwards each call to the ColorIndexCombo held in control_, but only once controlPresent accepts
 * the control for the named member; otherwise getters answer a fixed default and setters do
 * nothing. The defaults are -1 for the selected index and the combo row, 0 for the user-colour
 * count and the layer colour, false for the flags, and an invalid QColor for the background.
 * INITAUTOOBJECT can swap the control at any time and returns the wrapper for chained calls.
 */
#include "controls/acadcolorole.h"

#include "controls/control_presence.h"

namespace tessarin::controls {

ACADCOLOROLE& ACADCOLOROLE::INITAUTOOBJECT(ColorIndexCombo* control) {
    control_ = control;
    return *this;
}

qint16 ACADCOLOROLE::GETSELCOLORINDEX() const {
    // The combo itself answers -1 for no selection or for the other-colour row, so -1 means no
    // colour in every case.
    return controlPresent(control_, "GETSELCOLORINDEX") ? qint16(control_->selectedColorIndex()) : qint16(-1);
}

void ACADCOLOROLE::SETSELCOLORINDEX(qint16 index) const {
    if (controlPresent(control_, "SETSELCOLORINDEX"))
        control_->selectColorIndex(index);
}

bool ACADCOLOROLE::ADDCOLORINDEX(qint16 index) const {
    // False both without a control and when the index lies outside 0..256.
    return controlPresent(control_, "ADDCOLORINDEX") && control_->addColorIndex(index);
}

void ACADCOLOROLE::SETBYLAYERCOLOR(const QColor& color) const {
    if (controlPresent(control_, "SETBYLAYERCOLOR"))
        control_->setByLayerColor(color);
}

void ACADCOLOROLE::SETBYBLOCKCOLOR(const QColor& color) const {
    if (controlPresent(control_, "SETBYBLOCKCOLOR"))
        control_->setByBlockColor(color);
}

bool ACADCOLOROLE::SETCOLORDIALOG(qint16& color, bool allowMetaColor, qint16 currentLayerColor) const {
    if (!controlPresent(control_, "SETCOLORDIALOG"))
        return false;
    // The dialog works on a copy, and color is written only on OK with an acceptable index, so a
    // cancel leaves the caller's value untouched.
    int chosen = color;
    if (!control_ || !control_->chooseInDialog(chosen, allowMetaColor, currentLayerColor))
        return false;
    color = qint16(chosen);
    return true;
}

qint16 ACADCOLOROLE::GETCOMBOINDEX(qint16 colorIndex) const {
    // -1 also when the index has no row in the list.
    return controlPresent(control_, "GETCOMBOINDEX") ? qint16(control_->comboRowOf(colorIndex)) : qint16(-1);
}

void ACADCOLOROLE::ABOUTBOX() const {
    if (controlPresent(control_, "ABOUTBOX"))
        control_->showAbout();
}

qint16 ACADCOLOROLE::NUMBEROFUSERCOLOR() const {
    return controlPresent(control_, "NUMBEROFUSERCOLOR") ? qint16(control_->numberOfUserColors()) : qint16(0);
}

void ACADCOLOROLE::NUMBEROFUSERCOLOR(qint16 count) const {
    if (controlPresent(control_, "NUMBEROFUSERCOLOR"))
        control_->setNumberOfUserColors(count);
}

bool ACADCOLOROLE::FIREONOTHERSELECTED() const {
    return controlPresent(control_, "FIREONOTHERSELECTED") && control_->fireOnOtherSelected();
}

void ACADCOLOROLE::FIREONOTHERSELECTED(bool fire) const {
    if (controlPresent(control_, "FIREONOTHERSELECTED"))
        control_->setFireOnOtherSelected(fire);
}

qint16 ACADCOLOROLE::CURLAYERCOLOR() const {
    return controlPresent(control_, "CURLAYERCOLOR") ? qint16(control_->currentLayerColor()) : qint16(0);
}

void ACADCOLOROLE::CURLAYERCOLOR(qint16 index) const {
    if (controlPresent(control_, "CURLAYERCOLOR"))
        control_->setCurrentLayerColor(index);
}

bool ACADCOLOROLE::ALLOWMETACOLOR() const {
    return controlPresent(control_, "ALLOWMETACOLOR") && control_->allowMetaColor();
}

void ACADCOLOROLE::ALLOWMETACOLOR(bool allow) const {
    if (controlPresent(control_, "ALLOWMETACOLOR"))
        control_->setAllowMetaColor(allow);
}

QColor ACADCOLOROLE::BACKGROUNDCOLOR() const {
    return controlPresent(control_, "BACKGROUNDCOLOR") ? control_->backgroundColor() : QColor();
}

void ACADCOLOROLE::BACKGROUNDCOLOR(const QColor& color) const {
    if (controlPresent(control_, "BACKGROUNDCOLOR"))
        control_->setBackgroundColor(color);
}

bool ACADCOLOROLE::ABOUTDISPLAY() const {
    return controlPresent(control_, "ABOUTDISPLAY") && control_->aboutDisplay();
}

void ACADCOLOROLE::ABOUTDISPLAY(bool show) const {
    if (controlPresent(control_, "ABOUTDISPLAY"))
        control_->setAboutDisplay(show);
}

} // namespace tessarin::controls
