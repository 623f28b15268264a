#pragma once
// ACADCOLOROLE: the typed wrapper through which windows use a colour-index
// control. The wrapper holds the control weakly: a call after the control is
// gone (or before one is embedded) is reported to the error handler in force
// and does nothing.
#include "controls/color_index_combo.h"
#include "services/tessarin_app_services_export.h"

#include <QPointer>

namespace tessarin::controls {

class TESSARIN_APP_SERVICES_EXPORT ACADCOLOROLE {
public:
    ACADCOLOROLE() = default;
    explicit ACADCOLOROLE(ColorIndexCombo* control) : control_(control) {}

    ACADCOLOROLE& INITAUTOOBJECT(ColorIndexCombo* control);
    ColorIndexCombo* control() const { return control_; }

    qint16 GETSELCOLORINDEX() const;
    void SETSELCOLORINDEX(qint16 index) const;
    bool ADDCOLORINDEX(qint16 index) const;
    void SETBYLAYERCOLOR(const QColor& color) const;
    void SETBYBLOCKCOLOR(const QColor& color) const;
    // Shows the grid of all colours with `color` chosen; true and `color`
    // set to the user's choice on OK.
    bool SETCOLORDIALOG(qint16& color, bool allowMetaColor, qint16 currentLayerColor) const;
    qint16 GETCOMBOINDEX(qint16 colorIndex) const;
    void ABOUTBOX() const;

    qint16 NUMBEROFUSERCOLOR() const;
    void NUMBEROFUSERCOLOR(qint16 count) const;
    bool FIREONOTHERSELECTED() const;
    void FIREONOTHERSELECTED(bool fire) const;
    qint16 CURLAYERCOLOR() const;
    void CURLAYERCOLOR(qint16 index) const;
    bool ALLOWMETACOLOR() const;
    void ALLOWMETACOLOR(bool allow) const;
    QColor BACKGROUNDCOLOR() const;
    void BACKGROUNDCOLOR(const QColor& color) const;
    bool ABOUTDISPLAY() const;
    void ABOUTDISPLAY(bool show) const;

private:
    QPointer<ColorIndexCombo> control_;
};

} // namespace tessarin::controls
