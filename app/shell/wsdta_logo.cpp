/*
 * Draws jop.bmp from the current working folder stretched over the pane, reloading it on each
 * paint; nothing is drawn when the file is missing or unreadable.
 */
#include "shell/wsdta_logo.h"

#include "core/case_insensitive_path.h"

#include <QDir>
#include <QImage>
#include <QPainter>

WSDTALOGO::WSDTALOGO(QWidget* parent) : QWidget(parent) {}

void WSDTALOGO::paintEvent(QPaintEvent*) {
    const auto file = tessarin::findExistingPath(
        std::filesystem::path(QDir::current().filePath(QStringLiteral("jop.bmp")).toStdString()));
    if (!file)
        return;
    const QImage logo(QString::fromStdString(file->string()));
    if (logo.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), logo);
}
