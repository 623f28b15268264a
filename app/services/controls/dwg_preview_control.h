#pragma once
// Shows the preview image stored in a drawing file: scaled into the control
// (keeping its proportions) when scaling is allowed, else at its own size;
// an empty control for no file or a file without a preview. A click anywhere
// on it is reported. Framed, it has a thin frame like the editor's other
// pictures.
#include "services/tessarin_app_services_export.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tessarin::controls {

class TESSARIN_APP_SERVICES_EXPORT DwgPreviewControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool framed READ framed WRITE setFramed)
public:
    explicit DwgPreviewControl(QWidget* parent = nullptr);

    // Kept exactly as given; "" empties the control.
    QString dwgName() const { return dwgName_; }
    void setDwgName(const QString& path);
    bool allowScale() const { return allowScale_; }
    void setAllowScale(bool allow);
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    bool forcePaletteBackground() const { return forcePaletteBackground_; }
    void setForcePaletteBackground(bool force) { forcePaletteBackground_ = force; }
    bool framed() const { return framed_; }
    void setFramed(bool framed);
    const QImage& preview() const { return preview_; }
    // Writes the preview as a Windows bitmap file, completely or not at all;
    // false when there is no preview or the file cannot be written.
    bool saveBitmap(const QString& path) const;
    void showAbout();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString dwgName_;
    QImage preview_;
    bool allowScale_ = false;
    bool forcePaletteBackground_ = false;
    bool framed_ = false;
    QColor backColor_ = Qt::white;
};

} // namespace tessarin::controls
