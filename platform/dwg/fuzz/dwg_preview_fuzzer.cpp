// Feeds arbitrary bytes to the preview reader as a DWG file. The first bytes
// are mostly wasted on the file start, so every input is also tried behind a
// valid file start whose seeker points right behind it.
#include "dwg/dwg_preview_reader.h"
#include "dwg/preview_section.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tessarin::dwg::DwgPreviewReader;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)DwgPreviewReader::readBytes(input);
    QByteArray framed("AC1015\0\0\0\0\0\0\0\x20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32);
    framed += tessarin::dwg::previewStartSentinel();
    framed += input;
    (void)DwgPreviewReader::readBytes(framed);
    return 0;
}
