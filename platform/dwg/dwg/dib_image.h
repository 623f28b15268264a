#pragma once
// A device-independent bitmap without its file header (as DWG files store
// their BMP previews) turned into an image. The header, palette and pixel
// rows are checked against the bytes given before anything is decoded.
#include <QByteArray>
#include <QImage>

namespace tessarin::dwg {

// A null image when the bytes are no complete, sensible bitmap.
QImage imageOfDib(const QByteArray& dib);

// Larger previews are damage; this bounds what decoding may allocate.
inline constexpr int largestPreviewSide = 8192;
inline constexpr qint64 largestPreviewPixels = 16 * 1024 * 1024;

} // namespace tessarin::dwg
