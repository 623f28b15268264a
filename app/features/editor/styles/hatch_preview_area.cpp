/*
 * A widget that reloads one picture file each time EXPOSE is called and paints it stretched over
 * its whole area inside a thin frame. The file name comes from a callback the page sets.
 */
#include "editor/styles/hatch_preview_area.h"

#include "core/case_insensitive_path.h"

#include <QFileInfo>
#include <QPainter>

namespace tessarin::editor {

SUBPREVIEW::SUBPREVIEW(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SUBPREVIEW::EXPOSE() {
    const QString file = pictureFile_ ? pictureFile_() : QString();
    // The old picture is dropped first, so a missing, non-regular or unreadable file leaves the
    // area blank.
    picture_ = QImage();
    if (!file.isEmpty()) {
        // A folder copied from Windows may spell the file in another case.
        if (const auto found = findExistingPath(file.toStdString()); found && QFileInfo(*found).isFile()) {
            picture_ = QImage(QString::fromStdString(found->string()));
        }
    }
    update();
}

void SUBPREVIEW::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull()) {
        painter.drawImage(rect(), picture_);
    }
    painter.setPen(palette().mid().color());
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the one-pixel frame
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tessarin::editor
