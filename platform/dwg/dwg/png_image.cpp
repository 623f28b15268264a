/*
 * Checks the eight-byte PNG signature, then reads only the image size and refuses any beyond the
 * limits from dib_image.h before the pixels are decoded.
 */
#include "dwg/png_image.h"

#include "dwg/dib_image.h"

#include <QBuffer>
#include <QImageReader>

namespace tessarin::dwg {

QImage imageOfPng(const QByteArray& png) {
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    // QBuffer takes a pointer to a modifiable array, so the const input is copied.
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestPreviewSide || size.height() > largestPreviewSide ||
        qint64(size.width()) * size.height() > largestPreviewPixels)
        return {};
    return reader.read();
}

} // namespace tessarin::dwg
