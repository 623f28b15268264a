// tessarin-dwgpreview FILE OUT.png: writes the preview image stored in a
// drawing as PNG (exit 0), or says "no preview" and exits 1. The output is
// written whole beside and then renamed, so a failed run leaves no half file.
#include "core/tool_output.h"
#include "dwg/dwg_preview_reader.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>

namespace {

int fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return 1;
}

int writePreview(int argc, char** argv) {
    if (argc != 3) {
        fail("usage: tessarin-dwgpreview FILE OUT.png");
        return 2;
    }
    const QImage preview = tessarin::dwg::DwgPreviewReader::readFile(QString::fromLocal8Bit(argv[1]));
    if (preview.isNull())
        return fail("no preview");
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !preview.save(&buffer, "PNG"))
        return fail("cannot write the PNG file");
    if (const int error =
            tessarin::writeFileWhole(argv[2], std::string_view(png.constData(), std::size_t(png.size()))))
        return fail(tessarin::cutFileMessage(argv[2], error).c_str());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    return tessarin::runTool(argc, argv, writePreview);
}
