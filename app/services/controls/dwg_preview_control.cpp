/*
 * Holds a drawing name and the preview image read from it, and paints that image over a background
 * fill, centred, optionally scaled and framed. Each setter stores its value and schedules a
 * repaint. saveBitmap writes the held image, not what is on screen.
 */
#include "controls/dwg_preview_control.h"

#include "core/whole_file_write.h"
#include "dwg/dwg_preview_reader.h"
#include "gui/message_service.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

namespace tessarin::controls {

DwgPreviewControl::DwgPreviewControl(QWidget* parent) : QWidget(parent) {
    setMinimumSize(16, 16);
}

void DwgPreviewControl::setDwgName(const QString& path) {
    dwgName_ = path;
    // The preview is read at once on each call; an empty path skips the reader and leaves a null
    // image.
    preview_ = path.isEmpty() ? QImage() : dwg::DwgPreviewReader::readFile(path);
    update();
}

void DwgPreviewControl::setAllowScale(bool allow) {
    allowScale_ = allow;
    update();
}

void DwgPreviewControl::setBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

void DwgPreviewControl::setFramed(bool framed) {
    framed_ = framed;
    update();
}

bool DwgPreviewControl::saveBitmap(const QString& path) const {
    if (preview_.isNull())
        return false;
    // The whole bitmap is encoded in memory first, so writeFileWhole gets every byte in one call
    // and nothing is written when encoding fails.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    return buffer.open(QIODevice::WriteOnly) && preview_.save(&buffer, "BMP") &&
           writeFileWhole(path.toStdString(),
                          std::string_view(bitmap.constData(), std::size_t(bitmap.size())))
               .ok();
}

void DwgPreviewControl::showAbout() {
    gui::MessageService::instance().information(
        QStringLiteral("Zeichnungsvorschau"),
        QStringLiteral("Zeigt das Vorschaubild einer Zeichnungsdatei (DWG)."), QMessageBox::Ok,
        QMessageBox::NoButton, this);
}

void DwgPreviewControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    if (!preview_.isNull()) {
        QRect target(QPoint(), preview_.size());
        if (allowScale_) {
            // Example: a 180 × 88 preview in a 100 × 60 control becomes 100 × 48.
            target.setSize(preview_.size().scaled(size(), Qt::KeepAspectRatio));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        // Centred in both cases; an unscaled image larger than the control is clipped at its
        // edges.
        target.moveCenter(rect().center());
        painter.drawImage(target, preview_);
    }
    if (framed_) {
        painter.setPen(palette().mid().color());
        // Drawn last, over the image, and shrunk by one so the right and bottom lines fall on the
        // last pixel column and row.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void DwgPreviewControl::mouseReleaseEvent(QMouseEvent* event) {
    // Checked on release and inside the control, so a press dragged out before release is not a
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tessarin::controls
