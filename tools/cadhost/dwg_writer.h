#pragma once
// Writes a drawing as a DWG file of the 2000 layout ("AC1015"): the file
// start with the seeker of the preview section, the stand-in's own section
// with the figures, and the preview section with a header entry and the
// preview image as a BMP entry (a DIB without its file header), where
// every DWG reader finds it.
#include "drawing.h"

#include <QByteArray>
#include <QImage>

namespace tessarin::cadhost {

class DwgWriter {
public:
    static QByteArray write(const Drawing& drawing, const QImage& preview);
    // Written beside the file and then put in its place, so an old file
    // stays whole when the write fails; false with the reason otherwise.
    static bool save(const QString& file, const Drawing& drawing, const QImage& preview, QString& error);

    // The image as an 8-bit DIB: BITMAPINFOHEADER, palette, bottom-up rows.
    static QByteArray dib(const QImage& image);
};

} // namespace tessarin::cadhost
