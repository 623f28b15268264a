/*
 * Paints jop.bmp from the program folder stretched over the whole pane, finding and loading the
 * file anew on every paint; a missing or unreadable file leaves the pane unpainted.
 */
#include "shell/wsdta_logo.h"

#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"

#include <QImage>
#include <QPainter>

namespace tessarin::shell {

WSDTALOGO::WSDTALOGO(QWidget* parent) : QWidget(parent) {}

void WSDTALOGO::paintEvent(QPaintEvent*) {
    const auto file = tessarin::findExistingPath(std::filesystem::path(
        (tessarin::fennick::programFolder() + QStringLiteral("jop.bmp")).toStdString()));
    if (!file)
        return;
    const QImage logo(QString::fromStdString(file->string()));
    if (logo.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), logo);
}

} // namespace tessarin::shell
