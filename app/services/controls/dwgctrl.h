#pragma once
// DWGCTRL: the typed wrapper through which windows use a drawing preview
// control; MYDWGCTRL behaves the same. The wrapper holds the control weakly:
// a call after the control is gone (or before one is embedded) is reported
// to the error handler in force and does nothing.
#include "controls/dwg_preview_control.h"
#include "services/tessarin_app_services_export.h"

#include <QPointer>

namespace tessarin::controls {

class TESSARIN_APP_SERVICES_EXPORT DWGCTRL {
public:
    DWGCTRL() = default;
    explicit DWGCTRL(DwgPreviewControl* control) : control_(control) {}
    virtual ~DWGCTRL() = default;

    // Keeps the embedded control (none when it could not be made).
    DWGCTRL& INITAUTOOBJECT(DwgPreviewControl* control);
    DwgPreviewControl* control() const { return control_; }

    bool SAVEBITMAP(const QString& fileName) const;
    void DISPLAYBITMAP(qint32 hwnd) const;
    void ABOUTBOX() const;
    QString DWGNAME() const;
    void DWGNAME(const QString& path) const;
    QColor BACKCOLOR() const;
    void BACKCOLOR(const QColor& color) const;
    qint64 HWND() const;
    void HWND(qint64 handle) const;
    bool FORCEPALETTEBACKGROUND() const;
    void FORCEPALETTEBACKGROUND(bool force) const;
    bool ALLOWSCALE() const;
    void ALLOWSCALE(bool allow) const;
    // The host's tool tip text.
    void setToolTip(const QString& text) const;

private:
    QPointer<DwgPreviewControl> control_;
};

class MYDWGCTRL : public DWGCTRL {
public:
    using DWGCTRL::DWGCTRL;
};

} // namespace tessarin::controls
