#pragma once
// A PNG preview (R2013 and later) turned into an image, its size checked
// before the pixels are decoded.
#include <QByteArray>
#include <QImage>

namespace tessarin::dwg {

// A null image when the bytes are no PNG of a sensible size.
QImage imageOfPng(const QByteArray& png);

} // namespace tessarin::dwg
