#pragma once
// Reads a DWG file: the stand-in's own files give their figures back; a
// file of another program gives only its preview image (found through the
// seeker at 0x0D, as in every version from R13 on).
#include "drawing.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace tessarin::cadhost {

class DwgReader {
public:
    // Nothing when the bytes are no DWG file ("AC10..." at the start).
    static std::optional<Drawing> read(const QByteArray& bytes);
    // The preview image, read as the program's preview controls read it; a
    // null image when the file has none that can be read.
    static QImage preview(const QByteArray& bytes);

private:
    static std::optional<Drawing> ownFigures(const QByteArray& bytes);
};

} // namespace tessarin::cadhost
