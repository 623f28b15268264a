// tessarin-dwgpreview FILE OUT.png: writes the preview image stored in a
// drawing as PNG (exit 0), or says "no preview" and exits 1. The output is
// written beside and then renamed, so a failed run leaves no half file.
#include "core/file_size_signal.h"
#include "dwg/dwg_preview_reader.h"

#include <QImage>
#include <QSaveFile>
#include <cstdio>

namespace {

int fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    tessarin::ignoreFileSizeSignal();
    if (argc != 3) {
        fail("usage: tessarin-dwgpreview FILE OUT.png");
        return 2;
    }
    const QString drawing = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QImage preview = tessarin::dwg::DwgPreviewReader::readFile(drawing);
    if (preview.isNull())
        return fail("no preview");
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !preview.save(&file, "PNG") || !file.commit())
        return fail("cannot write the PNG file");
    return 0;
}
