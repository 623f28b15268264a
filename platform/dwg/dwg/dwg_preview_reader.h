#pragma once
// Reads the preview image stored inside a DWG file of version R13 to R2018:
// BMP and PNG previews give their image; WMF-only previews, files without a
// preview and damaged files give a null image ("no preview").
#include "dwg/tessarin_dwg_export.h"
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tessarin::dwg {

class TESSARIN_DWG_EXPORT DwgPreviewReader {
public:
    // Reads only the few parts of the file it needs, so large drawings cost
    // no more than small ones.
    static QImage readFile(const QString& path);
    static QImage readBytes(const QByteArray& bytes);
};

} // namespace tessarin::dwg
