#include "dwg_reader.h"

#include "dwg_layout.h"
#include "figure_codec.h"

namespace tessarin::cadhost {

namespace {

// Real previews run up to about 1.3 MB; anything far beyond is no preview.
constexpr std::uint32_t largestImage = 16 * 1024 * 1024;

} // namespace

std::optional<Drawing> DwgReader::read(const QByteArray& bytes) {
    if (!bytes.startsWith("AC10") || bytes.size() < dwg::fileStartSize)
        return std::nullopt;
    if (std::optional<Drawing> own = ownFigures(bytes))
        return own;
    Drawing drawing;
    drawing.foreignPreview = preview(bytes);
    return drawing;
}

std::optional<Drawing> DwgReader::ownFigures(const QByteArray& bytes) {
    const QByteArray start = dwg::figuresStartSentinel();
    if (bytes.mid(dwg::fileStartSize, start.size()) != start)
        return std::nullopt;
    std::uint32_t size = 0;
    const qsizetype sizeAt = dwg::fileStartSize + start.size();
    if (!dwg::readLong(bytes, sizeAt, size) || size > std::uint32_t(bytes.size()))
        return std::nullopt;
    const qsizetype dataAt = sizeAt + 4;
    const QByteArray end = dwg::figuresEndSentinel();
    if (bytes.mid(dataAt + qsizetype(size), end.size()) != end)
        return std::nullopt;
    return FigureCodec::decode(bytes.mid(dataAt, qsizetype(size)));
}

QImage DwgReader::preview(const QByteArray& bytes) {
    std::uint32_t seeker = 0;
    if (!dwg::readLong(bytes, dwg::seekerOffset, seeker) || seeker == 0 ||
        seeker >= std::uint32_t(bytes.size()))
        return {};
    const QByteArray sentinel = dwg::previewStartSentinel();
    if (bytes.mid(seeker, sentinel.size()) != sentinel)
        return {};
    const qsizetype countAt = qsizetype(seeker) + sentinel.size() + 4;
    if (countAt >= bytes.size())
        return {};
    const int count = static_cast<unsigned char>(bytes.at(countAt));
    for (int i = 0; i < count; ++i) {
        const qsizetype entryAt = countAt + 1 + qsizetype(i) * dwg::previewEntrySize;
        std::uint32_t start = 0, size = 0;
        if (entryAt >= bytes.size() || !dwg::readLong(bytes, entryAt + 1, start) ||
            !dwg::readLong(bytes, entryAt + 5, size))
            return {};
        const auto code = static_cast<unsigned char>(bytes.at(entryAt));
        if (code != dwg::previewBmpCode && code != dwg::previewPngCode)
            continue;
        if (size > largestImage || std::uint64_t(start) + size > std::uint64_t(bytes.size()))
            continue;
        const QByteArray data = bytes.mid(start, size);
        return code == dwg::previewPngCode ? QImage::fromData(data, "PNG") : imageOfDib(data);
    }
    return {};
}

QImage DwgReader::imageOfDib(const QByteArray& dib) {
    std::uint32_t headerSize = 0, compression = 0, colorsUsed = 0;
    if (!dwg::readLong(dib, 0, headerSize) || !dwg::readLong(dib, 16, compression) ||
        !dwg::readLong(dib, 32, colorsUsed) || dib.size() < 16)
        return {};
    const int bitCount =
        static_cast<unsigned char>(dib.at(14)) | (static_cast<unsigned char>(dib.at(15)) << 8);
    std::uint32_t paletteEntries = colorsUsed;
    if (paletteEntries == 0 && bitCount <= 8)
        paletteEntries = 1u << bitCount;
    if (bitCount > 8)
        paletteEntries = 0;
    constexpr std::uint32_t bitFieldsCompression = 3;
    const std::uint32_t pixelOffset =
        14 + headerSize + 4 * paletteEntries + (compression == bitFieldsCompression ? 12 : 0);
    QByteArray bmp("BM");
    dwg::appendLong(bmp, std::uint32_t(14 + dib.size()));
    dwg::appendLong(bmp, 0);
    dwg::appendLong(bmp, pixelOffset);
    bmp += dib;
    return QImage::fromData(bmp, "BMP");
}

} // namespace tessarin::cadhost
